// The title screen and the two screens it opens before the loading: terms and login.
#include "ui/title/title.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "core/managers/ad_mng.h"
#include "core/managers/local_push_mng.h"
#include "core/managers/main_mng.h"
#include "core/net/account_mng.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/settings.h"
#include "tables/tool_data.h"
#include "core/net/web_mng.h"
#include "engine/data/templates.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/boxes/msg_reviewer_code.h"
#include "ui/title/login.h"
#include "ui/title/terms_of_use.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class.h"

namespace {
// A message-box text, or `fallback` when the tables lack it.
std::string MsgText(int id, std::string_view fallback) {
  const ToolData* td = ManagerLocator::TDATA();
  std::string text = td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, id) : std::string();
  return text.empty() ? std::string(fallback) : text;
}
// The same lookup in the UI table. With an empty fallback the caller can tell that a text is
// missing, as OnClick_URL does.
std::string UiText(int id, std::string_view fallback) {
  const ToolData* td = ManagerLocator::TDATA();
  std::string text = td != nullptr ? td->GetString(ToolData::StringTable::UI, id) : std::string();
  return text.empty() ? std::string(fallback) : text;
}
// The usable and the disabled look of a button's image.
void SetLook(engine::Object* button, bool usable) {
  if (button == nullptr) return;
  // A button without a graphic is left alone. Only the alpha changes here, so a dimmed button can
  // still send its click and the click handlers have to check for themselves.
  if (auto* image = button->GetComponent<engine::ui::Graphic>())
    image->color.a = usable ? 1.0f : 0.5f;
}
// The build's settings the game runs with.
const BuildSettings& Build() {
  const MainMng* main = ManagerLocator::MAIN();
  // Falls back to the built-in settings while there is no main manager, so callers get a valid
  // reference either way.
  return main != nullptr ? main->Build() : BuildSettings::Builtin();
}
bool HasReviewerValues() {
  const BuildSettings& build = Build();
  // Both values are needed; with one of them empty the reviewer sign-in is hidden on the title and
  // on the login screen alike.
  return !build.reviewerUuid.empty() && !build.reviewerCode.empty();
}
bool LookUsable(const engine::Object* button) {
  const auto* image = button != nullptr ? button->GetComponent<engine::ui::Graphic>() : nullptr;
  // Reads back what SetLook wrote: alpha 1 is usable, 0.5 is not. A missing button or one without
  // a graphic counts as usable.
  return image == nullptr || image->color.a >= 1.0f;
}
}  // namespace

void RegisterTitleScreens(engine::Templates& templates) {
  templates.Register<Terms_of_Use>();
  templates.Register<Login>();
}

bool Title::IsReviewerOffered() const {
  if (!HasReviewerValues()) return false;
  // Against the live server the button stays hidden; the configuration names the server.
  const WebMng* web = WEB();
  // Without a web manager the server is unknown, and the button is not offered.
  return web != nullptr && web->GetServerMode() == WebMng::ESERVER::SANDBOX;
}

void Title::SetUI() {
  PopupBase::SetUI();
  if (BtnReviewer != nullptr) BtnReviewer->SetActive(IsReviewerOffered());
}

void Title::OnClick_Reviewer() {
  UIMng* ui = POPUP();
  // Goes through the open login screen, so its own check and code box apply. With no login screen
  // open the click does nothing.
  auto* login = ui != nullptr ? dynamic_cast<Login*>(ui->GetLastPopup(PopupName::Login)) : nullptr;
  if (login != nullptr) login->CallLogin(static_cast<int>(ACC_STATE::Reviewer));
}

void Title::Start() {
  PopupBase::Start();
  StartRoutine(StartUp());
}

