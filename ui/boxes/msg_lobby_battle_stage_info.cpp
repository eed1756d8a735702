/*
 * Fills a stage popup from one stage record and answers its clicks. SetData turns the record into
 * member lists of elites, normal enemies, rewards and clear records, then binds the scroll lists;
 * the item callbacks later look up those members by index, so the lists must be complete before
 * anything is bound. The elites are shown one at a time through SetBossUI, with the arrows moving
 * a wrapping index over the sorted list. Clicks on the boss icon and on the normal row both end in
 * EnemyClickCB, which opens one shared description panel that OnClick_CancelCB closes.
 */
#include "ui/boxes/msg_lobby_battle_stage_info.h"

#include <algorithm>
#include <any>
#include <fmt/format.h>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tables/enemy_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/stage_enemy_rows.h"
#include "user/user_info.h"

void Msg_Lobby_Battle_StageInfo::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const TStageInfoData* stage = nullptr;
  if (!aobjValue.empty()) {
    // The pointer form of any_cast gives null on a type mismatch, so the argument must hold
    // exactly a const TStageInfoData*. Even a non-const pointer to the same record would leave
    // stage null.
    if (const auto* p = std::any_cast<const TStageInfoData*>(&aobjValue[0])) stage = *p;
  }
  ToolData* td = TDATA();
  // The lists are emptied before the stage is checked, so opening without a stage shows empty
  // lists and not those of the previous stage.
  _eliteEnemyList.clear();
  _noramlEnemyList.clear();
  _rewards.clear();
  _clearList.clear();
  _isDungeon = stage != nullptr && stage->Content == EContentType::Stage_Dungeon_Horde;
  if (BottomBtns != nullptr) BottomBtns->SetActive(_isDungeon);
  // This only logs. The box still opens, with empty lists, because the rest of the method copes
  // with a null stage.
  if (stage == nullptr || td == nullptr) engine::Log::Error("[StageInfo] opened without a stage");
  if (stage != nullptr && td != nullptr) {
    if (Title != nullptr) Title->text = stage->GetName(*td);
    std::vector<const TEnemyInfoData*> seen;
    // Repeats are dropped by record pointer and first appearances keep their order: indices 5, 7,
    // 5 leave the records of 5 and 7. Indices without a record are skipped.
    for (const int idx : stage->Enemys) {
      const TEnemyInfoData* e = td->Get_TEnemyInfo(idx);
      if (e != nullptr && std::find(seen.begin(), seen.end(), e) == seen.end()) seen.push_back(e);
    }
    // Each grade other than Normal counts as elite here, so a newly added grade would land among
    // the elites.
    for (const TEnemyInfoData* e : seen) (e->Grade == EEnemyGrade::Normal ? _noramlEnemyList : _eliteEnemyList).push_back(e);
    // Higher grade values come first, and the stable sort keeps the stage's own order within a
    // grade: values 2, 3, 2 become 3, 2, 2 with the two 2s in their former order.
    std::stable_sort(_eliteEnemyList.begin(), _eliteEnemyList.end(), [](const TEnemyInfoData* a, const TEnemyInfoData* b) {
      return static_cast<int>(a->Grade) > static_cast<int>(b->Grade);
    });
    // The clear reward: the last wave's rewards of the stage's reward pattern, summed, no draws.
    if (std::shared_ptr<const TRewardPattenGroup> group = td->Get_TRewardPatten(stage->Pattens[1])) {
      const auto& waves = group->Get_StageWaves();
      if (!waves.empty() && waves.back() != nullptr) {
        for (const RewardInfo& r : waves.back()->GetRewards()) {
          if (r.Type == ERewardType::Gacha) continue;
          // Rewards merge only when both have SEQ 0. Two such entries of the same Type and Idx
          // with counts 100 and 50 become one row of 150, while an entry with another SEQ keeps
          // its own row.
          const auto same = std::find_if(_rewards.begin(), _rewards.end(), [&r](const RewardInfo& o) {
            return o.Type == r.Type && o.Idx == r.Idx && o.SEQ == 0 && r.SEQ == 0;
          });
          if (same != _rewards.end()) same->Cnt += r.Cnt;
          else _rewards.push_back(r);
        }
      }
    }
    if (const UserInfo* user = USER()) {
      // A stage without an entry leaves _clearList empty, which hides the clear rows further down.
      const auto it = user->DIC_ClearList.find(stage->Idx);
      if (it != user->DIC_ClearList.end()) _clearList = it->second;
    }
  }
  // The index restarts because the new stage may have fewer elites than the last one. SetBossUI
  // reads _eliteEnemyList, so it has to follow the sort.
  _currentEliteIdx = 0;
  SetBossUI(0);
  const engine::Ref<Msg_Lobby_Battle_StageInfo> self(this);
  if (NoramlEnemyScroll != nullptr) {
    BindListEntries(*NoramlEnemyScroll, NormalEnemyTemplate, static_cast<int>(_noramlEnemyList.size()),
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int index) -> engine::Object* {
                      return self ? self->Scroll_ItemChange_Enemy(view, index) : view;
                    }, "StageInfo");
    CentreShortRow(*NoramlEnemyScroll);
  }
  if (RewardScroll != nullptr) {
    BindListEntries(*RewardScroll, RewardTemplate, static_cast<int>(_rewards.size()),
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int index) -> engine::Object* {
                      return self ? self->Scroll_ItemChange_Reward(view, index) : view;
                    }, "StageInfo");
  }
  // The number of text rows is fixed by ClearRows. With 5 rows and 3 records, rows 3 and 4 are
  // hidden; with more records than rows, the surplus is not shown.
  for (std::size_t i = 0; i < ClearRows.size(); ++i) {
    if (ClearRows[i] == nullptr) continue;
    const bool used = i < _clearList.size();
    ClearRows[i]->GetObject()->SetActive(used);
    if (used) ClearRows[i]->text = fmt::format("{}  {}", _clearList[i].NickName, _clearList[i].Power);
  }
  // Each opening starts on the enemy tab with the description closed, whatever state the last use
  // left behind.
  OnClick_EnemyInfo();
  if (EnemyDesc != nullptr) EnemyDesc->SetActive(false);
  if (CancelBG != nullptr) CancelBG->SetActive(false);
  // The callback and arguments are moved away here, so anything that reads aobjValue has to come
  // before this call.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// The boss and no-boss objects are switched before the index is checked, so an out-of-range index
