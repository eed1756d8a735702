/*
 * Fills the entries of the battle popups' lists from table records and passes touches back to the
 * popup. SetData replaces the stored record and callback before touching widgets, so a reused view
 * reports its present row, and OnClick later hands that record to the callback. Widgets that are
 * not bound are skipped.
 */
#include "ui/battle/battle_list_items.h"

#include "tables/card_tables.h"
#include "tables/enemy_tables.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/battle/battle_screen_host.h"

void Item_Battle_EnemyIcon::SetData(const TEnemyInfoData* enemy,
                                    std::function<void(const TEnemyInfoData*, engine::Object*)> cb,
                                    const std::string& colour) {
  m_Enemy = enemy;
  m_CB = std::move(cb);
  // With a null enemy the old picture and name stay on screen, but a touch does nothing because
  // m_Enemy is null.
  if (enemy == nullptr) return;
  if (Icon != nullptr) Icon->SetSprite(enemy->GetImgPath());
  const ToolData* td = TDATA();
  if (Name != nullptr && td != nullptr) Name->SetText("<color=#" + colour + ">" + enemy->GetName(*td) + "</color>");
}

void Item_Battle_EnemyIcon::OnClick() {
  if (m_CB && m_Enemy != nullptr) m_CB(m_Enemy, GetObject());
}

std::string RewardName(const RewardInfo& reward) {
  const ToolData* td = ManagerLocator::TDATA();
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  return item != nullptr ? item->GetName(*td) : std::string();
}

void Item_Battle_RewardIcon::SetData(const RewardInfo& reward, std::function<void(const RewardInfo&)> cb) {
  m_Reward = reward;
  m_CB = std::move(cb);
  const ToolData* td = TDATA();
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  // An unknown item leaves the previous sprite in place, while the name is still overwritten, with
  // an empty string.
  if (Icon != nullptr && item != nullptr) Icon->SetSprite(item->Icon);
  if (Name != nullptr) Name->SetText(RewardName(reward));
  if (Count != nullptr) Count->SetText("x" + std::to_string(reward.Cnt));
}

void Item_Battle_RewardIcon::OnClick() {
  if (m_CB) m_CB(m_Reward);
}

void Item_Battle_CardList::SetData(const TCardInfoData* card, std::function<void(const TCardInfoData*)> cb) {
  m_Card = card;
  m_CB = std::move(cb);
  // Same rule as for enemies: a null card keeps the old look and silences OnClick.
  if (card == nullptr) return;
  const ToolData* td = TDATA();
  if (Icon != nullptr) Icon->SetSprite(card->Icon);
  if (Name != nullptr && td != nullptr) Name->SetText(card->GetName(*td));
  if (Rank != nullptr) Rank->SetText(std::to_string(card->Rank));
}

void Item_Battle_CardList::OnClick() {
  if (m_CB && m_Card != nullptr) m_CB(m_Card);
}