// Start-up in a fixed order: fetch the configuration, check the version, start adverts and
// notifications, start the optional services one after another, then go to the terms or straight
// to the sign-in. Each wait gives up the frame, so the screen stays alive meanwhile.
engine::Routine Title::StartUp() {
  MainMng* main = MAIN();
  if (main == nullptr) co_return;
  // The link is reset and configured first; its own time limit ends a wait that never answers.
  auto configured = std::make_shared<bool>(false);
  // The result code is ignored: the start goes on after a failed fetch too, and only needs the
  // callback to come.
  main->GetStartLink().FetchConfiguration([configured](int) { *configured = true; });
  while (!*configured) co_await engine::NextFrame{};
  // A client older than the store's required version goes no further than the update box.
  if (main->CheckUpdate()) co_return;
  // The advert kit starts now; the advertising id is looked up once it reports itself ready.
  if (ADMng* ad = AD()) ad->Init();
  // The notification channel is registered now (the permission is asked for, not awaited).
  if (LocalPushMng* push = main->GetLocalPush()) push->Init();

  // The limit holds for each service on its own, so with 5 s two silent services delay the start
  // by about 10 s.
  const float limit = main->GetContext().serviceWaitSeconds;
  const std::vector<std::string> services = main->GetStartLink().OptionalServices();
  for (const std::string& name : services) {
    auto answered = std::make_shared<int>(0);  // 0 waiting, 1 ready, 2 failed
    // The state is shared with the callback because an answer can arrive after the wait has been
    // given up; it then changes a number that nothing reads any more. The test for 0 keeps the
    // first answer.
    main->GetStartLink().StartService(name, [answered](bool ok) {
      if (*answered == 0) *answered = ok ? 1 : 2;
    });
    float waited = 0.0f;
    while (*answered == 0 && waited < limit) {
      co_await engine::NextFrame{};
      waited += GetTime().UnscaledDeltaTime();
    }
    if (*answered == 0) {
      engine::Log::Warn("[Title] {} did not answer within {:.1f} s; starting without it", name, limit);
      // Lists the services that ran out of time; one that answered with a failure is logged but
      // not added.
      m_Skipped.push_back(name);
    } else if (*answered == 2) {
      engine::Log::Warn("[Title] {} failed to start; starting without it", name);
    }
  }

  const engine::Settings* settings = main->GetSettings();
  // A missing or zero entry means the terms have not been agreed to yet, so they are shown before
  // any sign-in.
  if (settings != nullptr && settings->GetInt(AGREE_KEY, 0) > 0) {
    CheckLogin();
    co_return;
  }
  engine::Ref<Title> self(this);
  // The callback runs only after an agreement, so a refusal cannot lead on to the sign-in.
  AgreeProc([self] {
    if (self.IsValid()) self->CheckLogin();
  });
}

void Title::StateChange(State next) {
  // Entering the current state again does nothing, which keeps a repeated callback from opening a
  // second popup.
  if (next == state) return;
  // Stored before any popup opens, so a callback that calls back in here already compares against
  // the new state.
  state = next;
  // The reviewer signs in from the login step only.
  if (BtnReviewer != nullptr) BtnReviewer->SetActive(next == State::Login && IsReviewerOffered());
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  engine::Ref<Title> self(this);
  switch (next) {
    case State::Login:
      // The result is not looked at: Login closes itself with 0 after a successful sign-in, and
      // the close itself moves the title on.
      ui->Set_Popup(PopupName::Login, [self](int, PopupBase*) {
        if (self.IsValid()) self->StateChange(State::Tap_To_Start);
      });
      break;
    case State::Tap_To_Start:
      ui->Set_Popup(PopupName::Tap_To_Start, [self](int, PopupBase*) {
        if (self.IsValid()) self->StateChange(State::CDN);
      });
      break;
    // This case and the next open the same popup; the flag is read by Loading::SetData. False
    // loads at once, true checks for patch files first.
    case State::Loading: ui->Set_Popup(PopupName::Loading, {}, {false}); break;
    case State::CDN: ui->Set_Popup(PopupName::Loading, {}, {true}); break;
    case State::None: break;
  }
}

