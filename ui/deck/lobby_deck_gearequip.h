#pragma once
// The deck page's popups of one equipment position: the gear popup sets a chosen piece in place
// of the one the deck wears there (both side by side: icon, name, power, the position's level,
// lock and extra options), locks either and leads to dismantling; the detail popup shows the
// worn piece, its chip sockets, its stats and extra options, and leads to its upgrade and
// option screens (closing with that screen's content number).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/table_enums_items.h"
#include "ui/hero/item_option_rows.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class Item_Content;
class Item_Deck_EquipDetail_List;
class Item_Info_Equip_Inven;
class Item_Info_Icon;
class Item_MAIN_Play_Lobby_Deck;
class TItemInfoData;
class UItem;
class UItem_Equip;

/// One side of the gear popup.
class Item_Deck_GearEquip_Panel : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_GearEquip_Panel)
public:
  Item_Info_Equip_Inven* Icon = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* Power = nullptr;
  engine::ui::Text* LV = nullptr;
  engine::ui::Image* Lock = nullptr;
  engine::Object* AddStat = nullptr;
  std::vector<Item_Before_AfterText*> AddStatList;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Deck_GearEquip_Panel::Icon);
    f.Field("Title", &Item_Deck_GearEquip_Panel::Title);
    f.Field("Desc", &Item_Deck_GearEquip_Panel::Desc);
    f.Field("Power", &Item_Deck_GearEquip_Panel::Power);
    f.Field("LV", &Item_Deck_GearEquip_Panel::LV);
    f.Field("Lock", &Item_Deck_GearEquip_Panel::Lock);
    f.Field("AddStat", &Item_Deck_GearEquip_Panel::AddStat);
    f.Field("AddStatList", &Item_Deck_GearEquip_Panel::AddStatList);
  }
};

class Lobby_Deck_GearEquip : public PopupBase {
  BUNKER_COMPONENT(Lobby_Deck_GearEquip)
public:
  enum EBtn : int { kBtnClose = 0, kBtnEquip = 1, kBtnDismantle = 2, kBtnCurrentLock = 3, kBtnSelectLock = 4 };

  /// [0] the unlocked picture, [1] the locked one.
  std::vector<std::string> LockImg{"UI/Common/Icon_Unlock", "UI/Common/Icon_Lock"};
  Item_Deck_GearEquip_Panel* CurrentEquip = nullptr;
  Item_Deck_GearEquip_Panel* SelectEquip = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("LockImg", &Lobby_Deck_GearEquip::LockImg);
    f.Field("CurrentEquip", &Lobby_Deck_GearEquip::CurrentEquip);
    f.Field("SelectEquip", &Lobby_Deck_GearEquip::SelectEquip);
    f.Method("OnClick_Equip", &Lobby_Deck_GearEquip::OnClick_Equip);
    f.Method("OnClick_Dismantle", &Lobby_Deck_GearEquip::OnClick_Dismantle);
    f.Method("OnClick_CurrentLock", &Lobby_Deck_GearEquip::OnClick_CurrentLock);
    f.Method("OnClick_SelectLock", &Lobby_Deck_GearEquip::OnClick_SelectLock);
    f.Method("OnClick_Close", &Lobby_Deck_GearEquip::OnClick_Close);
  }

  /// Arguments: [0] the chosen piece's item index (int32_t), [1] its serial (int64_t), [2] the
  /// deck page (engine::Ref<Item_MAIN_Play_Lobby_Deck>, optional).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void SetEquipUI(Item_Deck_GearEquip_Panel* panel, const UItem& item);

  void OnClick_Equip();
  void OnClick_Dismantle();
  void OnClick_CurrentLock();
  void OnClick_SelectLock();
  void OnClick_Close();

  std::pair<int32_t, int64_t> Selected() const { return _select; }
  std::pair<int32_t, int64_t> Current() const { return _current; }

