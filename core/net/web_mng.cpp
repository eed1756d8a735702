/*
 * Runs the server link from Step: queued requests go out one at a time as form posts, and each
 * answer is decoded, checked for bans and return codes, and then passed to its handler. The phase
 * goes from Idle to Sending to WaitPopup and back, and rests in WaitPopup while isNetErrorPopup is
 * set. Init abandons all of it and raises generation_, by which Step notices that a handler has
 * reset the link. A request that fails, or whose code the link deals with itself, ends without a
 * call to its handler.
 */
#include "core/net/web_mng.h"

#include "core/managers/main_mng.h"
#include "core/net/result_codes.h"
#include "engine/core/log.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

WebMngSetup WebMngSetup::FromBuild(const BuildSettings& settings) {
  WebMngSetup setup;
  setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::DEV)] = settings.serverDev;
  setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::SANDBOX)] = settings.serverSandbox;
  setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::LIVE)] = settings.serverLive;
  setup.http.ca_file = settings.serverCertFile;
  return setup;
}

// http_ is built from the member, because the parameter has been moved from by then; setup_ must
// therefore stay declared before http_ in the class.
WebMng::WebMng(WebMngSetup setup, const Utile_Class_Files& files, IWebMngView& view)
    : setup_(std::move(setup)), files_(files), view_(view),
      http_(std::make_unique<engine::net::Http>(setup_.http)) {
  for (auto& url : setup_.serverURL)
    while (!url.empty() && url.back() == '/') url.pop_back();
}

WebMng::~WebMng() = default;

// Queued handlers are destroyed without being called. ServerMode returns to LIVE, so CheckServer
// has to choose again after each Init.
void WebMng::Init() {
  isNet = false;
  isNetErrorPopup = false;
  ServerMode = ESERVER::LIVE;
  Posts.clear();
  // A request already in flight is left to finish; its outcome is dropped with the old loop.
  ++generation_;
  phase_ = Phase::Idle;
  // Empty when a handler calls Init: Step has already taken the entry out, so the running handler
  // is not destroyed.
  if (current_) {
    current_.reset();
    if (WWW_REQ) WWW_REQ->Abort();
    WWW_REQ.reset();
  }
  // A patch check or download of the old session ends unanswered: its screen is gone, and a
  // leftover run would refuse the next session's.
  if (patchCheck_) {
    if (patchCheck_->request) patchCheck_->request->Abort();
    patchCheck_.reset();
  }
  if (patchDown_) {
    if (patchDown_->request) patchDown_->request->Abort();
    patchDown_.reset();
    EndDownLoad();
  }
}

// Only queues; a later Step sends, in order of arrival. CB may be empty.
void WebMng::SendPost(RequestData sendData, bool ViewConFrame, AnswerHandler CB, ResultCodeMaker maker) {
  Posts.push_back(QData{std::move(sendData), ViewConFrame, std::move(CB), std::move(maker)});
}

// Also the normal release after an answer, so whatever is needed from WWW_REQ must be read before
// this call.
void WebMng::NetEnd(bool netstate, bool IsViewConFrame) {
  if (WWW_REQ) {
    WWW_REQ->Abort();
    WWW_REQ.reset();
  }
  isNet = netstate;
  if (IsViewConFrame) view_.ActiveLoading(UIMng_LoadingAction::Net, false);
}