void Title::CheckLogin() {
  AccountMng* acc = ACC();
  // With no stored sign-in kind there is nothing to repeat, so the player has to choose one.
  if (acc == nullptr || acc->GetLoginType() == ACC_STATE::NONE) {
    StateChange(State::Login);
    return;
  }
  engine::Ref<Title> self(this);
  acc->AutoLogin([self](int code, const std::string&) {
    if (!self.IsValid()) return;
    if (code == IFAccount::SUCCESS) {
      engine::Log::Info("[Title] signed in automatically");
      self->StateChange(State::Tap_To_Start);
    } else {
      // A stored kind that no longer works is not fatal: the login screen opens and the player can
      // choose again.
      engine::Log::Info("[Title] automatic sign-in failed ({}): asking how to sign in", code);
      self->StateChange(State::Login);
    }
  });
}

// Repeats itself until the terms close with 1: any other result opens the tap screen, whose end
// calls this again with the same End. End is captured by copy because it has to outlive this call
// and each further round.
void Title::AgreeProc(std::function<void()> End) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  engine::Ref<Title> self(this);
  ui->Set_Popup(PopupName::Terms_of_Use, [self, End](int result, PopupBase*) {
    if (!self.IsValid()) return;
    if (result == 1) {
      if (End) End();
      return;
    }
    // Refused: a tap brings the terms back.
    if (UIMng* popups = ManagerLocator::POPUP())
      popups->Set_Popup(PopupName::Tap_To_Start, [self, End](int, PopupBase*) {
        if (self.IsValid()) self->AgreeProc(End);
      });
  });
}

// --- Terms_of_Use ------------------------------------------------------------------------------

std::vector<engine::Object*> Terms_of_Use::Marks() const {
  // Read from the layout on each call; a child's position is its item number, so the first two
  // children have to be the terms and the privacy policy, in URLPos order.
  return ONs != nullptr ? ONs->Children() : std::vector<engine::Object*>{};
}

bool Terms_of_Use::IsOn(int item) const {
  const std::vector<engine::Object*> marks = Marks();
  // A number without a mark counts as off, so IsRequiredAgreed stays false when the layout has
  // fewer than two marks.
  return item >= 0 && static_cast<std::size_t>(item) < marks.size() && marks[static_cast<std::size_t>(item)]->ActiveSelf();
}

bool Terms_of_Use::IsAllAgreed() const {
  const std::vector<engine::Object*> marks = Marks();
  // all_of is true for an empty list, so without the first test a layout with no marks would count
  // as fully agreed.
  return !marks.empty() && std::all_of(marks.begin(), marks.end(), [](const engine::Object* m) { return m->ActiveSelf(); });
}

bool Terms_of_Use::IsStartUsable() const { return LookUsable(BtnStart); }
bool Terms_of_Use::IsAllUsable() const { return LookUsable(BtnAll); }

void Terms_of_Use::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Clears marks the layout may have left on, so that nothing counts as agreed before the player's
  // own click.
  for (engine::Object* mark : Marks()) mark->SetActive(false);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Terms_of_Use::SetUI() {
  PopupBase::SetUI();
  Localize();
  SetBtnUI();
}

void Terms_of_Use::SetBtnUI() {
  const bool all = IsAllAgreed();
  // The button dims once all marks are on, yet a click still works then and turns them all off
  // again.
  SetLook(BtnAll, !all);
  if (LabelAll != nullptr)
    LabelAll->SetText(all ? UiText(TEXT_ALL_AGREED, "All agreed") : UiText(TEXT_AGREE_ALL, "Agree to all"));
  // Looks at the required marks only: with an optional mark off, start is usable while the
  // agree-all button still offers the rest.
  SetLook(BtnStart, IsRequiredAgreed());
}

std::string Terms_of_Use::Stamp(int msgText) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions: tm_mon 0 prints as 01.
  const std::string when = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                                       local.tm_mday, local.tm_hour, local.tm_min);
  const ToolData* td = ManagerLocator::TDATA();
  std::string text = td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, msgText, FormatArgs{when}) : "";
  // 74 is the terms notice in AlramMsg; any other number gets the privacy wording, so a new entry
  // in that map needs a fallback of its own here.
  if (text.empty())
    text = (msgText == 74 ? "You agreed to the terms of use on " : "You agreed to the privacy policy on ") + when + ".";
  return text;
}

