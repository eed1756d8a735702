#pragma once
// The deck page's popup of one chip: its icon, name, grade and description, the heroes its
// options serve, the chip sockets of its position, its lock and (Legend and up) the way to its
// option change. Equipping picks the socket itself: a socket holding a chip of the same group is
// replaced only by a higher grade (else notice 20), otherwise the first open empty socket takes
// it, otherwise the player is asked to pick one. The popup closes with the socket the chip went
// into, or -1 when no chip was set.
#include <array>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class Item_Deck_ChipEquip_List;
class Item_Info_Icon;
class Item_MAIN_Play_Lobby_Deck;
class UItem;

class Lobby_Deck_ChipEquip : public PopupBase {
  BUNKER_COMPONENT(Lobby_Deck_ChipEquip)
public:
  /// Tutorial button numbers of the touch check.
  enum EBtn : int { kBtnClose = 0, kBtnEquip = 1, kBtnCancel = 2, kBtnLock = 3, kBtnOptionChange = 5 };
  /// Message-box text of a socket already holding a chip of the group at an equal or higher grade.
  static constexpr int kMsgSameGroup = 20;

  /// [0] the unlocked picture, [1] the locked one.
  std::vector<std::string> LockImg{"UI/Common/Icon_Unlock", "UI/Common/Icon_Lock"};
  Item_Info_Icon* Icon = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Image* GradeBG = nullptr;
  engine::ui::Text* Grade = nullptr;
  engine::ui::Image* Lock = nullptr;
  engine::Object* OptionChangeBtn = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string UnitTemplate = "Item/ItemDetail/Item_ApplyUnit_List";
  engine::Object* NoUnitText = nullptr;
  std::vector<Item_Deck_ChipEquip_List*> EquipList;
  engine::Object* TryEquipObj = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("LockImg", &Lobby_Deck_ChipEquip::LockImg);
    f.Field("Icon", &Lobby_Deck_ChipEquip::Icon);
    f.Field("Title", &Lobby_Deck_ChipEquip::Title);
    f.Field("Desc", &Lobby_Deck_ChipEquip::Desc);
    f.Field("GradeBG", &Lobby_Deck_ChipEquip::GradeBG);
    f.Field("Grade", &Lobby_Deck_ChipEquip::Grade);
    f.Field("Lock", &Lobby_Deck_ChipEquip::Lock);
    f.Field("OptionChangeBtn", &Lobby_Deck_ChipEquip::OptionChangeBtn);
    f.Field("Scroll", &Lobby_Deck_ChipEquip::Scroll);
    f.Field("UnitTemplate", &Lobby_Deck_ChipEquip::UnitTemplate);
    f.Field("NoUnitText", &Lobby_Deck_ChipEquip::NoUnitText);
    f.Field("EquipList", &Lobby_Deck_ChipEquip::EquipList);
    f.Field("TryEquipObj", &Lobby_Deck_ChipEquip::TryEquipObj);
    f.Method("OnClick_Equip", &Lobby_Deck_ChipEquip::OnClick_Equip);
    f.Method("OnClick_CancelEquip", &Lobby_Deck_ChipEquip::OnClick_CancelEquip);
    f.Method("OnClick_Lock", &Lobby_Deck_ChipEquip::OnClick_Lock);
    f.Method("OnClick_ChangeChip", &Lobby_Deck_ChipEquip::OnClick_ChangeChip);
    f.Method("OnClick_Close", &Lobby_Deck_ChipEquip::OnClick_Close);
  }

  /// Arguments: [0] the chip's item index (int32_t), [1] the deck page
  /// (engine::Ref<Item_MAIN_Play_Lobby_Deck>, optional).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;

  void OnClick_Equip();
  void OnClick_CancelEquip();
  void OnClick_Lock();
  void OnClick_ChangeChip();
  /// The close button (closes with -1: no chip was set).
  void OnClick_Close();
  void Close(int result) override;
  /// A socket's tap: sets the chip into socket `slot` while a socket is being chosen.
  void EquipChip(int slot);
  /// Shows or hides the "pick a socket" overlay.
  void ChangeEquip(bool flag);
  /// The option change gave a new chip: it becomes the shown one.
  void ChipChangeSetUI(const UItem& chip);

  int32_t ChipIdx() const { return _itemIdx; }
  const std::vector<int>& UnitList() const { return _unitList; }
  bool IsTryEquip() const { return _isTryEquip; }

private:
  bool TutoLock(int btn) const;
  const std::string& LockImage(bool locked) const;
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);

  int32_t _itemIdx = 0;
  std::vector<int> _unitList;
  bool _isTryEquip = false;
  bool _listBound = false;
  bool _sending = false;
  engine::Ref<Item_MAIN_Play_Lobby_Deck> _mainItemUI;
};
