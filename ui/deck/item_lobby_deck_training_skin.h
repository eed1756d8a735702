#pragma once
// The training popup's skin pages, one for bunker skins and one for cannon skins: every skin of
// the kind as an icon (owned first, then higher grade, then higher index), the selected one shown
// with its level stars and stat bonus; a skin not owned is unlocked with its upgrade item, an
// owned one ranked up through the rank-up box and put on or taken off on the server (another
// worn skin of the kind is taken off first). The arrows wrap; the selection follows its skin.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/deck/lobby_deck_training.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_price.h"
#include "ui/items/item_widgets.h"
#include "ui/scroll_view_item_controller.h"

class TSkinInfoData;
class TItemOptionInfoData;

/// What both skin pages share; a page names its kind and draws its own preview and stats.
class Item_Lobby_Deck_Training_SkinBase : public Item_Lobby_Deck_TrainingBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Training_SkinBase)
public:
  std::string _unEquipImage = "UI/Common/Btn_Red";  ///< the equip button while the skin is worn
  std::string _equipImage = "UI/Common/Btn_Blue";   ///< and while it is not
  Item_Star* CurrentStar = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Image* CurrentWeapon = nullptr;
  engine::Object* HaveStatBtn = nullptr;
  engine::Object* TryUnlockSet = nullptr;
  Item_Content* UnlockBtn = nullptr;
  Item_Price* Price = nullptr;
  engine::Object* RankUpSet = nullptr;
  Item_Content* EquipBtn = nullptr;
  Item_Content* RankUpBtn = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Prefab = "Item/Item/Item_Info_Equip_Skin";

  static constexpr int kNotEnough = 16318458;
  static constexpr int kMsgUnlocked = 29;
  static constexpr int kMsgPutOn = 30;
  static constexpr int kMsgTakenOff = 31;

  static void DescribeFields(auto& f) {
    Item_Lobby_Deck_TrainingBase::DescribeFields(f);
    f.Field("_unEquipImage", &Item_Lobby_Deck_Training_SkinBase::_unEquipImage);
    f.Field("_equipImage", &Item_Lobby_Deck_Training_SkinBase::_equipImage);
    f.Field("CurrentStar", &Item_Lobby_Deck_Training_SkinBase::CurrentStar);
    f.Field("Title", &Item_Lobby_Deck_Training_SkinBase::Title);
    f.Field("CurrentWeapon", &Item_Lobby_Deck_Training_SkinBase::CurrentWeapon);
    f.Field("HaveStatBtn", &Item_Lobby_Deck_Training_SkinBase::HaveStatBtn);
    f.Field("TryUnlockSet", &Item_Lobby_Deck_Training_SkinBase::TryUnlockSet);
    f.Field("UnlockBtn", &Item_Lobby_Deck_Training_SkinBase::UnlockBtn);
    f.Field("Price", &Item_Lobby_Deck_Training_SkinBase::Price);
    f.Field("RankUpSet", &Item_Lobby_Deck_Training_SkinBase::RankUpSet);
    f.Field("EquipBtn", &Item_Lobby_Deck_Training_SkinBase::EquipBtn);
    f.Field("RankUpBtn", &Item_Lobby_Deck_Training_SkinBase::RankUpBtn);
    f.Field("Scroll", &Item_Lobby_Deck_Training_SkinBase::Scroll);
    f.Field("Prefab", &Item_Lobby_Deck_Training_SkinBase::Prefab);
    f.Method("OnClick_Arrow", &Item_Lobby_Deck_Training_SkinBase::OnClick_Arrow);
    f.Method("OnClick_Unlock", &Item_Lobby_Deck_Training_SkinBase::OnClick_Unlock);
    f.Method("OnClick_RankUp", &Item_Lobby_Deck_Training_SkinBase::OnClick_RankUp);
    f.Method("OnClick_Equip", &Item_Lobby_Deck_Training_SkinBase::OnClick_Equip);
  }

  void SetData(Lobby_Deck_Training* popup) override;
  void SetUI();
  /// Sorts the skins and keeps the selection on its skin.
  void SetScroll();
  void SkinIconClickCB(const TSkinInfoData& skin, int position);
  void OnClick_Arrow(int direction);
  void OnClick_Unlock();
  void OnClick_RankUp();
  void OnClick_Equip();
  void UnlockEndCB(int result);
  /// The owned-skins bonus box of the page's kind.
  void OpenStatus();

  const std::vector<const TSkinInfoData*>& GetSkinList() const { return _skinList; }
  const TSkinInfoData* GetCurrent() const { return _currentData; }
  int GetSelectIdx() const { return _selectIdx; }
  /// The worn skin of the page's kind (0: none).
  int Worn() const;

