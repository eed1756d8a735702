#include "core/managers/scene_mngs.h"

#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"

void LogoMng::Start() {
  MainMng* main = MAIN();
  if (main == nullptr) return;
  main->SetSceneMng(this);
  if (UIMng* ui = POPUP()) {
    ui->Set_MainUI(PopupName::MAIN_Logo, [](int, PopupBase*) {
      if (MainMng* m = ManagerLocator::MAIN()) m->StateChange(MainMng::State::TITLE);
    });
  }
}

void TitleMng::Start() {
  MainMng* main = MAIN();
  if (main == nullptr) return;
  main->SetSceneMng(this);
  if (SoundMng* snd = SND()) snd->PlayBGSound(SoundMng::bgm_title);
  if (UIMng* ui = POPUP()) ui->Set_MainUI(PopupName::MAIN_Title, [](int, PopupBase*) {});
}

void PlayMng::Start() {
  MainMng* main = MAIN();
  if (main == nullptr) return;
  main->SetSceneMng(this);
  // The lobby judges its contents' locks afresh on every entry.
  AlarmTable::CheckContentLock();
  if (SoundMng* snd = SND()) snd->PlayBGSound(SoundMng::bgm_lobby);
}
