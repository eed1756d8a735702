#pragma once
// List entries of the battle popups (views of their recycling lists): an enemy icon, a reward
// icon and a received-card entry.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/reward_info.h"
#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class TEnemyInfoData;
class TCardInfoData;

/// An enemy's picture and name; a touch reports the enemy and the entry.
class Item_Battle_EnemyIcon : public ObjMng {
  BUNKER_COMPONENT(Item_Battle_EnemyIcon)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Name = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Battle_EnemyIcon::Icon);
    f.Field("Name", &Item_Battle_EnemyIcon::Name);
    f.Method("OnClick", &Item_Battle_EnemyIcon::OnClick);
  }
  /// The name is drawn in the colour given as six hex digits.
  void SetData(const TEnemyInfoData* enemy, std::function<void(const TEnemyInfoData*, engine::Object*)> cb,
               const std::string& colour);
  void OnClick();
  const TEnemyInfoData* GetEnemy() const { return m_Enemy; }

private:
  const TEnemyInfoData* m_Enemy = nullptr;
  std::function<void(const TEnemyInfoData*, engine::Object*)> m_CB;
};

/// A reward's icon and count; a touch reports the reward.
class Item_Battle_RewardIcon : public ObjMng {
  BUNKER_COMPONENT(Item_Battle_RewardIcon)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Count = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Battle_RewardIcon::Icon);
    f.Field("Name", &Item_Battle_RewardIcon::Name);
    f.Field("Count", &Item_Battle_RewardIcon::Count);
    f.Method("OnClick", &Item_Battle_RewardIcon::OnClick);
  }
  void SetData(const RewardInfo& reward, std::function<void(const RewardInfo&)> cb);
  void OnClick();
  const RewardInfo& GetReward() const { return m_Reward; }

private:
  RewardInfo m_Reward;
  std::function<void(const RewardInfo&)> m_CB;
};

/// A received card in the picked-card overview; a touch reports the card.
class Item_Battle_CardList : public ObjMng {
  BUNKER_COMPONENT(Item_Battle_CardList)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Rank = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Battle_CardList::Icon);
    f.Field("Name", &Item_Battle_CardList::Name);
    f.Field("Rank", &Item_Battle_CardList::Rank);
    f.Method("OnClick", &Item_Battle_CardList::OnClick);
  }
  void SetData(const TCardInfoData* card, std::function<void(const TCardInfoData*)> cb);
  void OnClick();
  const TCardInfoData* GetCard() const { return m_Card; }

private:
  const TCardInfoData* m_Card = nullptr;
  std::function<void(const TCardInfoData*)> m_CB;
};

/// Item name shown for a reward (the item table's name, empty when unknown).
std::string RewardName(const RewardInfo& reward);