// still updates them but leaves the icon as it was.
void Msg_Lobby_Battle_StageInfo::SetBossUI(int index) {
  const bool any = !_eliteEnemyList.empty();
  if (ExistBossObj != nullptr) ExistBossObj->SetActive(any);
  if (NoBossObj != nullptr) NoBossObj->SetActive(!any);
  if (!any || index < 0 || static_cast<std::size_t>(index) >= _eliteEnemyList.size()) return;
  const TEnemyInfoData* e = _eliteEnemyList[static_cast<std::size_t>(index)];
  const engine::Ref<Msg_Lobby_Battle_StageInfo> self(this);
  if (BossIcon != nullptr) {
    BossIcon->SetData(
        e,
        [self](const TEnemyInfoData* en, engine::Object* element) {
          if (self) self->EnemyClickCB(en, element);
        },
        EnemyNameColor(e->Grade));
  }
}

void Msg_Lobby_Battle_StageInfo::OnClick_EliteListArrow(int direction) {
  if (_eliteEnemyList.empty()) return;
  const int count = static_cast<int>(_eliteEnemyList.size());
  // Stepping past either end lands on the opposite end: with 3 elites, 2 + 1 gives 3 and becomes
  // 0, and 0 - 1 gives -1 and becomes 2.
  _currentEliteIdx += direction;
  if (_currentEliteIdx < 0) _currentEliteIdx = count - 1;
  else if (_currentEliteIdx >= count) _currentEliteIdx = 0;
  SetBossUI(_currentEliteIdx);
}

