/*
 * Runs the pause popup of a battle and the settings popup opened from it. On opening, the pause
 * popup sorts the stage's enemies into a normal and an elite list, takes the current round's
 * rewards and ranks the units by damage. The scroll callbacks read those member lists by index, so
 * the lists must be filled before the scrolls are bound. Answers that end the pause go out through
 * Close with a result code. The settings popup keeps no copy of the switches: it changes the sound
 * manager or BattleInfo and redraws its buttons from them.
 */
#include "ui/battle/battle_pause.h"

#include <algorithm>

#include "tables/enemy_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "battle/values/battle_info.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/stage_enemy_rows.h"

namespace {
constexpr int kMsgGiveUp = 52;
}  // namespace

// --- Battle_Pause ------------------------------------------------------------------------------------

std::vector<int> Battle_Pause::DamageOrder(const std::vector<int>& heroes, const std::function<int64_t(int)>& damage) {
  // Position in the map's list; the bunker counts as -1 and so wins every tie.
  std::vector<std::pair<int, int>> rows;  // (unit, position)
  for (std::size_t i = 0; i < heroes.size(); ++i) rows.emplace_back(heroes[i], static_cast<int>(i));
  rows.emplace_back(0, -1);
  std::vector<std::pair<int64_t, std::pair<int, int>>> keyed;
  keyed.reserve(rows.size());
  // Damage is read once per unit, so the sort compares fixed numbers. Without a damage function
  // every unit gets 0, which puts the bunker first and leaves the heroes in their given order.
  for (const auto& r : rows) keyed.push_back({damage ? damage(r.first) : 0, r});
  // Highest damage first, then lowest position. Heroes {7, 9} with damage 50 and 80 and a bunker
  // (unit 0) at 80 give {0, 9, 7}: the bunker ties with 9 and wins by position -1 against 1.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second.second < b.second.second;
  });
  std::vector<int> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second.first);
  return out;
}

