#pragma once
// The lobby's hero page: every hero as a card (a locked one shows its opening level and opens
// nothing), the total critical-damage bonus the heroes' levels give, and a button to the heroes'
// skin skills. On entry the cards appear one after another, 0.05 s apart, with scrolling off
// until after the last; entering again stops the old reveal first.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/scroll_view_item_controller.h"
#include "user/records/u_unit.h"

class TUnitInfoData;

class Item_MAIN_Play_Lobby_Unit : public Item_MAIN_Play_Lobby {
  BUNKER_COMPONENT(Item_MAIN_Play_Lobby_Unit)
public:
  engine::Object* SkinSkillBtn = nullptr;
  engine::Object* ArtifactBtn = nullptr;
  engine::ui::Text* Stat = nullptr;
  std::string Prefab = "Item/Unit/Item_Unit_Card";  ///< one card (an Item_Unit_Card)
  ScrollRect_ViewItemController* Scroll = nullptr;
  float RevealStep = 0.05F;  ///< seconds between two cards of the reveal

  static void DescribeFields(auto& f) {
    Item_MAIN_Play_Lobby::DescribeFields(f);
    f.Field("SkinSkillBtn", &Item_MAIN_Play_Lobby_Unit::SkinSkillBtn);
    f.Field("ArtifactBtn", &Item_MAIN_Play_Lobby_Unit::ArtifactBtn);
    f.Field("Stat", &Item_MAIN_Play_Lobby_Unit::Stat);
    f.Field("Prefab", &Item_MAIN_Play_Lobby_Unit::Prefab);
    f.Field("Scroll", &Item_MAIN_Play_Lobby_Unit::Scroll);
    f.Field("RevealStep", &Item_MAIN_Play_Lobby_Unit::RevealStep);
    f.Method("OnClick_SkinSkill", &Item_MAIN_Play_Lobby_Unit::OnClick_SkinSkill);
  }

  /// Lists the heroes, restarts the card reveal, then the base steps.
  void SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) override;
  void SetHudList() override;
  /// The level bonus sum ("0%") and the skin-skill button.
  void SetUI() override;
  /// A hero card's press: an unlocked hero opens its hero screen; on its close the list redraws.
  void Unit_Select(const UUnit& unit);
  void OnClick_SkinSkill();

  const std::vector<const TUnitInfoData*>& GetUnits() const { return TUnits; }
  /// Whether a card reveal is running.
  bool IsRevealing() const { return _initRoutine != 0; }
  /// The bonus sum as the page writes it: the fraction times 100 to the nearest whole number, "%".
  static std::string FormatCriDmg(double sum);

protected:
  void OnDisable() override;

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  engine::Routine InitRoutine(int generation);

  std::vector<const TUnitInfoData*> TUnits;
  engine::RoutineId _initRoutine = 0;
  int _generation = 0;
  bool _listBound = false;
};
