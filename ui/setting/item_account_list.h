#pragma once
// One sign-in kind on the account page: its name, and a check mark when the player is signed in
// with it (else a "not linked" text). Its button links the kind (the page binds it).
#include "core/managers/obj_mng.h"
#include "core/net/account_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class Item_Account_List : public ObjMng {
  BUNKER_COMPONENT(Item_Account_List)
public:
  // Layout (`_sUI`).
  engine::ui::Image* Bg = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::Object* CheckBox = nullptr;
  engine::ui::Text* NoLinkText = nullptr;
  engine::ui::Button* LinkBtn = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Bg", &Item_Account_List::Bg);
    f.Field("Name", &Item_Account_List::Name);
    f.Field("CheckBox", &Item_Account_List::CheckBox);
    f.Field("NoLinkText", &Item_Account_List::NoLinkText);
    f.Field("LinkBtn", &Item_Account_List::LinkBtn);
  }

  void SetData(ACC_STATE kind);
  void SetUI();
  ACC_STATE GetState() const { return state; }

private:
  ACC_STATE state = ACC_STATE::Guest;
};
