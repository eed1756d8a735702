#pragma once
// The language page of the settings: lists the languages the game offers, each in its own name;
// the current one stands out, a tap on another asks to switch (Msg_Setting_Language_Check).
#include <string>
#include <vector>

#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "user/util/utile_class_device.h"

class Lobby_Setting_Language : public PopupBase {
  BUNKER_COMPONENT(Lobby_Setting_Language)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;  ///< the language list
  std::string ItemTemplate = "UI/Item/Item_Setting_Language";  ///< one row (an Item_Content)

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Scroll", &Lobby_Setting_Language::Scroll);
    f.Field("ItemTemplate", &Lobby_Setting_Language::ItemTemplate);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Asks to switch to `language`; the current language asks nothing.
  void LanguageChange(LanguageCode language);
  /// The languages listed, in order.
  const std::vector<LanguageCode>& UseLanguages() const { return _useLanguages; }

private:
  engine::Object* BindItem(engine::Object* view, int index);

  std::vector<LanguageCode> _useLanguages;
};