void Terms_of_Use::OnClick_Agree(int item) {
  const std::vector<engine::Object*> marks = Marks();
  if (item < 0 || static_cast<std::size_t>(item) >= marks.size()) return;
  engine::Object* mark = marks[static_cast<std::size_t>(item)];
  mark->SetActive(!mark->ActiveSelf());
  // Optional marks, from item 2 on, have no entry in the map and toggle without a notice.
  const auto it = AlramMsg.find(static_cast<URLPos>(item));
  // Tested after the toggle, so the notice appears when a mark goes on and not when it goes off.
  if (mark->ActiveSelf() && it != AlramMsg.end()) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, Stamp(it->second));
  }
  SetBtnUI();
}

void Terms_of_Use::OnClick_AllSet() {
  if (IsAllAgreed()) {
    for (engine::Object* mark : Marks()) mark->SetActive(false);
  } else {
    std::string text;
    // Has to run before the marks are switched on, or IsOn would hold for each item and the notice
    // would stay empty. With the terms already on, only the privacy line is added. The map's order
    // puts the terms first.
    for (const auto& [item, msg] : AlramMsg)
      if (!IsOn(static_cast<int>(item))) text += Stamp(msg) + "\n";
    if (!text.empty()) {
      if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, text);
    }
    for (engine::Object* mark : Marks()) mark->SetActive(true);
  }
  SetBtnUI();
}

void Terms_of_Use::OnClick_Start() {
  // Checked again here because the dimmed look of the button does not stop a click.
  if (!IsRequiredAgreed()) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, MsgText(MSG_NEED_AGREE, "Please agree to the terms of use and the privacy policy."));
    return;
  }
  // Sent with the next sign-in; "Agree" is stored once the server has accepted it.
  if (Utile_Class* utile = UTILE()) utile->AGREE_CHECK = true;
  // 1 is the value AgreeProc takes as agreement; anything else brings the terms back.
  Close(1);
}

void Terms_of_Use::OnClick_URL(int item) {
  // 0 stands for an item without a link, such as an optional mark, and ends the call below.
  int text = 0;
  if (item == static_cast<int>(URLPos::Terms_of_Use)) text = TEXT_TERMS_URL;
  if (item == static_cast<int>(URLPos::Privacy_Policy)) text = TEXT_PRIVACY_URL;
  if (text == 0) return;
  const std::string url = UiText(text, "");
  if (url.empty()) {
    engine::Log::Warn("[Title] no link for agreement item {}", item);
    return;
  }
  engine::Log::Info("[Title] opening the link of agreement item {}: {}", item, url);
}

// --- Login ---------------------------------------------------------------------------------------

bool Login::IsShown(int kind) const {
  if (kind == static_cast<int>(ACC_STATE::Reviewer)) {
    const WebMng* web = WEB();
    // The same three conditions as Title::IsReviewerOffered, so the two reviewer buttons agree.
    return web != nullptr && web->GetServerMode() == WebMng::ESERVER::SANDBOX && HasReviewerValues();
  }
  return AccountMng::IsSupport(static_cast<ACC_STATE>(kind));
}

void Login::SetUI() {
  PopupBase::SetUI();
  Localize();
  if (Version != nullptr) {
    const Utile_Class* utile = UTILE();
    // Version text and code together, for example "1.2.0(34)"; empty without the utility object.
    Version->SetText(utile != nullptr ? fmt::format("{}({})", utile->m_strVersion(), utile->CLIENT_VERSION_CODE()) : "");
  }
  if (Btns == nullptr) return;
  // The names are looked up among the children of Btns. A name the layout lacks is skipped, and a
  // child not listed here keeps the state its layout gave it.
  static constexpr std::pair<std::string_view, ACC_STATE> kButtons[] = {
      {"Reviewer", ACC_STATE::Reviewer}, {"Guest", ACC_STATE::Guest}, {"GPGS", ACC_STATE::GPGS},
      {"GameCenter", ACC_STATE::GameCenter}, {"FaceBook", ACC_STATE::FaceBook}, {"Google", ACC_STATE::Google},
      {"Apple", ACC_STATE::Apple}};
  for (const auto& [name, kind] : kButtons)
    if (engine::Object* button = Btns->FindChild(name)) button->SetActive(IsShown(static_cast<int>(kind)));
}

