/*
 * Runs the start-up through callbacks and routines. Start picks the path: with the flag from
 * SetData set, CheckCDN, Show_Agree and DownLoad pass control on through boxes and web callbacks
 * until EndCDN; otherwise LoadRoutine starts at once. LoadRoutine raises the shared progress
 * value, GaugeRoutine moves the shown value after it, and IsProgress tells the loader when the bar
 * has arrived. DownUIRoutine redraws the download figures from NowFile, NowProg and EndDownSize,
 * which the web callbacks write. SetData has to run before Start, which reads its flag.
 */
#include "ui/title/loading.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "tables/table_load_job.h"
#include "tables/tool_data.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"
#include "user/util/utile_class_text.h"

namespace {
// Message-box string of the fatal start-up error; "{0}" is "<step>-<code>".
constexpr int kFatalMsg = 10001;
}  // namespace

void Loading::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _isCdn = false;
  if (!aobjValue.empty()) {
    // A missing argument or one of another type leaves the flag false, which skips the patch
    // check. It must be read before the arguments are moved into the base call.
    if (const bool* flag = std::any_cast<bool>(&aobjValue.front())) _isCdn = *flag;
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Loading::Start() {
  PopupBase::Start();
  ShowProg(false);
  if (_isCdn) {
    CheckCDN();
    return;
  }
  StartRoutine(LoadRoutine());
}

// The patch check asks for texts before LoadRoutine has loaded the tables, so an empty result is
// expected here and the caller's fallback takes its place.
std::string Loading::MsgText(int id, const std::string& arg, const std::string& fallback) const {
  const ToolData* td = TDATA();
  std::string text = td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, id, FormatArgs{arg}) : "";
  return text.empty() ? fallback : text;
}

void Loading::ShowProg(bool on) {
  if (DownUI_Prog != nullptr) DownUI_Prog->GetObject()->SetActive(on);
}

void Loading::UpdateUI() {
  if (DownUI_Active == nullptr || !DownUI_Active->ActiveSelf()) return;
  int64_t done = EndDownSize;
  // The file in flight counts by its fraction: 1000 bytes finished plus 0.5 of a 400-byte file
  // show as 1200, which is 60% of a total of 2000.
  if (NowFile) done += static_cast<int64_t>(std::nearbyint(static_cast<double>(NowProg) * static_cast<double>(NowFile->size)));
  const float fraction = DownFraction();
  if (DownUI_FileName != nullptr) DownUI_FileName->SetText(NowFile ? NowFile->file : std::string());
  if (DownUI_Progress != nullptr) DownUI_Progress->SetFillAmount(fraction);
  const std::string percent = std::to_string(static_cast<int>(std::lround(fraction * 100.0f))) + "%";
  if (DownUI_Prog != nullptr) DownUI_Prog->SetText(MsgText(10, percent, percent));
  if (DownUI_Size != nullptr)
    DownUI_Size->SetText("[" + Utile_Class_Text::Get_FileSize(done) + "/" + Utile_Class_Text::Get_FileSize(TotalSize) + "]");
}

// Ends by itself once the last download callback clears IsDown; that callback also draws the final
// figures, as this loop may not run again.
engine::Routine Loading::DownUIRoutine() {
  while (IsDown) {
    UpdateUI();
    co_await engine::NextFrame{};
  }
}

float Loading::DownFraction() const {
  // Guards the division for an empty list or one whose sizes add up to 0.
  if (TotalSize <= 0) return 0.0f;
  double done = static_cast<double>(EndDownSize);
  if (NowFile) done += std::nearbyint(static_cast<double>(NowProg) * static_cast<double>(NowFile->size));
  return static_cast<float>(done / static_cast<double>(TotalSize));
}

void Loading::CheckCDN() {
  // A retry comes through here again, so the list of the previous check is dropped first.
  Datas.clear();
  WebMng* web = WEB();
  if (web == nullptr) {
    EndCDN();
    return;
  }
  // The web answer may come after the popup is gone; the reference is tested before each use
  // instead of a raw this.
  engine::Ref<Loading> self(this);
  web->CDN_Checker(web->GetCDNURL(), [self](WebMng::CDN_RESULT result, std::vector<Utile_Class_Files::file_data> files) {
    if (!self.IsValid()) return;
    if (result == WebMng::CDN_RESULT::COMPLATE) {
      if (files.empty()) {
        self->EndCDN();
        return;
      }
      self->Datas = std::move(files);
      self->Show_Agree();
      return;
    }
    UIMng* ui = self->POPUP();
    if (ui == nullptr) return;
    ui->Set_MsgBox(PopupName::Msg_OK, self->MsgText(10000, std::to_string(static_cast<int>(result)), "The network connection was lost."),
                   [self](int, PopupBase*) {
                     if (self.IsValid()) self->Show_TabtoStart([](Loading& l) { l.CheckCDN(); });
                   });
  });
}