// Takes seconds from one steady source, since deadline_ is computed from an earlier call's value.
// Patch work advances in each phase, even while a message holds the queue.
void WebMng::Step(double now) {
  http_->Poll();
  StepPatch(now);
  switch (phase_) {
    case Phase::Idle:
      StartNext(now);
      return;
    case Phase::Sending:
      break;
    case Phase::WaitPopup:
      Finish();
      return;
  }
  // Completion is tested before the deadline, so an answer that has arrived by a late Step still
  // counts.
  if (!WWW_REQ->IsDone()) {
    if (deadline_ <= now) {
      current_.reset();
      NetEnd(true, true);
      engine::Log::Warn("[Net] request timed out after {} s", WAIT_TIME);
      view_.ActiveLoading(UIMng_LoadingAction::Normal, false);
      StartStateMsg(EStateError::ERROR_TIMEOUT);
      phase_ = Phase::WaitPopup;
      Finish();
    }
    return;
  }

  // Owned locally from here, so that the handler can call Init or SendPost without destroying
  // itself.
  std::unique_ptr<QData> q = std::move(current_);
  uint16_t state = EStateError::ERROR_NETERROR;
  switch (WWW_REQ->Result()) {
    case engine::net::HttpResult::ProtocolError:
      state = EStateError::ERROR_SERVER_EXCEPTION;
      break;
    case engine::net::HttpResult::Success: {
      std::string why;
      if (!doc_.DecodeFromBytes(std::string_view(WWW_REQ->Body()), &why) ||
          !RES_BASE::Decode(doc_.Root(), q->maker, res_, &why)) {
        // One bad answer fails its own request like a lost connection; the queue goes on.
        engine::Log::Warn("[Net] unreadable answer to {}: {}", q->sendData.Mode(), why);
        state = EStateError::ERROR_NETERROR;
      } else {
        serverTime_ = res_.servertime;
        if (serverClock_) serverClock_(serverTime_);
        state = EStateError::SUCCESS;
      }
      break;
    }
    default:
      engine::Log::Warn("[Net] request {} failed: {}", q->sendData.Mode(), WWW_REQ->Error());
      break;
  }
  // Taken before the handler can run. After a reset, phase_ already belongs to the new session and
  // must not be overwritten below.
  const uint64_t generation = generation_;
  NetEnd(isNet, q->ViewConFrame);
  DataCheck(state, *q);
  if (generation != generation_) return;  // the handler reset the link
  phase_ = Phase::WaitPopup;
  Finish();
}

// Goes on until one request is sent or the queue is empty. With three queued and no network, the
// first opens the 405 message and the other two are dropped while it is open.
void WebMng::StartNext(double now) {
  while (!Posts.empty()) {
    auto q = std::make_unique<QData>(std::move(Posts.front()));
    Posts.pop_front();
    if (isNetErrorPopup) continue;  // dropped: a blocking message is open
    isNet = true;
    if (http_->Reachability() == engine::net::NetworkReachability::NotReachable) {
      StartStateMsg(EStateError::ERROR_NETERROR);
      NetEnd(false, true);
      continue;
    }
    // Read at sending, so a change of ServerMode also applies to requests already waiting.
    const std::string& base = setup_.serverURL[static_cast<std::size_t>(ServerMode)];
    const std::string url = base + "/" + q->sendData.API();
    NetEnd(isNet, true);
    if (q->ViewConFrame) view_.ActiveLoading(UIMng_LoadingAction::Net, true);
    const std::string q_field = files_.EncryptByte(q->sendData.ToJson(setup_.osDescription, setup_.appVersion), 0);
    engine::net::RequestOptions options;
    // Our own deadline governs; libcurl's limit is a backstop a little beyond it.
    options.timeout_ms = static_cast<long>(WAIT_TIME * 1000.0) + 5000;
    WWW_REQ = http_->PostForm(url, {{"q", q_field}}, options);
    deadline_ = now + WAIT_TIME;
    current_ = std::move(q);
    phase_ = Phase::Sending;
    return;
  }
}

// Called again by each Step in WaitPopup until the blocking message is closed.
void WebMng::Finish() {
  if (isNetErrorPopup) return;
  // Cleared also after a time-out, so that the next request can go once its message is closed.
  isNet = false;
  phase_ = Phase::Idle;
}

