/*
 * Runs the page where materials buy raises of the bunker's stats, and where a level-up fills the
 * bar, plays an animation and deals out the next level's cards. A card click goes through
 * ClickUpgrade to the user data, and ActionEndCB handles the answer: it explains a shortage, moves
 * the bar for a plain raise, or starts the level-up sequence. That sequence runs in order: cards
 * marked complete, bar to full, AnimUISetCB for the new titles, AnimCompleteCB for the new cards.
 * _currentData is the level row the page shows and stays on the finished level until AnimUISetCB.
 * _beforeAnimProegress holds the bar's last drawn share, from which the next movement starts.
 */
#include "ui/deck/item_lobby_deck_training_upgrade.h"

#include <algorithm>
#include <any>
#include <numeric>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "tables/upgrade_tables.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "ui/items/item_widgets.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"
#include "user/util/number_format.h"

namespace {
constexpr int kTutoPageShown = 1;  // the training tutorial moves on once the page is filled
}  // namespace

// --- Item_Deck_Traning_GradeUI ----------------------------------------------------------------

void Item_Deck_Traning_GradeUI::Show(bool active) {
  if (GradeImage != nullptr) GradeImage->GetObject()->SetActive(active);
  if (Title != nullptr) Title->GetObject()->SetActive(active);
  if (GradeText != nullptr) GradeText->GetObject()->SetActive(active);
}

// --- Item_Deck_Traning_UpgradeCard ------------------------------------------------------------

std::string Item_Deck_Traning_UpgradeCard::IconPath(int atk, EOptionType type) {
  // atk picks the row, 0 or 1, and the option type the icon within it. Row 1 has no critical
  // damage entry, so (1, CriDMG_Per) gives an empty path, as does an atk of 2; SetData then hides
  // the icon.
  static const std::array<std::map<EOptionType, std::string>, 2> kIcons{{
      {{EOptionType::Atk_Per, "UI/Icon/Icon_Traning_01"},
       {EOptionType::Cri, "UI/Icon/Icon_Traning_02"},
       {EOptionType::CriDMG_Per, "UI/Icon/Icon_Traning_03"}},
      {{EOptionType::Atk_Per, "UI/Icon/Icon_Traning_05"}, {EOptionType::Cri, "UI/Icon/Icon_Traning_04"}},
  }};
  if (atk < 0 || atk >= static_cast<int>(kIcons.size())) return {};
  const auto& row = kIcons[static_cast<std::size_t>(atk)];
  const auto it = row.find(type);
  return it != row.end() ? it->second : std::string{};
}

// The two halves of the pattern differ in their sign: plus before the semicolon, minus after it.
std::string Item_Deck_Traning_UpgradeCard::FormatGain(float value) { return NumberFormat::Format(value, "+0.#%;-0.#%"); }

// Binds the card to option idx of a level row and draws it. The row's address is kept for later
// redraws, so it must outlive the card's use of it. Clearing _isCompleteState lets the card take
// clicks again after SetComplete blocked them.
void Item_Deck_Traning_UpgradeCard::SetData(const TUpgrade_BunkerData& row, int idx, std::function<void(int)> cb) {
  _idx = idx;
  _data = &row;
  _isCompleteState = false;
  _CB = std::move(cb);
  if (idx < 0 || idx >= static_cast<int>(row.Option.size())) return;
  const OptionInfo& option = row.Option[static_cast<std::size_t>(idx)];
  const ToolData* td = TDATA();
  if (StatName != nullptr && td != nullptr) {
    std::string name;
    // The label comes from the shown-stat list of unit stat row 0. Both the Atk value and the
    // option type must match, the first match wins, and no match leaves the label empty.
    if (const TUnitStatData* stats = td->Get_TUnitStat(0))
      for (const TUnitShowStatData& show : stats->ShowStat)
        if (show.Atk == option.Atk && show.OP == option.Type) {
          name = show.GetName(*td);
          break;
        }
    StatName->SetText(name);
  }
  if (Icon != nullptr) {
    const std::string icon = IconPath(option.Atk, option.Type);
    Icon->SetSprite(icon);
    Icon->GetObject()->SetActive(!icon.empty());
  }
  SetUI();
}