void Login::CallLogin(int kind) {
  // Repeats the test that shows the buttons, because calls also come from elsewhere, such as
  // Title::OnClick_Reviewer.
  if (!IsShown(kind)) return;
  UIMng* ui = POPUP();
  if (kind == static_cast<int>(ACC_STATE::Reviewer)) {
    if (ui == nullptr) return;
    engine::Ref<Login> self(this);
    ui->Set_MsgBox(PopupName::Msg_ReviewerCode, [self](int result, PopupBase* box) {
      // The code is read from the box itself, so the sign-in needs result 1 and a box of the
      // expected type; the cast gives null for any other.
      const auto* codeBox = dynamic_cast<const Msg_ReviewerCode*>(box);
      if (result == 1 && codeBox != nullptr && self.IsValid()) self->ReviewerLogin(codeBox->TypedCode());
    });
    return;
  }
  if (kind != static_cast<int>(ACC_STATE::Guest)) {
    DoLogin(kind);
    return;
  }
  // The guest needs the confirmation box, so without a popup manager nothing happens; the kinds
  // handled above sign in without one.
  if (ui == nullptr) return;
  engine::Ref<Login> self(this);
  // The guest box's texts are its layout's own.
  ui->Set_MsgBox(PopupName::Msg_Login_Guest, [self](int result, PopupBase*) {
    if (result == 1 && self.IsValid()) self->DoLogin(static_cast<int>(ACC_STATE::Guest));
  });
}

void Login::DoLogin(int kind) {
  AccountMng* acc = ACC();
  if (acc == nullptr) return;
  engine::Ref<Login> self(this);
  acc->Login(static_cast<ACC_STATE>(kind), [self](int code, const std::string& msg) {
    // An answer that arrives after the screen is gone is dropped.
    if (self.IsValid()) self->OnLoginAnswer(code, msg);
  });
}

void Login::ReviewerLogin(std::string code) {
  AccountMng* acc = ACC();
  if (acc == nullptr) return;
  // The reviewer's identity names the account; the server signs it in only when the code is its
  // own too. This device's identifier stays its own throughout.
  engine::Ref<Login> self(this);
  acc->LoginReviewer(Build().reviewerUuid, std::move(code), [self](int result, const std::string& msg) {
    // Whatever the answer, the next start asks again; a reviewer identity an older build left as
    // the device identifier is dropped.
    if (AccountMng* account = ManagerLocator::ACC()) account->SaveLoginType(ACC_STATE::NONE);
    // Like the line before, this goes through the manager lookup and not through the screen, so
    // both resets happen even if the screen has closed meanwhile. Only the answer below needs it.
    if (Utile_Class* u = ManagerLocator::UTILE()) u->SetUUID("");
    if (self.IsValid()) self->OnLoginAnswer(result, msg);
  });
}

void Login::OnLoginAnswer(int code, const std::string& msg) {
  // Tested before the general failure case, which would otherwise show a box for a cancel.
  if (code == IFAccount::ERROR_CANCEL) return;
  if (code == IFAccount::SUCCESS) {
    // Title opened this popup with a callback that moves on to the tap screen, so closing is what
    // reports the success.
    Close(0);
    return;
  }
  if (UIMng* ui = POPUP())
    ui->Set_MsgBox(PopupName::Msg_OK, msg.empty() ? "Sign-in failed (" + std::to_string(code) + ")" : msg);
}