void WebMng::DataCheck(uint16_t state, QData& q) {
  switch (state) {
    case EStateError::SUCCESS:
      CheckRes(q);
      break;
    case EStateError::ERROR_SERVER_EXCEPTION:
    case EStateError::ERROR_NETERROR:
    case EStateError::ERROR_TIMEOUT:
      view_.ActiveLoading(UIMng_LoadingAction::Normal, false);
      StartStateMsg(state);
      break;
    default:
      break;
  }
}

// Deals with a return-code error and the three bans for all requests. Any other code reaches the
// handler, which must itself tell SUCCESS from a refusal.
void WebMng::CheckRes(QData& q) {
  const int32_t code = res_.GetResultCode();
  switch (code) {
    case EResultCode::ERROR_RETCD_ERROR:
      Start_retcd_Msg(res_.retcd);
      return;
    case EResultCode::ERROR_BAN_REMOVE_USER:
      GoTitle();
      return;
    case EResultCode::ERROR_BAN_USER_BLOCK:
      view_.Init_Loading();
      StartMessageBox(10005, {}, [this] { GoTitle(); });
      return;
    case EResultCode::ERROR_BAN_SERVER_CHECK:
      view_.Init_Loading();
      // Must come before the config request, which it would otherwise clear from the queue.
      Init();
      // The message waits for this answer because it shows times from WEB_CONFIG; it opens
      // whatever code the request ends with.
      SEND_REQ_CONFIG([this](int32_t) {
        isNetErrorPopup = true;
        WebMngMessage message{WebMngPopup::Msg_ServerCheck, 0, WEB_CONFIG["SERVER_CHECK_STIME"],
                              WEB_CONFIG["SERVER_CHECK_ETIME"]};
        view_.OpenMessage(message, [this] { view_.Exit(); });
      });
      return;
    default:
      if (q.CB) q.CB(res_);
      return;
  }
}

void WebMng::StartStateMsg(uint16_t ushStateCode) {
  const bool plain = ushStateCode == EStateError::ERROR_NETERROR || ushStateCode == EStateError::ERROR_TIMEOUT;
  // Set before opening, so that a message closed at once does not leave the flag on.
  isNetErrorPopup = true;
  // Both texts show the state (405 no connection, 504 no answer in time, the HTTP status otherwise).
  StartMessageBox(plain ? 10000 : 10001, std::to_string(ushStateCode), [this] {
    isNetErrorPopup = false;
    view_.Exit();
  });
}

// Goes through the manager only when that holds the same user as this link; otherwise the rewards
// are set on user_ directly, if there is one.
void WebMng::ViewRewards(const std::vector<RewardInfo>& rewards) {
  MainMng* main = ManagerLocator::MAIN();
  if (main != nullptr && main->GetUserInfo() == user_) {
    main->ViewRewardInfo(rewards);
  } else if (user_ != nullptr) {
    user_->SetRewards(rewards);
  }
}

void WebMng::StartMessageBox(int32_t stringId, std::string arg, std::function<void()> cloaseCB) {
  view_.Init_Loading();
  view_.OpenMessage(WebMngMessage{WebMngPopup::Msg_NetStateError, stringId, std::move(arg), {}}, std::move(cloaseCB));
}

void WebMng::Start_retcd_Msg(int32_t code) {
  isNetErrorPopup = true;
  view_.Init_Loading();
  view_.OpenMessage(WebMngMessage{WebMngPopup::Msg_NetStateError, 10002, std::to_string(code), {}}, [this] {
    isNetErrorPopup = false;
    view_.Exit();
  });
}