// Compares the user's raises of this stat with the count the level asks for. With 3 of 5 the card
// shows "3/5", the gain and the prices; with 5 of 5 it shows the complete text and background and
// hides the prices. The index is checked against Cnt, so Option and the user's Upgrade must be at
// least as long.
void Item_Deck_Traning_UpgradeCard::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (_data == nullptr || user == nullptr || td == nullptr || _idx < 0 || _idx >= static_cast<int>(_data->Cnt.size()))
    return;
  const auto i = static_cast<std::size_t>(_idx);
  const int have = user->Bunker.Upgrade[i];
  const int need = _data->Cnt[i];
  const bool open = have < need;
  if (CurrnetProgress != nullptr)
    CurrnetProgress->SetText(open ? std::to_string(have) + "/" + std::to_string(need) : td->GetString(kUiComplete));
  if (UpValue != nullptr) UpValue->SetText(open ? FormatGain(_data->Option[i].Value) : td->GetString(kUiComplete));
  if (Bg != nullptr) Bg->SetSprite(open ? _defaultSprite : _completeSprite);
  ItemLook::Show(PriceLayout, open);
  // All prices have to be payable for the glow. Each one is checked even when the card has no
  // widget for it, and a row without prices counts as affordable.
  bool affordable = true;
  if (open)
    for (std::size_t p = 0; p < _data->Price.size(); ++p) {
      if (p < Prices.size() && Prices[p] != nullptr) Prices[p]->SetData(_data->Price[p]);
      affordable = affordable && user->CheckPrice(_data->Price[p]);
    }
  ItemLook::Show(BgEffect, open && affordable);
}

// Draws the finished look without reading the user's counts, since the level may already have
// moved on when this is called. Clicks stay blocked until SetData binds a row again.
void Item_Deck_Traning_UpgradeCard::SetComplete(const TUpgrade_BunkerData& row) {
  _data = &row;
  _isCompleteState = true;
  const ToolData* td = TDATA();
  const std::string done = td != nullptr ? td->GetString(kUiComplete) : std::string{};
  if (CurrnetProgress != nullptr) CurrnetProgress->SetText(done);
  if (UpValue != nullptr) UpValue->SetText(done);
  if (Bg != nullptr) Bg->SetSprite(_completeSprite);
  ItemLook::Show(PriceLayout, false);
  ItemLook::Show(BgEffect, false);
}

void Item_Deck_Traning_UpgradeCard::OnClick() {
  if (!_isCompleteState && _CB) _CB(_idx);
}

// --- Item_Lobby_Deck_Training_Upgrade ---------------------------------------------------------

int Item_Lobby_Deck_Training_Upgrade::BadgeFor(int lv) {
  if (lv <= 4) return 0;
  if (lv <= 8) return 1;
  if (lv <= 12) return 2;
  if (lv <= 16) return 3;
  if (lv <= 19) return 4;
  return 5;
}

// Takes the first unbroken run of digits: "Bunker tier 12" gives "12". A title without digits
// gives an empty string, because both searches end at title.end().
std::string Item_Lobby_Deck_Training_Upgrade::GradeDigits(const std::string& title) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto first = std::find_if(title.begin(), title.end(), isDigit);
  return std::string(first, std::find_if_not(first, title.end(), isDigit));
}

// The share of the way from lo to hi: lo 30, hi 45 and v 36 give 6 / 15 = 0.4. Equal ends give 0
// instead of dividing by zero, and values outside the range are clamped.
float Item_Lobby_Deck_Training_Upgrade::Progress(int lo, int hi, int v) {
  if (hi == lo) return 0.0F;
  return std::clamp(static_cast<float>(v - lo) / static_cast<float>(hi - lo), 0.0F, 1.0F);
}

// The animation reports back through two named events, and the names here must match those in the
// clip. Without an animation nothing is registered, and BarAnim calls both steps itself.
void Item_Lobby_Deck_Training_Upgrade::Awake() {
  Item_Lobby_Deck_TrainingBase::Awake();
  if (_anim == nullptr) return;
  const engine::Ref<Item_Lobby_Deck_Training_Upgrade> self(this);
  _anim->animator.AddEventHandler("AnimUISetCB", [self](const engine::anim::AnimationEvent&) {
    if (self) self->AnimUISetCB();
  });
  _anim->animator.AddEventHandler("AnimCompleteCB", [self](const engine::anim::AnimationEvent&) {
    if (self) self->AnimCompleteCB();
  });
}