engine::Object* Msg_Lobby_Battle_StageInfo::Scroll_ItemChange_Enemy(engine::Object* view, int index) {
  if (view == nullptr) return view;
  const bool used = index >= 0 && static_cast<std::size_t>(index) < _noramlEnemyList.size();
  // The active state is written in both cases, so a view hidden for an unused index reappears once
  // it is given a valid one.
  view->SetActive(used);
  if (!used) return view;
  if (auto* item = view->GetComponent<Item_Battle_EnemyIcon>()) {
    const engine::Ref<Msg_Lobby_Battle_StageInfo> self(this);
    item->SetData(
        _noramlEnemyList[static_cast<std::size_t>(index)],
        [self](const TEnemyInfoData* e, engine::Object* element) {
          if (self) self->EnemyClickCB(e, element);
        },
        EnemyNameColor(EEnemyGrade::Normal));
  }
  return view;
}

engine::Object* Msg_Lobby_Battle_StageInfo::Scroll_ItemChange_Reward(engine::Object* view, int index) {
  if (view == nullptr) return view;
  const bool used = index >= 0 && static_cast<std::size_t>(index) < _rewards.size();
  view->SetActive(used);
  if (!used) return view;
  if (auto* item = view->GetComponent<Item_Battle_RewardIcon>()) {
    const engine::Ref<Msg_Lobby_Battle_StageInfo> self(this);
    // Clicks hand the reward itself to ItemClickCB, so the handler does not depend on the row's
    // index.
    item->SetData(_rewards[static_cast<std::size_t>(index)], [self](const RewardInfo& r) {
      if (self) self->ItemClickCB(r);
    });
  }
  return view;
}

void Msg_Lobby_Battle_StageInfo::EnemyClickCB(const TEnemyInfoData* enemy, engine::Object* element) {
  if (enemy == nullptr) return;
  if (EnemyDesc != nullptr) {
    EnemyDesc->SetActive(true);
    if (element != nullptr) {
      engine::Vec3 p = element->Position();
      // The panel is placed relative to the clicked element: at y 200 with the default offset of
      // 60 it goes to y 260. Without an element it opens where it last stood.
      p.y += _descYOffset;
      EnemyDesc->SetPosition(p);
    }
  }
  if (const ToolData* td = TDATA()) {
    if (EnemyTitle != nullptr) EnemyTitle->SetText("<color=#" + EnemyNameColor(enemy->Grade) + ">" + enemy->GetName(*td) + "</color>");
    if (DescText != nullptr) DescText->SetText(enemy->GetDesc(*td));
  }
  if (CancelBG != nullptr) CancelBG->SetActive(true);
}

void Msg_Lobby_Battle_StageInfo::OnClick_CancelCB() {
  if (CancelBG != nullptr) CancelBG->SetActive(false);
  if (EnemyDesc != nullptr) EnemyDesc->SetActive(false);
}

void Msg_Lobby_Battle_StageInfo::ItemClickCB(const RewardInfo& reward) {
  // The item detail box comes with the detail boxes; until then the touch is only logged.
  engine::Log::Info("[StageInfo] detail of reward {} is not built yet", reward.Idx);
}

void Msg_Lobby_Battle_StageInfo::OnClick_EnemyInfo() {
  if (EnemyInfo != nullptr) EnemyInfo->SetActive(true);
  if (EnemyInfoBtn != nullptr) EnemyInfoBtn->SetDisable(false);
  if (ClearList != nullptr) ClearList->SetActive(false);
  if (ClearListBtn != nullptr) ClearListBtn->SetDisable(true);
}

void Msg_Lobby_Battle_StageInfo::OnClick_ClearList() {
  // Dungeon stages return before any tab object is touched, so the tab showing at the time stays
  // as it is behind the notice.
  if (_isDungeon) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgNoClearList);
    return;
  }
  if (EnemyInfo != nullptr) EnemyInfo->SetActive(false);
  if (EnemyInfoBtn != nullptr) EnemyInfoBtn->SetDisable(true);
  if (ClearList != nullptr) ClearList->SetActive(true);
  if (ClearListBtn != nullptr) ClearListBtn->SetDisable(false);
  // The description belongs to an enemy of the tab just hidden, so it is closed along with its
  // background.
  OnClick_CancelCB();
}