private:
  bool TutoLock(int btn) const;
  const std::string& LockImage(bool locked) const;
  void ToggleLock(std::pair<int32_t, int64_t> which, bool current);

  std::pair<int32_t, int64_t> _select{0, 0};
  std::pair<int32_t, int64_t> _current{0, 0};
  bool _sending = false;
  engine::Ref<Item_MAIN_Play_Lobby_Deck> _mainItemUI;
};

class Lobby_Deck_EquipDetail : public PopupBase {
  BUNKER_COMPONENT(Lobby_Deck_EquipDetail)
public:
  Item_Info_Icon* Icon = nullptr;
  engine::ui::Text* NameText = nullptr;
  engine::ui::Text* TierText = nullptr;
  engine::ui::Text* GradeText = nullptr;
  engine::ui::Image* GradeBG = nullptr;
  engine::Object* ChipStat = nullptr;
  Item_Content* ChipBtn = nullptr;
  std::vector<Item_Deck_EquipDetail_List*> ChipList;
  engine::Object* EquipStat = nullptr;
  Item_Content* EquipBtn = nullptr;
  std::vector<Item_Deck_EquipDetail_List*> EquipList;
  engine::Object* AddStat = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string LineTemplate = "Item/Deck/Item_Deck_EquipDetail_List";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Icon", &Lobby_Deck_EquipDetail::Icon);
    f.Field("NameText", &Lobby_Deck_EquipDetail::NameText);
    f.Field("TierText", &Lobby_Deck_EquipDetail::TierText);
    f.Field("GradeText", &Lobby_Deck_EquipDetail::GradeText);
    f.Field("GradeBG", &Lobby_Deck_EquipDetail::GradeBG);
    f.Field("ChipStat", &Lobby_Deck_EquipDetail::ChipStat);
    f.Field("ChipBtn", &Lobby_Deck_EquipDetail::ChipBtn);
    f.Field("ChipList", &Lobby_Deck_EquipDetail::ChipList);
    f.Field("EquipStat", &Lobby_Deck_EquipDetail::EquipStat);
    f.Field("EquipBtn", &Lobby_Deck_EquipDetail::EquipBtn);
    f.Field("EquipList", &Lobby_Deck_EquipDetail::EquipList);
    f.Field("AddStat", &Lobby_Deck_EquipDetail::AddStat);
    f.Field("Scroll", &Lobby_Deck_EquipDetail::Scroll);
    f.Field("LineTemplate", &Lobby_Deck_EquipDetail::LineTemplate);
    f.Method("OnClick_ChipStat", &Lobby_Deck_EquipDetail::OnClick_ChipStat);
    f.Method("OnClick_EquipStat", &Lobby_Deck_EquipDetail::OnClick_EquipStat);
    f.Method("OnClick_Upgrade", &Lobby_Deck_EquipDetail::OnClick_Upgrade);
    f.Method("OnClick_Option", &Lobby_Deck_EquipDetail::OnClick_Option);
    f.Method("OnClick_Close", &Lobby_Deck_EquipDetail::OnClick_Close);
  }

  /// Arguments: [0] the position (EEquipType), [1] the callback of a chip taken off
  /// (std::function<void()>, optional).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void SetUI_Chip();
  void SetUI_Equip();
  void OnClick_ChipStat();
  void OnClick_EquipStat();
  void OnClick_Upgrade();
  void OnClick_Option();
  void OnClick_Close() { Close(0); }

  EEquipType Pos() const { return _pos; }
  /// The worn piece, when it is an equipment piece of the player.
  const UItem_Equip* Worn() const;

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);

  EEquipType _pos = EEquipType::None;
  const TItemInfoData* _equipTData = nullptr;
  std::pair<int32_t, int64_t> _worn{0, 0};
  std::vector<std::pair<std::string, std::string>> _lines;
  std::function<void()> SetDeckCB;
  bool _listBound = false;
};