void Loading::Show_Agree() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  int64_t total = 0;
  for (const auto& f : Datas) total += f.size;
  const std::string size = Utile_Class_Text::Get_FileSize(total);
  if (DownUI_Active != nullptr) DownUI_Active->SetActive(false);
  engine::Ref<Loading> self(this);
  ui->Set_MsgBox(PopupName::Msg_YN, MsgText(8, {}, "Download"),
                 MsgText(9, size, "New game data is available (" + size + "). Download it now?"),
                 [self](int answer, PopupBase*) {
                   if (!self.IsValid()) return;
                   if (answer != 1) {
                     // Any answer but 1 leads to the tap screen and back to this question, with
                     // the same file list and no new check.
                     self->Show_TabtoStart([](Loading& l) { l.Show_Agree(); });
                     return;
                   }
                   WebMng* web = self->WEB();
                   // Too little storage: the link's own box ends the app.
                   if (web != nullptr && web->Check_DiskSpace(self->Datas)) self->DownLoad();
                 });
}

void Loading::Show_TabtoStart(std::function<void(Loading&)> next) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  engine::Ref<Loading> self(this);
  // The close value is ignored, so leaving the tap screen with the back key goes on just as a tap
  // does.
  ui->Set_Popup(PopupName::Tap_To_Start, [self, next = std::move(next)](int, PopupBase*) {
    if (self.IsValid() && next) next(*self);
  });
}

void Loading::DownLoad() {
  WebMng* web = WEB();
  if (web == nullptr) return;
  // Everything from an earlier attempt is reset, as a failed download comes back here by way of
  // CheckCDN and Show_Agree.
  NowFile.reset();
  NowProg = 0.0f;
  TotalSize = 0;
  for (const auto& f : Datas) TotalSize += f.size;
  EndDownSize = 0;
  m_DownError = false;
  if (DownUI_Active != nullptr) DownUI_Active->SetActive(true);
  ShowProg(true);
  // Must be set before the routine starts, since DownUIRoutine loops only while it is true.
  IsDown = true;
  StartRoutine(DownUIRoutine());
  engine::Ref<Loading> self(this);
  web->DownLoad(
      web->GetCDNURL(), Datas,
      [self](const Utile_Class_Files::file_data& file) {
        if (!self.IsValid()) return;
        self->NowFile = file;
        self->NowProg = 0.0f;
      },
      [self](float fraction) {
        if (self.IsValid()) self->NowProg = fraction;
      },
      [self](uint16_t code) {
        if (!self.IsValid()) return;
        // Makes the final callback below leave out EndCDN, so that loading does not start after a
        // failed file; the box opened here leads to a new check instead.
        self->m_DownError = true;
        UIMng* ui = self->POPUP();
        if (ui == nullptr) return;
        // These three codes get the connection text, the others the download text with the code in
        // it.
        const bool plain = code == 0 || code == 405 || code == 504;
        const std::string arg = std::to_string(code);
        const std::string text = plain ? self->MsgText(10000, arg, "The network connection was lost.")
                                       : self->MsgText(10001, arg, "The download failed (" + arg + ").");
        ui->Set_MsgBox(PopupName::Msg_OK, text, [self](int, PopupBase*) {
          if (self.IsValid()) self->Show_TabtoStart([](Loading& l) { l.CheckCDN(); });
        });
      },
      [self] {
        if (!self.IsValid() || !self->NowFile) return;
        // Size added and file cleared together: were NowFile kept, UpdateUI and DownFraction would
        // count its share on top of the finished bytes.
        self->EndDownSize += self->NowFile->size;
        self->NowFile.reset();
        self->NowProg = 0.0f;
      },
      [self] {
        if (!self.IsValid()) return;
        self->IsDown = false;
        self->UpdateUI();
        if (!self->m_DownError) self->EndCDN();
      });
}

void Loading::EndCDN() {
  if (DownUI_FileName != nullptr) DownUI_FileName->SetText({});
  ShowProg(false);
  engine::Log::Info("[Loading] patch files are current: loading");
  StartRoutine(LoadRoutine());
}

void Loading::ShowGauge(float value) {
  if (Gauge != nullptr) Gauge->SetFillAmount(value);
  // The cast cuts off the decimals, so 0.429 shows "42%" and "100%" appears only at a full bar.
  if (GaugeLabel != nullptr) GaugeLabel->SetText(std::to_string(static_cast<int>(value * 100.0f)) + "%");
}