void Battle_Pause::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Both tabs stay active while their contents are filled; OnClick_StatInfo further down hides the
  // enemy tab again, so the popup opens on the stats.
  if (EnemyInfo != nullptr) EnemyInfo->SetActive(true);
  if (StatInfo != nullptr) StatInfo->SetActive(true);
  // A missing host is tolerated: the reward list stays empty and the bunker is the one unit
  // ranked.
  Mng = aobjValue.size() > 0 ? BattleScreenHostFrom(aobjValue[0]) : nullptr;
  const ToolData* td = TDATA();
  const BattleInfo* info = BATTLEINFO();

  _eliteEnemyList.clear();
  _noramlEnemyList.clear();
  if (td != nullptr && info != nullptr && info->TStage != nullptr) {
    std::vector<const TEnemyInfoData*> seen;
    for (const int idx : info->TStage->Enemys) {
      const TEnemyInfoData* e = td->Get_TEnemyInfo(idx);
      // Indices without a table record are dropped, and a record listed repeatedly is kept once at
      // its first place, since a stage may name the same enemy several times.
      if (e == nullptr || std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
      seen.push_back(e);
    }
    for (const TEnemyInfoData* e : seen) {
      // Everything that is not Normal counts as elite here, bosses included.
      if (e->Grade == EEnemyGrade::Normal) _noramlEnemyList.push_back(e);
      else _eliteEnemyList.push_back(e);
    }
    // Highest grade first, so index 0, the one shown on opening, is the strongest grade. Equal
    // grades keep the stage's order.
    std::stable_sort(_eliteEnemyList.begin(), _eliteEnemyList.end(), [](const TEnemyInfoData* a, const TEnemyInfoData* b) {
      return static_cast<int>(a->Grade) > static_cast<int>(b->Grade);
    });
  }
  _currentEliteIdx = 0;
  SetBossUI(0);

  if (NoramlEnemyScroll != nullptr) {
    // The list may call back after this popup is gone; the Ref detects that and the view is
    // returned untouched.
    BindListEntries(*NoramlEnemyScroll, EnemyTemplate, static_cast<int>(_noramlEnemyList.size()),
                    [self = engine::Ref<Battle_Pause>(this)](ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view,
                                                            int index) -> engine::Object* {
                      return self.IsValid() ? self->Scroll_ItemChange_Enemy(mode, view, index) : view;
                    }, "Battle_Pause");
    CentreShortRow(*NoramlEnemyScroll);
  }

  _rewardsList.clear();
  if (info != nullptr && info->TRewardGroup != nullptr && Mng != nullptr) {
    // Rewards depend on the round being played at the moment of pausing. A round without a reward
    // record leaves the list empty, and the scroll is then bound with zero entries.
    if (const TStage_Wave_RewardData* wave = info->TRewardGroup->Get_StageWave(Mng->GetCurrentRound())) {
      _rewardsList = wave->GetRewards();
    }
  }
  if (RewardScroll != nullptr) {
    BindListEntries(*RewardScroll, RewardTemplate, static_cast<int>(_rewardsList.size()),
                    [self = engine::Ref<Battle_Pause>(this)](ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view,
                                                            int index) -> engine::Object* {
                      return self.IsValid() ? self->Scroll_ItemChange_Reward(mode, view, index) : view;
                    }, "Battle_Pause");
  }

  std::vector<int> heroes = Mng != nullptr ? Mng->GetAllUnitIdx(0) : std::vector<int>{};
  const auto damage = [info](int unit) -> int64_t {
    // Damage comes from the first player's record alone, and is 0 for every unit when there is no
    // player.
    return info != nullptr && !info->Player.empty() ? info->Player[0].PlayData.GetTotalDMG(unit) : 0;
  };
  const std::vector<int> order = DamageOrder(heroes, damage);
  // Rows beyond the ranking are hidden: two heroes plus the bunker fill three rows, and a fourth
  // is switched off. If there are fewer rows than units, those with the least damage are left out.
  for (std::size_t i = 0; i < Units.size(); ++i) {
    if (Units[i] == nullptr) continue;
    Units[i]->GetObject()->SetActive(i < order.size());
    if (i < order.size()) Units[i]->SetData(order[i], Mng);
  }
  OnClick_StatInfo();
  if (EnemyDesc != nullptr) EnemyDesc->SetActive(false);
  if (CancelBG != nullptr) CancelBG->SetActive(false);
  // This has to come after the host was read from aobjValue, because the arguments are moved away
  // here.
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

engine::Object* Battle_Pause::Scroll_ItemChange_Enemy(ScrollRect_ViewItemController::RefreshMode, engine::Object* view,
                                                      int index) {
  if (view == nullptr) return view;
  const bool used = index >= 0 && static_cast<std::size_t>(index) < _noramlEnemyList.size();
  // Views are reused, so one hidden for an index out of range must be switched on again when it
  // gets a valid one.
  view->SetActive(used);
  if (!used) return view;
  if (auto* item = view->GetComponent<Item_Battle_EnemyIcon>()) {
    engine::Ref<Battle_Pause> self(this);
    item->SetData(
        _noramlEnemyList[static_cast<std::size_t>(index)],
        [self](const TEnemyInfoData* e, engine::Object* element) {
          if (self.IsValid()) self->EnemyClickCB(e, element);
        },
        EnemyNameColor(EEnemyGrade::Normal));
  }
  return view;
}

engine::Object* Battle_Pause::Scroll_ItemChange_Reward(ScrollRect_ViewItemController::RefreshMode, engine::Object* view,
                                                       int index) {
  if (view == nullptr) return view;
  const bool used = index >= 0 && static_cast<std::size_t>(index) < _rewardsList.size();
  view->SetActive(used);
  if (!used) return view;
  if (auto* item = view->GetComponent<Item_Battle_RewardIcon>()) {
    engine::Ref<Battle_Pause> self(this);
    item->SetData(_rewardsList[static_cast<std::size_t>(index)], [self](const RewardInfo& r) {
      if (self.IsValid()) self->ItemClickCB(r);
    });
  }
  return view;
}

void Battle_Pause::OnClick_StatInfo() {
  if (EnemyInfo != nullptr) EnemyInfo->SetActive(false);
  if (EnemyInfoBtn != nullptr) EnemyInfoBtn->SetDisable(true, false);
  // The open tab's button is the enabled one and the closed tab's the disabled one;
  // OnClick_EnemyInfo mirrors this, so exactly one tab shows after either call.
  if (StatInfo != nullptr) StatInfo->SetActive(true);
  if (StatInfoBtn != nullptr) StatInfoBtn->SetDisable(false, false);
}

void Battle_Pause::OnClick_EnemyInfo() {
  if (StatInfo != nullptr) StatInfo->SetActive(false);
  if (StatInfoBtn != nullptr) StatInfoBtn->SetDisable(true, false);
  if (EnemyInfo != nullptr) EnemyInfo->SetActive(true);
  if (EnemyInfoBtn != nullptr) EnemyInfoBtn->SetDisable(false, false);
}

void Battle_Pause::SetBossUI(int index) {
  if (_eliteEnemyList.empty()) {
    if (ExistBossObj != nullptr) ExistBossObj->SetActive(false);
    if (NoBossObj != nullptr) NoBossObj->SetActive(true);
    return;
  }
  if (ExistBossObj != nullptr) ExistBossObj->SetActive(true);
  if (NoBossObj != nullptr) NoBossObj->SetActive(false);
  // A bad index still leaves the boss panel visible, with the icon keeping its previous enemy.
  if (index < 0 || static_cast<std::size_t>(index) >= _eliteEnemyList.size()) return;
  const TEnemyInfoData* e = _eliteEnemyList[static_cast<std::size_t>(index)];
  engine::Ref<Battle_Pause> self(this);
  if (BossIcon != nullptr) {
    BossIcon->SetData(e, [self](const TEnemyInfoData* en, engine::Object* element) {
      if (self.IsValid()) self->EnemyClickCB(en, element);
    }, EnemyNameColor(e->Grade));
  }
}

void Battle_Pause::OnClick_EliteListArrow(int direction) {
  // Without elites the index stays put and the no-boss label keeps showing.
  if (_eliteEnemyList.empty()) return;
  _currentEliteIdx += direction;
  // Stepping past an end wraps to the other: with three elites, +1 from 2 gives 3 and so 0, and -1
  // from 0 gives 2. The overshoot is not carried over, so -2 from 0 also lands on 2.
  if (_currentEliteIdx < 0) _currentEliteIdx = static_cast<int>(_eliteEnemyList.size()) - 1;
  else if (_currentEliteIdx >= static_cast<int>(_eliteEnemyList.size())) _currentEliteIdx = 0;
  SetBossUI(_currentEliteIdx);
}

// Shared by the normal list's entries and the boss icon, so a single description panel serves
// both.
void Battle_Pause::EnemyClickCB(const TEnemyInfoData* enemy, engine::Object* element) {
  if (enemy == nullptr) return;
  const ToolData* td = TDATA();
  if (EnemyDesc != nullptr) {
    EnemyDesc->SetActive(true);
    if (element != nullptr) {
      engine::Vec3 p = element->Position();
      // The panel is placed relative to the touched entry, shifted by _descYOffset; without an
      // element it stays where it last was.
      p.y += _descYOffset;
      EnemyDesc->SetPosition(p);
    }
  }
  if (td != nullptr) {
    if (EnemyTitle != nullptr) EnemyTitle->SetText("<color=#" + EnemyNameColor(enemy->Grade) + ">" + enemy->GetName(*td) + "</color>");
    if (DescText != nullptr) DescText->SetText(enemy->GetDesc(*td));
  }
  // CancelBG is shown together with the description, and OnClick_CancelCB hides the two together;
  // keep them paired, or one stays behind without the other.
  if (CancelBG != nullptr) CancelBG->SetActive(true);
}

void Battle_Pause::OnClick_CancelCB() {
  if (CancelBG != nullptr) CancelBG->SetActive(false);
  if (EnemyDesc != nullptr) EnemyDesc->SetActive(false);
}

void Battle_Pause::ItemClickCB(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  engine::Ref<Battle_Pause> self(this);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    // Results 0 and 2005 return to the pause popup; other results close it too and let the battle
    // continue. The Ref covers the popup having gone while the box was open.
    if (result != 0 && result != 2005 && self.IsValid()) self->Close(RESULT_CONTINUE);
  }, {reward, false});
}

