#pragma once
// The step packages: one package at a time with tabs for all of them, its title, description and
// price, a row per daily step, and one button that buys the package, takes the released steps,
// counts down to the next server day, or says why nothing can be done.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "ui/popup_base.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"

class Event_StepPackage;

/// One daily step: its day, rewards and taken, ready or locked marks.
class Item_StepPkg_List : public ObjMng {
  BUNKER_COMPONENT(Item_StepPkg_List)
public:
  engine::ui::Text* Day = nullptr;
  std::vector<Item_Info_Item*> Rewards;
  engine::Object* Complete = nullptr;
  engine::Object* Ready = nullptr;
  engine::Object* Lock = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Day", &Item_StepPkg_List::Day);
    f.Field("Rewards", &Item_StepPkg_List::Rewards);
    f.Field("Complete", &Item_StepPkg_List::Complete);
    f.Field("Ready", &Item_StepPkg_List::Ready);
    f.Field("Lock", &Item_StepPkg_List::Lock);
  }

  /// Step `pos` of the package (hidden past its steps), with the package bought or not and the
  /// day open today (-1 before the purchase).
  void SetData(const Event_StepPackage& pkg, std::size_t pos, bool bought, int openIdx);
};

/// One package's tab.
class Item_StepPkg_Tab : public ObjMng {
  BUNKER_COMPONENT(Item_StepPkg_Tab)
public:
  engine::ui::Text* Label = nullptr;
  engine::Object* On = nullptr;
  engine::Object* Alram = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Label", &Item_StepPkg_Tab::Label);
    f.Field("On", &Item_StepPkg_Tab::On);
    f.Field("Alram", &Item_StepPkg_Tab::Alram);
    f.Method("OnClick", &Item_StepPkg_Tab::OnClick);
  }

  void SetData(const Event_StepPackage& pkg, int index, int selectIdx, std::function<void(int)> cb);
  void SetUI(int selectIdx);
  void OnClick();

private:
  const Event_StepPackage* m_Pkg = nullptr;
  int m_Index = 0;
  std::function<void(int)> m_CB;
};

class Lobby_Battle_StepPkg : public PopupBase {
  BUNKER_COMPONENT(Lobby_Battle_StepPkg)
public:
  Item_Price* Price = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* Desc = nullptr;
  std::string TabTemplate = "Item/Event/Item_StepPkg_Tab";
  engine::Object* TabParent = nullptr;
  std::string ListTemplate = "Item/Event/Item_StepPkg_List";
  engine::Object* ListParent = nullptr;
  Item_Content* BtnContent = nullptr;
  engine::Object* LoadPool = nullptr;  ///< parent of the package pictures

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("LoadPool", &Lobby_Battle_StepPkg::LoadPool);
    f.Field("Price", &Lobby_Battle_StepPkg::Price);
    f.Field("Title", &Lobby_Battle_StepPkg::Title);
    f.Field("Desc", &Lobby_Battle_StepPkg::Desc);
    f.Field("TabTemplate", &Lobby_Battle_StepPkg::TabTemplate);
    f.Field("TabParent", &Lobby_Battle_StepPkg::TabParent);
    f.Field("ListTemplate", &Lobby_Battle_StepPkg::ListTemplate);
    f.Field("ListParent", &Lobby_Battle_StepPkg::ListParent);
    f.Field("BtnContent", &Lobby_Battle_StepPkg::BtnContent);
    f.Method("OnClick_Buy", &Lobby_Battle_StepPkg::OnClick_Buy);
  }

  /// [0] the events (std::vector<const SEvent_Base*>); its step packages are listed.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SelectTabUI(int index);
  void OnClick_Buy();
  void Close(int result) override;
  void ResetUI() override {
    PopupBase::ResetUI();
    EndCB();
  }

  /// What the button is showing.
  enum class BtnState : int32_t { Buy = 0, Claim = 1, Countdown = 2, AllTaken = 3, Unavailable = 4 };
  BtnState GetBtnState() const { return m_BtnState; }
  const Event_StepPackage* GetCurEvent() const { return curEvent; }
  /// The package's picture once loaded (null before, or when its template is missing).
  engine::Object* GetPackageImage(int64_t euid) const;
  int GetSelectTabIdx() const { return selectTabIdx; }

protected:
  void Update() override;

private:
  void SetPackageUI(std::size_t index);
  /// Shows or hides a package's picture, loading it under `LoadPool` the first time it shows.
  void SetPackageImage(int64_t euid, bool shown);
  void SetRewardUI();
  void SetBuyBtnUI();
  void SetTabUI();
  void EndCB();
  /// Takes every released step of the shown package (5.103's three cases).
  void GetReward();
  std::vector<const Event_StepPackage*> packageList;
  const Event_StepPackage* curEvent = nullptr;
  /// The pictures loaded so far, one per package (a missing template is remembered as none).
  std::map<int64_t, engine::Ref<engine::Object>> ImagePool;
  int selectTabIdx = 0;
  BtnState m_BtnState = BtnState::Buy;
  /// The countdown's target (server ms); 0 while none runs.
  int64_t m_CountdownTo = 0;
  int64_t m_ShownSecond = -1;
};
