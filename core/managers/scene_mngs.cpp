#include "core/managers/scene_mngs.h"

#include <algorithm>

#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/time.h"
#include "battle/values/battle_info.h"
#include "tables/stage_tables.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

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
  StartRoutine(StartUp());
}

std::shared_ptr<MAIN_Play::StartData> PlayMng::GetStartData() const {
  auto data = std::make_shared<MAIN_Play::StartData>();
  data->StartAnim = PopupBase::EBaseAnimName::Start;
  data->MainTab = MAIN_Play::MenuItem::Battle;
  const MainMng* main = MAIN();
  if (main == nullptr) return data;
  if (main->IS_BackState(MainMng::State::TITLE)) {
    data->Content = EContentType::Stage_Normal;
    if (UserInfo* user = USER()) {
      const TStageInfoData* next = user->GetStage(EContentType::Stage_Normal).GetPlayStage();
      data->ID = next != nullptr ? next->Idx : 0;
    }
  } else if (main->IS_BackState(MainMng::State::STAGE)) {
    data->StartAnim = PopupBase::EBaseAnimName::Init;
    if (const BattleInfo* info = BATTLEINFO()) {
      data->Content = info->Content;
      data->ID = info->Content != EContentType::None ? info->StageIdx : info->EUID;
    }
  }
  return data;
}

bool PlayMng::IsBackFromDungeon() const {
  const MainMng* main = MAIN();
  const BattleInfo* info = BATTLEINFO();
  if (main == nullptr || info == nullptr || !main->IS_BackState(MainMng::State::STAGE)) return false;
  const int content = static_cast<int>(info->Content);
  return content > 2 && content < 4;
}

bool PlayMng::OnBack() {
  const TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->IsTutoPlay();
}

engine::Routine PlayMng::StartUp() {
  // 1. The lobby judges its contents' locks afresh on every entry.
  Step("content_lock");
  AlarmTable::CheckContentLock();
  // 2. A tutorial due before the lobby takes over.
  Step("tuto_before_play");
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && tuto->TutoStart(TutoKind::None, TutoStartPos::Befor_PlayMng, -1)) {
    tuto->Next();
    m_ChainEnded = true;
    co_return;
  }
  // 3. The lobby's main screen and its music.
  Step("main_ui");
  if (UIMng* ui = POPUP()) MainUI = dynamic_cast<MAIN_Play*>(ui->Set_MainUI(PopupName::MAIN_Play, {}, {GetStartData()}));
  if (SoundMng* snd = SND()) snd->PlayBGSound(SoundMng::bgm_lobby);
  // 4.
  UserInfo* user = USER();
  const bool firstLobby = user != nullptr && user->UseFirstLobby();
  // 5. The level-up confirmation, awaited.
  Step("user_lvup");
  m_LvUpDone = false;
  if (WebMng* web = WEB()) {
    const engine::Ref<PlayMng> self(this);
    web->SEND_REQ_USER_LVUP([self] {
      if (self) self->m_LvUpDone = true;
    });
  } else {
    m_LvUpDone = true;
  }
  const bool* lvUpDone = &m_LvUpDone;
  co_await engine::WaitUntil{[lvUpDone] { return *lvUpDone; }};
  // 6-7. The time deals judged on entry; their requests hold the chain for at most five real
  // seconds.
  Step("timedeal_enter");
  if (user != nullptr) user->CheckTimeDealOnLobbyEnter();
  for (float timeDealWait = 0.0f; timeDealWait < TIMEDEAL_WAIT_MAX;) {
    const WebMng* web = WEB();
    if (web == nullptr || !web->IsTimeDealSending()) break;
    co_await engine::NextFrame{};
    timeDealWait += GetTime().UnscaledDeltaTime();
  }
  // 8. A tutorial due once the lobby shows takes over; one already playing ends the chain.
  Step("tuto_after_play");
  if (TutoCheck* tuto = TUTO()) {
    if (tuto->TutoStart(TutoKind::None, TutoStartPos::After_PlayUI, -1)) {
      tuto->Next();
      m_ChainEnded = true;
      co_return;
    }
    if (tuto->IsTutoPlay()) {
      m_ChainEnded = true;
      co_return;
    }
  }
  // 9. The events placed at the loading, group by group; an opened step package makes this a
  // first-access entry.
  Step("loading_events");
  co_await OpenLoadingEvents();
  bool isFirstAccess = std::find(m_OpenedEvents.begin(), m_OpenedEvents.end(), EventType::StepPackage) != m_OpenedEvents.end();
  // 10. The horde dungeon's automatic rewards.
  Step("dungeon_auto_reward");
  co_await CheckDungeonAutoReward();
  // 11. The first purchase offer, on the first entry only.
  if (firstLobby) {
    Step("first_pay");
    co_await OpenFirstPayPopup();
    isFirstAccess = isFirstAccess || m_FirstPayShown;
  }
  // 12. Back from a horde dungeon: no offers.
  if (IsBackFromDungeon()) {
    m_ChainEnded = true;
    co_return;
  }
  // 13. The clear-package offer is chosen first: its reason decides whether the limited deal
  // waits.
  Step("clear_package_data");
  const ClearPackageRecommendType clearType = SetClearPackageData(firstLobby, isFirstAccess);
  if (clearType == ClearPackageRecommendType::Lose) {
    if (UserInfo* now = USER()) now->ClearTimeDealLastStageLose();
  }
  // 14-17. The time-deal windows, the clear-package offer, the limited deal held back for it and
  // the clear guide, each awaited.
  Step("timedeal_popups");
  co_await OpenTimeDealPopups(firstLobby, isFirstAccess, clearType);
  Step("clear_package_popup");
  co_await OpenClearPackagePopup();
  Step("timedeal_defer_popup");
  co_await OpenTimeDealDeferPopup(clearType);
  Step("clear_guide");
  co_await CheckClearGuide();
  m_ChainEnded = true;
}
