#pragma once
// One row of the stage clear-reward page: a stage's name, its clear rate as a gauge and a text,
// and its three star chests, each with a star lit when the chest is earned. Presses on a chest,
// the background, the shortcut and the information button are reported to the page (the last one
// opens the stage information box itself); each asks the tutorial first. The page may let the
// gauge fill from empty up to the rate.
#include <functional>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/lobby/item_stage_reward_box.h"

class TStageInfoData;

class Item_Stage_RewardList : public ObjMng {
  BUNKER_COMPONENT(Item_Stage_RewardList)
public:
  /// UI texts of the rate: cleared whole, best rate ({0}: the rate).
  static constexpr int kUiCleared = 1002;
  static constexpr int kUiBestRate = 1007;

  engine::ui::Text* Title = nullptr;
  engine::ui::Text* ClearPercentText = nullptr;
  std::vector<engine::Object*> Stars;
  std::vector<Item_Stage_RewardBox*> Chests;
  engine::ui::Image* Progress = nullptr;
  float GaugeInitTime = 0.3f;  ///< seconds the gauge takes to fill (0: one frame)

  static void DescribeFields(auto& f) {
    f.Field("Title", &Item_Stage_RewardList::Title);
    f.Field("ClearPercentText", &Item_Stage_RewardList::ClearPercentText);
    f.Field("Stars", &Item_Stage_RewardList::Stars);
    f.Field("Chests", &Item_Stage_RewardList::Chests);
    f.Field("Progress", &Item_Stage_RewardList::Progress);
    f.Field("GaugeInitTime", &Item_Stage_RewardList::GaugeInitTime);
    f.Method("OnClick_Chest", &Item_Stage_RewardList::OnClick_Chest);
    f.Method("OnClick_BG", &Item_Stage_RewardList::OnClick_BG);
    f.Method("OnClick_ShortCut", &Item_Stage_RewardList::OnClick_ShortCut);
    f.Method("OnClick_StageInfo", &Item_Stage_RewardList::OnClick_StageInfo);
  }

  using StageCB = std::function<void(const TStageInfoData*)>;
  using RowCB = std::function<void(Item_Stage_RewardList*)>;
  using ChestCB = std::function<void(Item_Stage_RewardList*, int)>;

  const TStageInfoData* Data() const { return _data; }
  /// Shows `stage`; a gauge still filling for the row's previous stage stops.
  void SetData(const TStageInfoData* stage, StageCB shortcut, RowCB bg, ChestCB chest);
  /// Chests, stars, gauge and text from the player's record of the stage's line.
  void SetUI();
  /// Fills the gauge from empty to the rate over GaugeInitTime, then calls `cb`.
  void SetGaugeRoutine(std::function<void()> cb);
  bool IsGaugeRunning() const { return _gauge != 0 && IsRoutineRunning(_gauge); }
  void OnClick_Chest(int chest);
  void OnClick_BG();
  void OnClick_ShortCut();
  void OnClick_StageInfo();
  /// Where chest `chest` stands (its panel), or nothing.
  engine::Object* GetChest(int chest) const;

protected:
  void OnDisable() override;

private:
  float Rate() const;
  bool TouchLocked(std::initializer_list<std::any> args) const;
  engine::Routine GaugeRoutine(std::function<void()> cb);

  const TStageInfoData* _data = nullptr;
  StageCB _shortcutCB;
  RowCB _bgClickCB;
  ChestCB _chestClickCB;
  engine::RoutineId _gauge = 0;
};
