/*
 * Creates the step object of each tutorial and moves it into the controller under its kind.
 */
#include "ui/tutorial/tutorials.h"

#include <memory>

#include "ui/tutorial/tuto_check.h"
#include "ui/tutorial/tuto_proc_clear_reward.h"
#include "ui/tutorial/tuto_proc_equip_chip.h"
#include "ui/tutorial/tuto_proc_equip_item.h"
#include "ui/tutorial/tuto_proc_start.h"
#include "ui/tutorial/tuto_proc_training.h"
#include "ui/tutorial/tuto_proc_unit_upgrade.h"

// The controller receives each object by unique_ptr, so nothing here keeps a pointer to it.
// Another tutorial needs its own kind and a line here.
void InstallTutorials(TutoCheck& tuto) {
  tuto.SetTuto(TutoKind::Start, std::make_unique<TutoProc_Start>());
  tuto.SetTuto(TutoKind::ClearReward, std::make_unique<TutoProc_ClearReward>());
  tuto.SetTuto(TutoKind::EquipChip, std::make_unique<TutoProc_EquipChip>());
  tuto.SetTuto(TutoKind::EquipItem, std::make_unique<TutoProc_EquipItem>());
  tuto.SetTuto(TutoKind::Training, std::make_unique<TutoProc_Training>());
  tuto.SetTuto(TutoKind::Unit_Upgrade, std::make_unique<TutoProc_Unit_Upgrade>());
}
