#pragma once
// The hero screen's skin page: the hero's skins as icons (open first, then higher grade, then
// higher index), the selected one on the hero's figure in that costume with its level stars, stat
// options and skin skill; a locked skin is unlocked with its upgrade item, an owned one ranked up
// (through the rank-up box) and put on or taken off. The selection follows its skin across
// re-sorts; the arrows wrap.
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/hero/item_lobby_unit.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_price.h"
#include "ui/items/item_widgets.h"
#include "ui/scroll_view_item_controller.h"

class TSkinInfoData;
class TItemOptionInfoData;

class Item_Lobby_Unit_Skin : public Item_Lobby_Unit {
  BUNKER_COMPONENT(Item_Lobby_Unit_Skin)
public:
  std::string _unEquipImage = "UI/Common/Btn_Red";  ///< the equip button while the skin is worn
  std::string _equipImage = "UI/Common/Btn_Blue";   ///< and while it is not
  Item_Star* CurrentStar = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::anim::SkeletonGraphic* Char = nullptr;
  engine::Object* HaveStatBtn = nullptr;
  engine::Object* SkinSkillBtn = nullptr;
  std::vector<Item_Before_AfterText*> Stats;
  engine::Object* SkinSkillObj = nullptr;
  Item_SkinSkill_Icon* SkinSkillIcon = nullptr;
  engine::Object* SkinSkillDescObj = nullptr;
  engine::Object* SkinSkillDescBG = nullptr;
  engine::ui::Text* SkinSkillDesc = nullptr;
  engine::Object* TryUnlockSet = nullptr;
  Item_Content* UnlockBtn = nullptr;
  Item_Price* Price = nullptr;
  engine::Object* RankUpSet = nullptr;
  Item_Content* EquipBtn = nullptr;
  engine::Object* RankUpBtn = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string IconTemplate = "Item/Item/Item_Info_Equip_Skin_Unit";

  static constexpr int kNotEnough = 16318458;
  static constexpr int kMsgUnlocked = 29;
  static constexpr int kMsgPutOn = 30;
  static constexpr int kMsgTakenOff = 31;
  static constexpr int kUiEquip = 28;
  static constexpr int kUiUnEquip = 29;

  static void DescribeFields(auto& f) {
    Item_Lobby_Unit::DescribeFields(f);
    f.Field("_unEquipImage", &Item_Lobby_Unit_Skin::_unEquipImage);
    f.Field("_equipImage", &Item_Lobby_Unit_Skin::_equipImage);
    f.Field("CurrentStar", &Item_Lobby_Unit_Skin::CurrentStar);
    f.Field("Title", &Item_Lobby_Unit_Skin::Title);
    f.Field("Char", &Item_Lobby_Unit_Skin::Char);
    f.Field("HaveStatBtn", &Item_Lobby_Unit_Skin::HaveStatBtn);
    f.Field("SkinSkillBtn", &Item_Lobby_Unit_Skin::SkinSkillBtn);
    f.Field("Stats", &Item_Lobby_Unit_Skin::Stats);
    f.Field("SkinSkillObj", &Item_Lobby_Unit_Skin::SkinSkillObj);
    f.Field("SkinSkillIcon", &Item_Lobby_Unit_Skin::SkinSkillIcon);
    f.Field("SkinSkillDescObj", &Item_Lobby_Unit_Skin::SkinSkillDescObj);
    f.Field("SkinSkillDescBG", &Item_Lobby_Unit_Skin::SkinSkillDescBG);
    f.Field("SkinSkillDesc", &Item_Lobby_Unit_Skin::SkinSkillDesc);
    f.Field("TryUnlockSet", &Item_Lobby_Unit_Skin::TryUnlockSet);
    f.Field("UnlockBtn", &Item_Lobby_Unit_Skin::UnlockBtn);
    f.Field("Price", &Item_Lobby_Unit_Skin::Price);
    f.Field("RankUpSet", &Item_Lobby_Unit_Skin::RankUpSet);
    f.Field("EquipBtn", &Item_Lobby_Unit_Skin::EquipBtn);
    f.Field("RankUpBtn", &Item_Lobby_Unit_Skin::RankUpBtn);
    f.Field("Scroll", &Item_Lobby_Unit_Skin::Scroll);
    f.Field("IconTemplate", &Item_Lobby_Unit_Skin::IconTemplate);
    f.Method("OnClick_SkinSkillDescBG", &Item_Lobby_Unit_Skin::OnClick_SkinSkillDescBG);
    f.Method("OnClick_SkinSkill", &Item_Lobby_Unit_Skin::OnClick_SkinSkill);
    f.Method("OnClick_HaveStat", &Item_Lobby_Unit_Skin::OnClick_HaveStat);
    f.Method("OnClick_Arrow", &Item_Lobby_Unit_Skin::OnClick_Arrow);
    f.Method("OnClick_Unlock", &Item_Lobby_Unit_Skin::OnClick_Unlock);
    f.Method("OnClick_RankUp", &Item_Lobby_Unit_Skin::OnClick_RankUp);
    f.Method("OnClick_Equip", &Item_Lobby_Unit_Skin::OnClick_Equip);
  }

  void SetData(Lobby_Unit* main, const UUnit& unit) override;
  void SetUI() override;
  /// Sorts the skins and keeps the selection on its skin.
  void SetScroll();
  void SkinIconClickCB(const TSkinInfoData& skin, int position);
  void OnClick_Arrow(int direction);
  void OnClick_SkinSkillIcon(const TItemOptionInfoData& option);
  void OnClick_SkinSkillDescBG();
  void OnClick_SkinSkill();
  void OnClick_HaveStat();
  void OnClick_Unlock();
  void OnClick_RankUp();
  void OnClick_Equip();
  void UnlockEndCB(int result);

  const std::vector<const TSkinInfoData*>& GetSkinList() const { return _skinList; }
  const TSkinInfoData* GetCurrent() const { return _currentData; }
  int GetSelectIdx() const { return _selectIdx; }
  /// The skin's value as the page writes it: signed percentage with two decimals.
  static std::string FormatOption(double value);

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  void Refresh();
  int Level(const TSkinInfoData& skin) const;
  /// The player holds the upgrade price of the skin's next level in its upgrade item.
  bool CanPay(const TSkinInfoData& skin) const;

  Lobby_Unit* _mainUI = nullptr;
  int32_t _unitIdx = 0;
  const TSkinInfoData* _currentData = nullptr;
  int _selectIdx = -1;
  std::vector<const TSkinInfoData*> _skinList;
  bool _listBound = false;
};