int Item_Lobby_Deck_Training_Upgrade::RaisesBelow() const {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  return td != nullptr && user != nullptr ? td->Get_Sum_BunkerOptionCnt(user->Bunker.LV) : 0;
}

int Item_Lobby_Deck_Training_Upgrade::RaisesDone() const {
  UserInfo* user = USER();
  return user != nullptr ? std::accumulate(user->Bunker.Upgrade.begin(), user->Bunker.Upgrade.end(), 0) : 0;
}

// Depends on _currentData, so SetLevelUI must have run for the level in question. Without a row hi
// equals lo and the result is 0.
float Item_Lobby_Deck_Training_Upgrade::GetProgress() const {
  const int lo = RaisesBelow();
  const int hi = _currentData != nullptr ? lo + std::accumulate(_currentData->Cnt.begin(), _currentData->Cnt.end(), 0) : lo;
  return Progress(lo, hi, lo + RaisesDone());
}

// SetUI comes before the bar starts because GetProgress needs the row it loads. It is told to
// leave the bar alone, since BarAnim runs it down from full to the current progress. The tutorial
// step moves on last, once the page is filled.
void Item_Lobby_Deck_Training_Upgrade::SetData(Lobby_Deck_Training* popup) {
  if (_anim != nullptr) _anim->SetEnabled(false);
  if (BunkerImage != nullptr) BunkerImage->SetSprite(TrainingImages::Worn(ESkinType::Bunker));
  if (CannonImage != nullptr) CannonImage->SetSprite(TrainingImages::Worn(ESkinType::Cannon));
  SetUI(false);
  StartRoutine(BarAnim(1.0F, GetProgress(), kOpenBarTime, 0.0F, false));
  Item_Lobby_Deck_TrainingBase::SetData(popup);
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->IsTuto(TutoKind::Training, kTutoPageShown)) tuto->Next();
}

void Item_Lobby_Deck_Training_Upgrade::SetHudList() {
  Item_Lobby_Deck_TrainingBase::SetHudList();
  if (_hudController == nullptr) return;
  _hudController->Active_Hud(ETopHud::ITEM_COIN, _deckPopup);
  _hudController->Active_Hud(ETopHud::ITEM_CASH);
  _hudController->Active_Hud(ETopHud::ITEM_BASEKIT);
}

void Item_Lobby_Deck_Training_Upgrade::BindCards(const TUpgrade_BunkerData& row) {
  const engine::Ref<Item_Lobby_Deck_Training_Upgrade> self(this);
  for (std::size_t i = 0; i < StatCards.size(); ++i)
    if (StatCards[i] != nullptr)
      StatCards[i]->SetData(row, static_cast<int>(i), [self](int idx) {
        if (self) self->ClickUpgrade(idx);
      });
}

// Pass false when BarAnim is about to move the bar, as setting it here would jump ahead of the
// movement. The progress is read after SetLevelUI, which refreshes _currentData.
void Item_Lobby_Deck_Training_Upgrade::SetUI(bool setProgress) {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr) return;
  if (const TUpgrade_BunkerData* row = td->Get_TUpgrade_Bunker(user->Bunker.LV)) BindCards(*row);
  SetLevelUI(true);
  if (setProgress) {
    _beforeAnimProegress = GetProgress();
    SetBar(_beforeAnimProegress);
  }
}

void Item_Lobby_Deck_Training_Upgrade::SetGrade(Item_Deck_Traning_GradeUI* marks, const TUpgrade_BunkerData& row) {
  const ToolData* td = TDATA();
  if (marks == nullptr || td == nullptr) return;
  // Level names carry the level as their argument ("Bunker tier {0}").
  const std::string title = td->GetString(row.Name, {row.LV});
  if (marks->Title != nullptr) marks->Title->SetText(title);
  // The badge is limited to the last sprite, so badge 5 with 3 sprites uses index 2. The empty
  // check matters because size() - 1 would wrap around on an empty list.
  if (marks->GradeImage != nullptr && !_iconSprites.empty())
    marks->GradeImage->SetSprite(_iconSprites[std::min(static_cast<std::size_t>(BadgeFor(row.LV)), _iconSprites.size() - 1)]);
  if (marks->GradeText != nullptr) marks->GradeText->SetText(GradeDigits(title));
}

