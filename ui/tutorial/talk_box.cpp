/*
 * Walks a linked chain of table lines: SetData stores the first number and calls Next, which shows
 * a line and sets the time before which OnClick does nothing. Each later Next follows the shown
 * line's own link, and both the chain's end and OnSkip leave through CloseChecked, where the
 * optional check can refuse.
 */
#include "ui/tutorial/talk_box.h"

#include <any>
#include <utility>

#include "core/managers/obj_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/text_tables.h"
#include "tables/tool_data.h"
#include "user/util/utile_class.h"

namespace {
constexpr int kSkipText = 93190;
}  // namespace

void TalkBox::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Cleared first because Next continues from m_TTalk when one is set. This also drops the check,
  // so SetFunc has to come after SetData.
  m_Check = nullptr;
  m_TTalk = nullptr;
  m_TalkIdx = 0;
  if (!aobjValue.empty()) {
    if (const auto* idx = std::any_cast<int>(&aobjValue[0])) m_TalkIdx = *idx;
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  Next();
}

void TalkBox::Localize() {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  if (SkipLabel != nullptr) SkipLabel->SetText(td->GetString(kSkipText));
  if (Talk != nullptr && m_TTalk != nullptr) Talk->SetText(m_TTalk->GetTalk(*td));
}

double TalkBox::NowMilli() {
  const Utile_Class* utile = UTILE();
  return utile != nullptr ? utile->Get_Time_Milli() : 0.0;
}

void TalkBox::Next() {
  // Number 0 ends the chain, as does a number the table lacks. m_TTalk then keeps the last line,
  // so after a refused close another tap asks the check again.
  const int idx = m_TTalk != nullptr ? m_TTalk->Next : m_TalkIdx;
  const ToolData* td = TDATA();
  const TTalkInfoData* line = td != nullptr && idx != 0 ? td->Get_TTalkData(idx) : nullptr;
  if (line == nullptr) {
    CloseChecked();
    return;
  }
  m_TTalk = line;
  const std::string charImg = line->GetCharImgPath();
  if (Char != nullptr) {
    Char->GetObject()->SetActive(!charImg.empty());
    if (!charImg.empty()) Char->sprite = charImg;
  }
  if (Talk != nullptr) Talk->SetText(line->GetTalk(*td));
  // Delay is in seconds: shown at 10000 ms with a delay of 1.5, the line ignores taps until 11500.
  m_DelayTime = NowMilli() + line->Delay * 1000.0;
  if (BG != nullptr) {
    BG->GetObject()->SetActive(true);
    // A line without a background keeps the one before it.
    if (const std::string bg = line->GetBGPath(); !bg.empty()) BG->sprite = bg;
  }
}

void TalkBox::OnClick() {
  if (IsClosing() || NowMilli() < m_DelayTime) return;
  Next();
}

void TalkBox::OnSkip() {
  if (IsClosing()) return;
  CloseChecked();
}

void TalkBox::CloseChecked() {
  if (m_Check && !m_Check()) return;
  Close(0);
}
