/*
 * Turns an accessor call into a fresh lookup of the top manager followed by one getter, and passes
 * a missing manager on as null. The battle host is reached through the battle accessor, while the
 * sound accessor skips the top manager. A null can mean that there is no top manager or that it
 * holds no such service, so callers test the result.
 */
#include "core/managers/obj_mng.h"

#include "core/battle/battle_base_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"

// Instance() requires an existing manager, so IsValid() is asked first; the accessors below rely
// on this null.
MainMng* ManagerLocator::MAIN() { return MainMng::IsValid() ? &MainMng::Instance() : nullptr; }

Utile_Class* ManagerLocator::UTILE() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetUtile() : nullptr;
}

ToolData* ManagerLocator::TDATA() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetToolData() : nullptr;
}

UIMng* ManagerLocator::POPUP() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetUIMng() : nullptr;
}

SoundMng* ManagerLocator::SND() { return SoundMng::Instance(); }

UserInfo* ManagerLocator::USER() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetUserInfo() : nullptr;
}

BattleInfo* ManagerLocator::BATTLEINFO() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetBattleInfo() : nullptr;
}

BattleBaseMng* ManagerLocator::BATTLE() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetBattleMng() : nullptr;
}

BattleHost* ManagerLocator::BATTLEHOST() {
  BattleBaseMng* battle = BATTLE();
  return battle != nullptr ? &battle->Host() : nullptr;
}

WebMng* ManagerLocator::WEB() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetWebMng() : nullptr;
}

AccountMng* ManagerLocator::ACC() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetAccountMng() : nullptr;
}

TutoCheck* ManagerLocator::TUTO() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetTutoCheck() : nullptr;
}

ADMng* ManagerLocator::AD() {
  MainMng* main = MAIN();
  return main != nullptr ? main->GetADMng() : nullptr;
}