void Battle_Pause::OnClick_Exit() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  engine::Ref<Battle_Pause> self(this);
  ui->Set_MsgBox(PopupName::Msg_YN, kMsgGiveUp, [self](int result, PopupBase*) {
    // Giving up needs the explicit answer 1; with other answers the pause popup stays open.
    if (result == 1 && self.IsValid()) self->Close(RESULT_GIVE_UP);
  });
}

void Battle_Pause::OnClick_Setting() {
  // The host is passed along because Battle_Setting saves its choices through the host's Settings.
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Battle_Setting, {}, {Mng});
}

// --- Battle_Setting ----------------------------------------------------------------------------------

bool Battle_Setting::GetIsUseSound(int group) {
  const SoundMng* snd = ManagerLocator::SND();
  // Only full volume counts as on. A volume of 0.5 is shown as off, and the next tap raises it to
  // 1 instead of muting it. Without a sound manager the answer is off.
  return snd != nullptr && snd->GetVolume(group) == 1.0f;
}

std::string Battle_Setting::GetBtnName(bool on) {
  const ToolData* td = ManagerLocator::TDATA();
  return td != nullptr ? td->GetString(on ? kUiOn : kUiOff) : std::string();
}

void Battle_Setting::RefreshSoundBtn(Item_Content* btn, int group) {
  if (btn == nullptr) return;
  const bool on = GetIsUseSound(group);
  // The disabled state is how these switches show "off"; the label is taken from the same value so
  // the two agree.
  btn->SetDisable(!on, true);
  btn->SetLabel(GetBtnName(on));
}

