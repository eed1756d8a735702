#pragma once
// The loading screen between the title and the lobby: first, when asked, the patch check (the
// player agrees to download missing files, which arrive one after another), then it loads every
// data table in the background, runs the ten counted start-up data steps in order, moves its gauge
// towards the progress (never faster than half the bar a second) and hands over to the lobby once
// the gauge is full. A failed step is fatal: a box names the step and the code, and closing it
// quits. A failed check or download offers the tap-to-start screen again, which checks anew.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/popup_base.h"
#include "user/util/utile_class_files.h"

class Loading : public PopupBase {
  BUNKER_COMPONENT(Loading)
public:
  /// Counted start-up data steps; the gauge's second half is split among them.
  static constexpr int _serverSteps = 10;
  /// Gauge speed: share of the bar per second.
  static constexpr float kGaugeRate = 0.5f;

  engine::ui::Image* Gauge = nullptr;     ///< the gauge bar (its fill shows the progress)
  engine::ui::Text* GaugeLabel = nullptr;  ///< "42%"
  engine::Object* DownUI_Active = nullptr;      ///< the download panel
  engine::ui::Image* DownUI_Progress = nullptr; ///< the download's gauge
  engine::ui::Text* DownUI_FileName = nullptr;  ///< the file in flight
  engine::ui::Text* DownUI_Size = nullptr;      ///< "[done/total]"
  engine::ui::Text* DownUI_Prog = nullptr;      ///< the share done, "42%"

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Gauge", &Loading::Gauge);
    f.Field("GaugeLabel", &Loading::GaugeLabel);
    f.Field("DownUI_Active", &Loading::DownUI_Active);
    f.Field("DownUI_Progress", &Loading::DownUI_Progress);
    f.Field("DownUI_FileName", &Loading::DownUI_FileName);
    f.Field("DownUI_Size", &Loading::DownUI_Size);
    f.Field("DownUI_Prog", &Loading::DownUI_Prog);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;

  /// Counted steps finished.
  int CurStep() const { return _curStep; }
  /// The value the gauge moves towards.
  float Progress() const { return progress; }
  /// The value the gauge shows.
  float Shown() const { return m_Shown; }
  /// Whether the content check was asked for.
  bool IsCdn() const { return _isCdn; }
  /// The patch files still to fetch (filled by the patch check).
  const std::vector<Utile_Class_Files::file_data>& GetDatas() const { return Datas; }
  /// Bytes of all patch files to fetch and of those finished so far.
  int64_t GetTotalSize() const { return TotalSize; }
  int64_t GetEndDownSize() const { return EndDownSize; }
  /// True while the patch files download.
  bool IsDownloading() const { return IsDown; }
  /// Share of the download done, 0..1 (0 when there is nothing to fetch).
  float DownFraction() const;
  /// The verdict on one counted step: success moves the progress on, anything else is fatal.
  /// False when the loading stops.
  bool ReqResultCheck(int result);

protected:
  void Start() override;

private:
  engine::Routine LoadRoutine();
  engine::Routine GaugeRoutine(float rate);
  void ShowGauge(float value);
  void Fatal(const std::string& code);
  void CheckCDN();
  void Show_Agree();
  void Show_TabtoStart(std::function<void(Loading&)> next);
  void DownLoad();
  void EndCDN();
  void UpdateUI();
  engine::Routine DownUIRoutine();
  void ShowProg(bool on);
  std::string MsgText(int id, const std::string& arg, const std::string& fallback) const;

  std::vector<Utile_Class_Files::file_data> Datas;
  std::optional<Utile_Class_Files::file_data> NowFile;
  float NowProg = 0.0f;
  int64_t TotalSize = 0;
  int64_t EndDownSize = 0;
  bool IsDown = false;
  bool m_DownError = false;

  bool _isCdn = false;
  int _curStep = 0;
  float progress = 0.0f;
  float m_Shown = 0.0f;
  bool IsProgress = false;
  bool TipReady = false;
  bool m_Failed = false;
  engine::RoutineId m_GaugeId = 0;
};
