#pragma once
// The talk box: a chain of talk lines from the talk table, one per tap, each with its speaker's
// picture, its text and its background. A line's delay holds back taps for that long of real
// time (the device clock, which tests set), so a talk runs the same while the battle's time is
// stopped. Opened in the tutorial layer by the interface manager, or as an ordinary popup.
#include <functional>

#include "ui/popup_base.h"

class TTalkInfoData;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class TalkBox : public PopupBase {
  BUNKER_COMPONENT(TalkBox)
public:
  engine::ui::Image* Char = nullptr;  ///< the speaker's picture
  engine::ui::Image* BG = nullptr;    ///< the background
  engine::ui::Text* Talk = nullptr;   ///< the line's text
  engine::ui::Text* SkipLabel = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Char", &TalkBox::Char);
    f.Field("BG", &TalkBox::BG);
    f.Field("Talk", &TalkBox::Talk);
    f.Field("SkipLabel", &TalkBox::SkipLabel);
    f.Method("OnClick", &TalkBox::OnClick);
    f.Method("OnSkip", &TalkBox::OnSkip);
  }

  /// Arguments: [first line's number].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void Localize() override;
  /// Shows the following line; without one the box closes with 0 (unless the check refuses).
  void Next();
  /// A tap on the box: ignored until the line's delay has passed, then the next line.
  void OnClick();
  /// Closes with 0 (unless the check refuses).
  void OnSkip();
  /// A check asked before the box closes: false keeps it open.
  void SetFunc(std::function<bool()> check) { m_Check = std::move(check); }

  /// The line shown, or none.
  const TTalkInfoData* Line() const { return m_TTalk; }
  /// Device milliseconds before which a tap is ignored.
  double GetDelayTime() const { return m_DelayTime; }

private:
  void CloseChecked();
  static double NowMilli();

  int m_TalkIdx = 0;
  const TTalkInfoData* m_TTalk = nullptr;
  double m_DelayTime = 0;
  std::function<bool()> m_Check;
};