protected:
  virtual ESkinType Kind() const { return ESkinType::Bunker; }
  /// The content whose badge an unlock re-evaluates.
  virtual EContentType BadgeContent() const { return EContentType::Training_BunkerSkin; }
  /// Whether list rows show the owned star mark.
  virtual bool RowStar() const { return true; }
  /// The kind's own part of the display: preview, stats, skills.
  virtual void SetKindUI(const TSkinInfoData& skin, int lv);
  void SetHudList() override;

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  void Refresh();
  void SetEquipButton(bool worn);
  void SendChange(int idx, bool isEquip, std::function<void()> done);
  void ChangeCB(bool isEquip);

  const TSkinInfoData* _currentData = nullptr;
  int _selectIdx = -1;
  std::vector<const TSkinInfoData*> _skinList;
  bool _listBound = false;
};

/// Bunker skins, previewed on the bunker with the worn cannon; the palette tries the set's cannon.
class Item_Lobby_Deck_Training_BunkerSkin : public Item_Lobby_Deck_Training_SkinBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Training_BunkerSkin)
public:
  engine::ui::Image* CurrentBunker = nullptr;
  engine::Object* SkinSkillBtn = nullptr;
  engine::ui::Image* PaletteIcon = nullptr;
  std::vector<Item_Before_AfterText*> Stats;
  engine::Object* SkinSkillObj = nullptr;
  Item_SkinSkill_Icon* SkinSkillIcon = nullptr;
  engine::Object* SkinSkillDescObj = nullptr;
  engine::Object* SkinSkillDescBG = nullptr;
  engine::ui::Text* SkinSkillDesc = nullptr;

  static void DescribeFields(auto& f) {
    Item_Lobby_Deck_Training_SkinBase::DescribeFields(f);
    f.Field("CurrentBunker", &Item_Lobby_Deck_Training_BunkerSkin::CurrentBunker);
    f.Field("SkinSkillBtn", &Item_Lobby_Deck_Training_BunkerSkin::SkinSkillBtn);
    f.Field("PaletteIcon", &Item_Lobby_Deck_Training_BunkerSkin::PaletteIcon);
    f.Field("Stats", &Item_Lobby_Deck_Training_BunkerSkin::Stats);
    f.Field("SkinSkillObj", &Item_Lobby_Deck_Training_BunkerSkin::SkinSkillObj);
    f.Field("SkinSkillIcon", &Item_Lobby_Deck_Training_BunkerSkin::SkinSkillIcon);
    f.Field("SkinSkillDescObj", &Item_Lobby_Deck_Training_BunkerSkin::SkinSkillDescObj);
    f.Field("SkinSkillDescBG", &Item_Lobby_Deck_Training_BunkerSkin::SkinSkillDescBG);
    f.Field("SkinSkillDesc", &Item_Lobby_Deck_Training_BunkerSkin::SkinSkillDesc);
    f.Method("OnClick_SkinSkillDescBG", &Item_Lobby_Deck_Training_BunkerSkin::OnClick_SkinSkillDescBG);
    f.Method("OnClick_SkinSkill", &Item_Lobby_Deck_Training_BunkerSkin::OnClick_SkinSkill);
    f.Method("OnClick_HaveStat", &Item_Lobby_Deck_Training_BunkerSkin::OnClick_HaveStat);
    f.Method("OnClick_Palette", &Item_Lobby_Deck_Training_BunkerSkin::OnClick_Palette);
  }

  void OnClick_SkinSkillIcon(const TItemOptionInfoData& option);
  void OnClick_SkinSkillDescBG();
  void OnClick_SkinSkill();
  void OnClick_HaveStat() { OpenStatus(); }
  /// Tries the set's cannon on the preview, or back to the worn one; nothing is sent.
  void OnClick_Palette();

protected:
  void SetKindUI(const TSkinInfoData& skin, int lv) override;

private:
  /// The image of the cannon skin of the selected skin's set, or empty.
  std::string SetCannonImage() const;
};

/// Cannon skins, previewed alone, with one stat line.
class Item_Lobby_Deck_Training_WeaponSkin : public Item_Lobby_Deck_Training_SkinBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Training_WeaponSkin)
public:
  Item_Before_AfterText* Stat = nullptr;

  static void DescribeFields(auto& f) {
    Item_Lobby_Deck_Training_SkinBase::DescribeFields(f);
    f.Field("Stat", &Item_Lobby_Deck_Training_WeaponSkin::Stat);
    f.Method("OnClick_Status", &Item_Lobby_Deck_Training_WeaponSkin::OnClick_Status);
  }

  void OnClick_Status() { OpenStatus(); }

protected:
  ESkinType Kind() const override { return ESkinType::Cannon; }
  EContentType BadgeContent() const override { return EContentType::Training_WeaponSkin; }
  bool RowStar() const override { return false; }
  void SetKindUI(const TSkinInfoData& skin, int lv) override;
};