void Battle_Setting::RefreshDamageBtn() {
  if (DamageBtn == nullptr) return;
  const BattleInfo* info = BATTLEINFO();
  const bool on = info != nullptr && info->IsViewDamage;
  DamageBtn->SetDisable(!on, true);
  DamageBtn->SetLabel(GetBtnName(on));
}

void Battle_Setting::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  m_Host = aobjValue.size() > 0 ? BattleScreenHostFrom(aobjValue[0]) : nullptr;
  RefreshSoundBtn(BgSoundBtn, SoundMng::BGM);
  RefreshSoundBtn(EffSoundBtn, SoundMng::EFF);
  RefreshDamageBtn();
  SetEffQualityUI();
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Battle_Setting::SetEffQualityUI() {
  const BattleInfo* info = BATTLEINFO();
  // Without battle info, -1 matches no button index, so no quality appears chosen.
  const int current = info != nullptr ? static_cast<int>(info->EffQuality) : -1;
  const ToolData* td = TDATA();
  for (std::size_t j = 0; j < EffQualityBtns.size(); ++j) {
    Item_Content* btn = EffQualityBtns[j];
    if (btn == nullptr) continue;
    // Button order must follow the EEffQuality values, as the index is compared with the enum:
    // quality 1 enables button 1 and disables the others. The label strings must likewise be
    // numbered consecutively from kUiQualityBase.
    btn->SetDisable(static_cast<int>(j) != current, true);
    if (td != nullptr) btn->SetLabel(td->GetString(kUiQualityBase + static_cast<int>(j)));
  }
}

void Battle_Setting::OnClick_SoundBgm() {
  if (SoundMng* snd = SND()) snd->SetVolume(SoundMng::BGM, GetIsUseSound(SoundMng::BGM) ? 0.0f : 1.0f);
  // Redrawn from the manager's actual volume, so the button shows what really applies even if
  // nothing was changed.
  RefreshSoundBtn(BgSoundBtn, SoundMng::BGM);
}

void Battle_Setting::OnClick_SoundEff() {
  if (SoundMng* snd = SND()) snd->SetVolume(SoundMng::EFF, GetIsUseSound(SoundMng::EFF) ? 0.0f : 1.0f);
  RefreshSoundBtn(EffSoundBtn, SoundMng::EFF);
}

void Battle_Setting::OnClick_ViewDamage() {
  BattleInfo* info = BATTLEINFO();
  if (info == nullptr) return;
  info->IsViewDamage = !info->IsViewDamage;
  if (engine::Settings* settings = m_Host != nullptr ? m_Host->Settings() : nullptr) {
    // The key starts with the user number, so each account keeps its own choice: user 42 writes
    // "42_IsViewDamage". Without settings the switch still flips in BattleInfo but is not stored
    // here.
    settings->SetInt(std::to_string(info->UserNo) + "_IsViewDamage", info->IsViewDamage ? 1 : 0);
    settings->Flush();
  }
  RefreshDamageBtn();
}

void Battle_Setting::OnClick_EffQuality(int level) {
  BattleInfo* info = BATTLEINFO();
  // Levels outside the known qualities are ignored rather than stored.
  if (info == nullptr || level < 0 || level > static_cast<int>(EEffQuality::High)) return;
  // The level is the enum value itself, so the button with that index is the one enabled by the
  // redraw that follows.
  info->SetEffQuality(static_cast<EEffQuality>(level), m_Host != nullptr ? m_Host->Settings() : nullptr);
  SetEffQualityUI();
}
