/*
 * Runs the first battle as a tutorial: it asks the server for the stage, waits for the battle to
 * take over, then leads through talks, the aiming overlay and the card pick. StartStage runs from
 * step 0 and makes its checks before the request; a failure on the way goes through GiveUp, which
 * resets the tutorial state and sends the game on. The later steps are performed by Next, partly
 * through OwnNext when a talk or the aiming overlay ends. The last one calls the end callback
 * given to Play rather than SetEnd.
 */
#include "ui/tutorial/tuto_proc_start.h"

#include "battle/values/battle_info.h"
#include "core/battle/battle_base_mng.h"
#include "core/battle/battle_setup_from_user.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_box_base.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

bool TutoProc_Start::Check(TutoStartPos pos, int screen, const TutoArgs& args) {
  (void)screen, (void)args;
  UserInfo* user = ManagerLocator::USER();
  return pos == TutoStartPos::LoadingEnd && user != nullptr && user->GetStage(EContentType::Stage_Normal).Clear <= 0;
}

bool TutoProc_Start::TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) {
  if (type == TutoTouchCheckType::MsgBox) {
    const int* btn = TutoArgInt(args, 0);
    // The network-error button is tested ahead of the step, so it passes at whatever point of the
    // tutorial the connection fails.
    if (btn != nullptr && *btn == static_cast<int>(EMsgBtn::BTN_NETERROR)) return false;
    // Performing step 0 leaves NowState at 1 (LoadStage) until Next is called again. In that
    // window merely asking about a message-box touch has a side effect: the tutorial is given up.
    if (NowState != static_cast<int>(TutoStep_Start::LoadStage)) return true;
    // Until the battle has taken over, the only other box is that of a refused stage start
    // (whose answer may never reach the step): it closes, and the game goes on into the lobby.
    GiveUp("the server refused the first stage");
    return false;
  }
  if (type == TutoTouchCheckType::MAIN_Stage) {
    // Showing the notice does not admit the touch: control falls through to the final true.
    UIMng* ui = ManagerLocator::POPUP();
    const ToolData* td = ManagerLocator::TDATA();
    if (ui != nullptr && td != nullptr)
      ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(ToolData::StringTable::MsgBox, kMsgLater, {kLaterStageArg}));
  }
  return true;
}

bool TutoProc_Start::Perform(int step) {
  // Looked up afresh for each step and tested for null, since the first steps may run before there
  // is a battle.
  BattleBaseMng* battle = ManagerLocator::BATTLE();
  switch (static_cast<TutoStep_Start>(step)) {
    case TutoStep_Start::Start: StartStage(); return false;
    // Returning true joins this step to Talk100: one Next performs both and leaves NowState at 3.
    case TutoStep_Start::LoadStage: return true;  // the stage manager has handed over
    case TutoStep_Start::Talk100:
      if (SoundMng* snd = ManagerLocator::SND()) snd->PlayBGSound(SoundMng::bgm_battle);
      if (battle != nullptr) battle->StateChange(BattleBaseMng::EState::Loading);
      return false;
    case TutoStep_Start::StartStage:
      // The talk runs on real time while the battle stands still.
      if (battle != nullptr) battle->SetTimeScale(0.0f);
      Talk(1);
      return false;
    case TutoStep_Start::Talk1:
      if (UIMng* ui = ManagerLocator::POPUP()) ui->ShowTutoUI<PopupBase>(PopupName::TutoUI_CircleDrag, OwnNext());
      return false;
    case TutoStep_Start::StagePlay_DragPop: RemoveOverlay(); return false;
    // Steps 6 and 9 share this but are not neighbours. Step 6 ends the standstill that StartStage
    // began with a time scale of 0, which lasts through talk 1 and the aiming overlay; step 9 sets
    // the speed again after the card pick.
    case TutoStep_Start::StagePlay_DragPop_End:
    case TutoStep_Start::First_SelectCard:
      if (battle != nullptr) battle->SetPlaySpeed();
      return false;
    case TutoStep_Start::StagePlay_01: Talk(3); return false;
    case TutoStep_Start::Talk3: return false;  // the player picks a card
    case TutoStep_Start::StagePlay_02:
      // Calling an empty std::function would throw, hence the test.
      if (EndCB) EndCB();
      return false;
    default: return false;
  }
}

void TutoProc_Start::StartStage() {
  UserInfo* user = ManagerLocator::USER();
  BattleInfo* info = ManagerLocator::BATTLEINFO();
  ToolData* td = ManagerLocator::TDATA();
  MainMng* main = ManagerLocator::MAIN();
  WebMng* web = ManagerLocator::WEB();
  if (user == nullptr || info == nullptr || td == nullptr || main == nullptr || web == nullptr) {
    GiveUp("the game is not up");
    return;
  }
  const TStageInfoData* stage = user->GetStage(EContentType::Stage_Normal).GetPlayStage();
  if (stage == nullptr) {
    GiveUp("the player has no stage to play");
    return;
  }
  info->SetData(*td, BattleSetupFromUser(*user), 0, stage->Idx);
  // The battle is loaded before the request goes out, so one that does not load is never started
  // on the server.
  if (!info->Load(*td, main->GetSettings())) {
    GiveUp("the first stage's battle does not load");
    return;
  }
  // The reply's lambda captures nothing and looks the managers up again, so it does not depend on
  // this tutorial still existing when the answer comes. That works because GiveUp is static.
  web->SEND_REQ_STAGE_START(user->UserNo, static_cast<int32_t>(stage->Content), stage->Idx, stage->Energy, {},
                            [](int32_t code, const std::string& key) {
                              BattleInfo* started = ManagerLocator::BATTLEINFO();
                              if (code != EResultCode::SUCCESS || started == nullptr) {
                                GiveUp("the server did not start the first stage");
                                return;
                              }
                              started->StageKey = key;  // the stage end names the battle by it
                              // The server link has counted the play.
                              started->Start({}, [] {
                                if (MainMng* m = ManagerLocator::MAIN()) m->StateChange(MainMng::State::STAGE);
                              });
                            });
}

// A refused start can come here twice, through the server's reply and through the touch on its
// message box; the check at the top lets only the first change the game's state. The tutorial data
// is reset before the state change, so the lobby is entered without this tutorial running.
void TutoProc_Start::GiveUp(const char* why) {
  TutoCheck* tuto = ManagerLocator::TUTO();
  if (tuto == nullptr || !tuto->IsTuto(TutoKind::Start, 0)) return;  // given up already
  engine::Log::Warn("[Tuto] the first battle does not start ({}): on into the lobby", why);
  tuto->initData();
  if (MainMng* main = ManagerLocator::MAIN()) main->StateChange(MainMng::State::PLAY);
}
