#include "ui/title/loading.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "battle/data/table_load_job.h"
#include "battle/data/tool_data.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"

namespace {
// Message-box string of the fatal start-up error; "{0}" is "<step>-<code>".
constexpr int kFatalMsg = 10001;
}  // namespace

void Loading::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _isCdn = false;
  if (!aobjValue.empty()) {
    if (const bool* flag = std::any_cast<bool>(&aobjValue.front())) _isCdn = *flag;
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Loading::Start() {
  PopupBase::Start();
  if (_isCdn) engine::Log::Info("[Loading] no content server in this build: loading what is built in");
  StartRoutine(LoadRoutine());
}

void Loading::ShowGauge(float value) {
  if (Gauge != nullptr) Gauge->SetFillAmount(value);
  if (GaugeLabel != nullptr) GaugeLabel->SetText(std::to_string(static_cast<int>(value * 100.0f)) + "%");
}

engine::Routine Loading::GaugeRoutine(float rate) {
  m_Shown = 0.0f;
  ShowGauge(0.0f);
  while (m_Shown < 1.0f) {
    co_await engine::NextFrame{};
    const float step = GetTime().UnscaledDeltaTime() * rate;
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
  job.reset();
  progress = 0.5f;
  TipReady = true;

  for (int step = 1; step <= _serverSteps; ++step) {
    auto answer = std::make_shared<std::optional<int>>();
    main->GetStartLink().RunLoadStep(step, [answer](int result) {
      if (!answer->has_value()) *answer = result;
    });
    while (!answer->has_value()) co_await engine::NextFrame{};
    // The mailbox step never fails the loading.
    if (!ReqResultCheck(step == 9 ? 0 : **answer)) co_return;
  }

  progress = 1.0f;
  while (IsProgress) co_await engine::NextFrame{};
  engine::Log::Info("[Loading] done: going to the lobby");
  main->StateChange(MainMng::State::PLAY);
}

bool Loading::ReqResultCheck(int result) {
  if (m_Failed) return false;
  if (result == 0) {
    ++_curStep;
    progress = static_cast<float>(_curStep) / static_cast<float>(_serverSteps) * 0.45f + 0.5f;
    return true;
  }
  Fatal(std::to_string(_curStep + 1) + "-" + std::to_string(result));
  return false;
}

void Loading::Fatal(const std::string& code) {
  m_Failed = true;
  IsProgress = false;
  if (m_GaugeId != 0) StopRoutine(m_GaugeId);
  m_GaugeId = 0;
  UIMng* ui = POPUP();
  const ToolData* td = TDATA();
  if (ui == nullptr) return;
  std::string text = td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, kFatalMsg, FormatArgs{code}) : "";
  if (text.empty()) text = "Start-up failed (" + code + ")";
  ui->Set_MsgBox(PopupName::Msg_OK, text, [](int, PopupBase*) {
    if (MainMng* main = ManagerLocator::MAIN()) main->Exit();
  });
}
