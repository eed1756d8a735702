#pragma once
// The hero screen's upgrade page: level, element, description and the shown stats with what the
// next level adds, the skill cards that open at higher levels, the cost of the next level and the
// level-up itself. The stat sums count the bunker skin's and the deck's chip options that name
// this hero, as the battle does.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tables/game_value_base.h"
#include "tables/reward_info.h"
#include "tables/table_enums_options.h"
#include "ui/hero/item_lobby_unit.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "ui/scroll_view_item_controller.h"

class TCardInfoData;

/// One stat line: its name and its value text.
class Item_Unit_Stat : public ObjMng {
  BUNKER_COMPONENT(Item_Unit_Stat)
public:
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Stat = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Name", &Item_Unit_Stat::Name);
    f.Field("Stat", &Item_Unit_Stat::Stat);
  }
  void SetData(const std::string& name, const std::string& value);
};

/// One skill card that opens at a hero level; covered while the hero is below it.
class Item_Unit_SkillOpen : public ObjMng {
  BUNKER_COMPONENT(Item_Unit_SkillOpen)
public:
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* LV = nullptr;
  engine::Object* Disable = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Name", &Item_Unit_SkillOpen::Name);
    f.Field("LV", &Item_Unit_SkillOpen::LV);
    f.Field("Disable", &Item_Unit_SkillOpen::Disable);
    f.Method("OnClick", &Item_Unit_SkillOpen::OnClick);
  }
  void SetData(const UUnit& unit, const TCardInfoData& card, std::function<void(const TCardInfoData&)> cb = {});
  void OnClick();
  const TCardInfoData* GetData() const { return TData; }

private:
  const TCardInfoData* TData = nullptr;
  std::function<void(const TCardInfoData&)> ClickCB;
};

class Item_Lobby_Unit_Upgrade : public Item_Lobby_Unit {
  BUNKER_COMPONENT(Item_Lobby_Unit_Upgrade)
public:
  /// Stat sums by attack key (-1: every attack), then by option.
  using StatMap = std::map<int, std::map<EOptionType, float>>;

  engine::ui::Text* LV = nullptr;
  engine::ui::Text* Element = nullptr;
  engine::ui::Text* Desc = nullptr;
  Item_Info_Icon* Icon = nullptr;
  std::vector<Item_Unit_Stat*> Stat;
  std::string SkillTemplate = "Item/Unit/Item_Unit_SkillOpen";
  ScrollRect_ViewItemController* Scroll = nullptr;
  // The cost block (`Upgrade`).
  std::vector<engine::Object*> UpgradeActives;  ///< shown while the hero can still level up
  engine::ui::Text* UpgradeStat = nullptr;
  Item_Content* UpgradeBtn = nullptr;
  std::vector<Item_Price*> UpgradePrices;
  engine::Object* UpgradeParticle = nullptr;  ///< a ParticleSystemComponent played after a level-up

  static constexpr int kUiAtTop = 3010;
  static constexpr int kUiNextCriDmg = 3007;  // critical damage +{0}
  static constexpr int kUiCardLevel = 3009;
  static constexpr int kMsgLevelUp = 27;
  static constexpr int kVibrateMs = 50;

  static void DescribeFields(auto& f) {
    Item_Lobby_Unit::DescribeFields(f);
    f.Field("LV", &Item_Lobby_Unit_Upgrade::LV);
    f.Field("Element", &Item_Lobby_Unit_Upgrade::Element);
    f.Field("Desc", &Item_Lobby_Unit_Upgrade::Desc);
    f.Field("Icon", &Item_Lobby_Unit_Upgrade::Icon);
    f.Field("Stat", &Item_Lobby_Unit_Upgrade::Stat);
    f.Field("SkillTemplate", &Item_Lobby_Unit_Upgrade::SkillTemplate);
    f.Field("Scroll", &Item_Lobby_Unit_Upgrade::Scroll);
    f.Field("UpgradeActives", &Item_Lobby_Unit_Upgrade::UpgradeActives);
    f.Field("UpgradeStat", &Item_Lobby_Unit_Upgrade::UpgradeStat);
    f.Field("UpgradeBtn", &Item_Lobby_Unit_Upgrade::UpgradeBtn);
    f.Field("UpgradePrices", &Item_Lobby_Unit_Upgrade::UpgradePrices);
    f.Field("UpgradeParticle", &Item_Lobby_Unit_Upgrade::UpgradeParticle);
    f.Method("OnClick_Upgrade", &Item_Lobby_Unit_Upgrade::OnClick_Upgrade);
    f.Method("OnClick_CardInfo", &Item_Lobby_Unit_Upgrade::OnClick_CardInfo);
  }

  void SetData(Lobby_Unit* main, const UUnit& unit) override;
  void SetUI() override;
  void SetUpgradeUI();
  /// 0 payable, 1 at the highest level, 2 a cost not held.
  int GetUpgradeState() const;
  void CheckStat();
  void CheckStat(int level, StatMap& map) const;
  static void SetStat(StatMap& map, int atk, EOptionType option, float amount);
  static float GetStat(EOptionType option, int atk, const StatMap& map);
  double CalcMula(const StatMap& map, int atk, EOptionType option) const;
  std::string GetValue(EOptionType option, int atk) const;
  /// The value text of one stat from its values now (`a`) and at the next level (`b`).
  static std::string FormatValue(const ToolData& td, EOptionType option, double a, double b);

  void OnClick_Upgrade();
  void OnClick_CardInfo();
  void OnClick_SkillOpen(const TCardInfoData& card);
  /// The end of a level-up request (0, or the not-enough code).
  void ActionEndCB(int result);

  const std::vector<const TCardInfoData*>& GetOpenCards() const { return OpenCards; }
  const std::vector<PriceInfo>& GetPrices() const { return Prices; }
  const StatMap& GetStatNow() const { return StatNow; }
  const StatMap& GetStatNext() const { return NextStat; }
  /// Level-ups that ended in success (particle, notice) since the page was made.
  int SuccessCount() const { return m_Successes; }

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  const UUnit& Hero() const;

  Lobby_Unit* Main = nullptr;
  int32_t UnitIdx = 0;
  std::vector<const TCardInfoData*> OpenCards;
  std::vector<PriceInfo> Prices;
  StatMap StatNow;
  StatMap NextStat;
  bool _listBound = false;
  int m_Successes = 0;
};