engine::Routine Loading::GaugeRoutine(float rate) {
  m_Shown = 0.0f;
  ShowGauge(0.0f);
  while (m_Shown < 1.0f) {
    co_await engine::NextFrame{};
    // Unscaled time keeps the bar moving when the game's time scale changes.
    const float step = GetTime().UnscaledDeltaTime() * rate;
    // With a rate of 0.5 and a frame of 0.02 s the step is 0.01. A gap no larger than that is
    // closed exactly, so the shown value can reach 1.0 and end the loop instead of swinging around
    // the target.
    const float distance = progress - m_Shown;
    if (std::fabs(distance) <= step) m_Shown = progress;
    else m_Shown += distance > 0.0f ? step : -step;
    ShowGauge(m_Shown);
  }
  ShowGauge(progress);
  IsProgress = false;
}

engine::Routine Loading::LoadRoutine() {
  progress = 0.2f;
  // Set before the gauge starts and cleared by GaugeRoutine at a full bar; the wait near the end
  // of this routine depends on it.
  IsProgress = true;
  m_GaugeId = StartRoutine(GaugeRoutine(kGaugeRate));

  ToolData* td = TDATA();
  MainMng* main = MAIN();
  if (td == nullptr || main == nullptr) co_return;
  std::unique_ptr<TableLoadJob> job = td->LoadAllTablesAsync(true);
  while (!job->Step()) co_await engine::NextFrame{};
  if (job->Failed()) {
    engine::Log::Error("[Loading] tables could not be loaded: {}", job->Error());
    Fatal("0-" + job->Error());
    co_return;
  }
  // Frees the job now; otherwise this routine would hold it through all the server steps.
  job.reset();
  progress = 0.5f;
  TipReady = true;

  for (int step = 1; step <= _serverSteps; ++step) {
    // Shared with the callback, so a late answer still has a valid place to write to if this
    // routine has ended. Only the first answer counts.
    auto answer = std::make_shared<std::optional<int>>();
    main->GetStartLink().RunLoadStep(step, [answer](int result) {
      if (!answer->has_value()) *answer = result;
    });
    while (!answer->has_value()) co_await engine::NextFrame{};
    // The mailbox step never fails the loading.
    if (!ReqResultCheck(step == 9 ? 0 : **answer)) co_return;
  }

  // The steps end at 0.95, so this last rise lets the gauge fill up; the wait after it holds the
  // hand-over until the bar is full.
  progress = 1.0f;
  while (IsProgress) co_await engine::NextFrame{};
  // A tutorial due now leads on itself (the first battle, straight from here).
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && tuto->TutoStart(TutoKind::None, TutoStartPos::LoadingEnd, -1)) {
    engine::Log::Info("[Loading] done: a tutorial leads on");
    tuto->Next();
    co_return;
  }
  engine::Log::Info("[Loading] done: going to the lobby");
  // The day's sign-in, counted once a day (the server counted it with the mission list).
  if (UserInfo* user = USER()) user->CheckMission(EMissionType::Login, 0, 0, 0, 1);
  main->StateChange(MainMng::State::PLAY);
}

bool Loading::ReqResultCheck(int result) {
  if (m_Failed) return false;
  if (result == 0) {
    ++_curStep;
    // The ten steps share 0.45 of the bar above the 0.5 reached by the tables: the first gives
    // 0.545, the tenth 0.95.
    progress = static_cast<float>(_curStep) / static_cast<float>(_serverSteps) * 0.45f + 0.5f;
    return true;
  }
  // _curStep counts finished steps, so the failing one is the next: result 7 after two successes
  // reads "3-7". Table errors use step 0.
  Fatal(std::to_string(_curStep + 1) + "-" + std::to_string(result));
  return false;
}

void Loading::Fatal(const std::string& code) {
  m_Failed = true;
  IsProgress = false;
  // Stops the bar where it is; m_Failed makes ReqResultCheck refuse later results.
  if (m_GaugeId != 0) StopRoutine(m_GaugeId);
  m_GaugeId = 0;
  UIMng* ui = POPUP();
  const ToolData* td = TDATA();
  if (ui == nullptr) return;
  std::string text = td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, kFatalMsg, FormatArgs{code}) : "";
  if (text.empty()) text = "Start-up failed (" + code + ")";
  ui->Set_MsgBox(PopupName::Msg_OK, text, [](int, PopupBase*) {
    // Looks the manager up afresh and captures nothing, so the exit does not depend on this screen
    // still existing.
    if (MainMng* main = ManagerLocator::MAIN()) main->Exit();
  });
}