// Does not set isNetErrorPopup, so the queue goes on behind the message. A code without a case
// shows text 10003 with its number, for ERROR_STAGE_KEY 16711677; the matched ones pass an empty
// argument.
void WebMng::StartResultCodeMsg(int32_t errorcode, std::function<void()> cloaseCB) {
  int32_t text = 10003;
  std::string arg;
  switch (errorcode) {
    case EResultCode::ERROR_EQUIP_LV_ITEM:
    case EResultCode::ERROR_BUNKER_LV_ITEM:
    case EResultCode::ERROR_UNIT_LV_ITEM:
    case EResultCode::ERROR_SKIN_ITEM:
    case EResultCode::ERROR_CHANGECHIP_ITEM:
    case EResultCode::ERROR_SHIELD_LV_ITEM:
      text = 11;
      break;
    case EResultCode::ERROR_BUNKER_LV:
    case EResultCode::ERROR_UNIT_LV:
    case EResultCode::ERROR_SHIELD_MAX_LV:
      text = 28;
      break;
    case EResultCode::ERROR_CHIPMIX_CNT:
      text = 26;
      break;
    case EResultCode::ERROR_USER_NICKNAME_INVALID:
      text = 44;
      break;
    case EResultCode::ERROR_USER_NICKNAME_ALREADY:
      text = 46;
      break;
    case EResultCode::ERROR_ENERGY:
      // The energy shop opens in place of a message, once its supplies are read; the caller's
      // close callback is not run.
      SEND_REQ_ENERGYSHOP_INFO([this](int32_t code) {
        if (code == EResultCode::SUCCESS) view_.OpenMessage(WebMngMessage{WebMngPopup::Lobby_EnergyShop, 0, {}, {}}, {});
      });
      return;
    default:
      arg = std::to_string(errorcode);
      break;
  }
  view_.OpenMessage(WebMngMessage{WebMngPopup::Msg_OK, text, std::move(arg), {}}, std::move(cloaseCB));
}

void WebMng::GoTitle() {
  view_.Init_Loading();
  // Before GoTitleState, since a request queued by the title would otherwise be cleared.
  Init();
  view_.GoTitleState();
}

// True when this client is newer than the live version in the config for its market: client 121
// against live 120 is, 120 against 120 is not. A missing, unreadable or zero entry gives false, so
// WEB_CONFIG has to be filled first.
bool WebMng::GetCheckCode() const {
  if (setup_.serverURL[static_cast<std::size_t>(ESERVER::SANDBOX)].empty()) return false;
  if (setup_.market != 1 && setup_.market != 2) return false;
  const auto it = WEB_CONFIG.find(setup_.market == 1 ? "IOS_CODE" : "GOOGLE_CODE");
  if (it == WEB_CONFIG.end()) return false;
  int64_t live = 0;
  try {
    live = std::stoll(it->second);
  } catch (const std::exception&) {
    return false;
  }
  return live != 0 && live < setup_.clientVersionCode;
}

bool WebMng::CheckServer() {
  ServerMode = GetCheckCode() ? ESERVER::SANDBOX : ESERVER::LIVE;
  return ServerMode == ESERVER::LIVE;
}

// With a request, only notes the sign-in time when the mode is "userauth" and returns false. With
// null, tests whether a reset has come since: for a sign-in at 1000, a reset at 1000 counts and
// one at 999 does not.
bool WebMng::CheckServerResetTime(const RequestData* sendData) {
  if (sendData != nullptr) {
    const std::string mode = sendData->Mode();
    if (mode == "userauth" && resetClock_.now) authtime = resetClock_.now();
    return false;
  }
  if (!resetClock_.inPlay || !resetClock_.latestReset || !resetClock_.inPlay()) return false;
  // Without a sign-in over this link there is no session day to end.
  if (authtime <= 0) return false;
  const int64_t reset = resetClock_.latestReset();
  if (reset < authtime) return false;
  engine::Log::Info("[Net] the server's day was reset at {} after the sign-in at {}: back to the title", reset, authtime);
  view_.Init_Loading();
  isNetErrorPopup = true;
  NetEnd(false, true);
  view_.OpenMessage(WebMngMessage{WebMngPopup::Msg_OK, 93, {}, {}}, [this] {
    // Also clears isNetErrorPopup, so that the title can send requests again.
    Init();
    view_.GoTitleState();
  });
  return true;
}