// Loads the row of the user's level and draws the title and the numbers beside the bar. The
// numbers count raises across levels: with 30 below, 6 done and a level asking for 15, they read
// 36 and 45. activateNext false leaves the next-level object's visibility as it is.
void Item_Lobby_Deck_Training_Upgrade::SetLevelUI(bool activateNext) {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr) return;
  const int lv = user->Bunker.LV;
  _currentData = td->Get_TUpgrade_Bunker(lv);
  if (_currentData != nullptr) SetGrade(TitleGrade, *_currentData);
  const int below = RaisesBelow();
  if (BarCurrentValue != nullptr) BarCurrentValue->SetText(std::to_string(below + RaisesDone()));
  const TUpgrade_BunkerData* next = lv < td->Get_MaxLV_Bunker() ? td->Get_TUpgrade_Bunker(lv + 1) : nullptr;
  // At the top level there is nothing to climb towards, so the next grade and its object are
  // hidden.
  if (next == nullptr || _currentData == nullptr) {
    if (BarGrade != nullptr) BarGrade->Show(false);
    ItemLook::Show(BarNextObj, false);
    return;
  }
  if (BarNextValue != nullptr)
    BarNextValue->SetText(std::to_string(below + std::accumulate(_currentData->Cnt.begin(), _currentData->Cnt.end(), 0)));
  if (activateNext) ItemLook::Show(BarNextObj, true);
  if (BarGrade != nullptr) BarGrade->Show(true);
  SetGrade(BarGrade, *next);
}

// Sets the fill's width as a share of the parent's, so 0.4 of a 500 wide bar is 200, and keeps its
// height.
void Item_Lobby_Deck_Training_Upgrade::SetBar(float p) {
  if (BarProgress == nullptr || BarParent == nullptr) return;
  auto* fill = BarProgress->GetComponent<engine::ui::RectTransform>();
  auto* full = BarParent->GetComponent<engine::ui::RectTransform>();
  if (fill == nullptr || full == nullptr) return;
  fill->sizeDelta = {std::clamp(p, 0.0F, 1.0F) * full->GetRect().width, fill->sizeDelta.y};
}

// Moves the bar evenly from before to target, waits delay seconds, then starts the level-up
// animation if asked. Half way from 0.4 to 0.6 it stands at 0.5. The loop body runs at least once,
// and a time of 0 gives e = 1 at once, so the bar still lands on target.
engine::Routine Item_Lobby_Deck_Training_Upgrade::BarAnim(float before, float target, float time, float delay,
                                                          bool thenLevelUp) {
  float t = 0.0F;
  float e = 0.0F;
  do {
    t += GetTime().DeltaTime();
    e = time > 0.0F ? std::clamp(t / time, 0.0F, 1.0F) : 1.0F;
    const float value = before + (target - before) * e;
    SetBar(value);
    // Stored on each step so that a routine stopped midway leaves its position for the next one to
    // start from.
    _beforeAnimProegress = value;
    co_await engine::NextFrame{};
  } while (e < 1.0F);
  SetBar(target);
  if (delay > 0.0F) co_await engine::WaitSeconds{delay};
  if (!thenLevelUp) co_return;
  if (_anim == nullptr || !_anim->animator.Play("LevelUp", 0, 0.0F)) {
    // Without the animation the page still reaches the new level's cards.
    AnimUISetCB();
    AnimCompleteCB();
    co_return;
  }
  _anim->SetEnabled(true);
}

void Item_Lobby_Deck_Training_Upgrade::ClickUpgrade(int idx) {
  // The first argument tells the tutorial which control was touched: 0 for a card, followed by its
  // index, 1 for the status button and 2 for the card list.
  if (TutoLocked({0, idx})) return;
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Item_Lobby_Deck_Training_Upgrade> self(this);
  user->Bunker_Option_LVUP(idx, [self](int result, bool up) {
    if (self) self->ActionEndCB(result, up);
  });
}

// Handles the answer to a raise; isBunkerLV means this raise also completed the level. Refusals
// other than a shortage end without a redraw.
void Item_Lobby_Deck_Training_Upgrade::ActionEndCB(int result, bool isBunkerLV) {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  UIMng* ui = POPUP();
  if (td == nullptr || user == nullptr) return;
  if (result == kRaiseNotEnough) {
    SetUI(false);
    if (ui == nullptr || _currentData == nullptr) return;
    // Opens the detail box for the first price the user can't pay and stops there, so several
    // short materials still give one box. The popup is held through a Ref and tested, because the
    // box answers later.
    for (const PriceInfo& price : _currentData->Price) {
      if (user->CheckPrice(price)) continue;
      const engine::Ref<Lobby_Deck_Training> popup(_deckPopup);
      ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info,
                     [popup](int r, PopupBase*) {
                       if (popup) GameValue::SourceDefaultCB(r, popup.Get());
                     },
                     {std::any(price), std::any(true)});
      break;
    }
    return;
  }
  if (result != 0) return;
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::Training_Upgrade);
  if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, kUiNoticeTitle, kMsgRaised);
  if (!isBunkerLV) {
    // The running movement is stopped first, so two routines don't draw the bar at once and before
    // holds the place where it stopped.
    if (_progressRoutine != 0) StopRoutine(_progressRoutine);
    _progressRoutine = 0;
    const float before = _beforeAnimProegress;
    SetUI(false);
    _progressRoutine = StartRoutine(BarAnim(before, GetProgress(), kRaiseBarTime, 0.0F, false));
    return;
  }
  // The user's level is already the new one here, so this asks whether that level brings cards and
  // shows the unlock box if it does.
  if (ui != nullptr && !td->Get_TCardInfos_LV(0, user->Bunker.LV, false).empty())
    ui->Set_MsgBox(PopupName::Msg_Unlock_Card, {}, {std::any(0)});
  if (_progressRoutine != 0) StopRoutine(_progressRoutine);
  _progressRoutine = 0;
  // _currentData still points to the finished level's row, which is what the cards need. SetUI
  // must not run here: it would bind the new level's cards before the animation.
  const TUpgrade_BunkerData* finished = _currentData;
  if (finished != nullptr)
    for (Item_Deck_Traning_UpgradeCard* card : StatCards)
      if (card != nullptr) card->SetComplete(*finished);
  if (BarCurrentValue != nullptr) BarCurrentValue->SetText(std::to_string(RaisesBelow() + RaisesDone()));
  // The target is a fixed 1.0 because GetProgress would combine the finished row with the new
  // level's counts.
  _progressRoutine = StartRoutine(BarAnim(_beforeAnimProegress, 1.0F, kRaiseBarTime, kLevelUpPause, true));
}

// Switches the title and numbers to the new level in the middle of the animation; the cards keep
// their complete look until AnimCompleteCB.
void Item_Lobby_Deck_Training_Upgrade::AnimUISetCB() { SetLevelUI(false); }

// Ends the level-up: binding the new row makes the cards clickable again, and the bar drops from
// full to the new level's own progress.
void Item_Lobby_Deck_Training_Upgrade::AnimCompleteCB() {
  if (_anim != nullptr) _anim->SetEnabled(false);
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr) return;
  _currentData = td->Get_TUpgrade_Bunker(user->Bunker.LV);
  if (_currentData != nullptr) BindCards(*_currentData);
  _beforeAnimProegress = GetProgress();
  SetBar(_beforeAnimProegress);
}

// True means the tutorial blocks this touch and the caller must return without acting. With no
// tutorial object nothing is locked.
bool Item_Lobby_Deck_Training_Upgrade::TutoLocked(std::initializer_list<std::any> args) const {
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_Lobby_Deck_Training_Upgrade, TutoArgs(args));
}

void Item_Lobby_Deck_Training_Upgrade::OnClick_Status() {
  if (TutoLocked({1})) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Training_Upgrade_StatInfo);
}

void Item_Lobby_Deck_Training_Upgrade::OnClick_CardInfo() {
  if (TutoLocked({2})) return;
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Unit_AllCardInfo, {}, {std::any(0)});
}
