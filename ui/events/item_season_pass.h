#pragma once
// The season pass panel: a pass's description, level, progress to the next step, time left, the
// pass buy buttons and its ladder of steps. Each step row shows its number or count, its progress
// marks and one reward strip for the normal reward and one per pass. A touch on a reward takes it
// when it can be taken and otherwise shows its details; the panel never keeps claim state of its
// own, every refresh reads the event again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "user/util/enum_names.h"
#include "ui/battle/battle_items.h"

class SEvent_Base;
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "ui/items/item_price.h"

class Event_SeasonPass;

/// The rewards of one step for one slot (normal or a pass).
class Item_SeasonPass_RewardList : public ObjMng {
  BUNKER_COMPONENT(Item_SeasonPass_RewardList)
public:
  std::vector<Item_Info_Pass*> Items;

  static void DescribeFields(auto& f) { f.Field("Items", &Item_SeasonPass_RewardList::Items); }

  /// (step number, reward index 1 normal / 2 + n pass n, position of the reward).
  using RewardCB = std::function<void(int, int, int)>;
  void SetCBData(int idx, int rewIdx, RewardCB cb);
  void SetData(std::vector<RewardInfo> rewards, bool select, bool lock, bool complete);
  void SetUI(bool select, bool lock, bool complete);
  const std::vector<RewardInfo>& GetInfos() const { return Infos; }

private:
  std::vector<RewardInfo> Infos;
  int idx = 0;
  int rewIdx = 0;
  RewardCB rewCB;
};

/// One step of the ladder.
class Item_SeasonPass_StepList : public ObjMng {
  BUNKER_COMPONENT(Item_SeasonPass_StepList)
public:
  enum class StepType : int32_t { Step = 0, Cnt = 1 };

  Item_SeasonPass_RewardList* NormalReward = nullptr;
  std::vector<Item_SeasonPass_RewardList*> PassRewards;
  engine::ui::Text* LV = nullptr;
  engine::Object* TopGaugeActive = nullptr;
  engine::Object* TopGauge = nullptr;
  engine::Object* BottomGaugeActive = nullptr;
  engine::Object* BottomGauge = nullptr;
  engine::Object* Lock = nullptr;
  StepType MyType = StepType::Step;

  static void DescribeFields(auto& f) {
    f.Field("NormalReward", &Item_SeasonPass_StepList::NormalReward);
    f.Field("PassRewards", &Item_SeasonPass_StepList::PassRewards);
    f.Field("LV", &Item_SeasonPass_StepList::LV);
    f.Field("TopGaugeActive", &Item_SeasonPass_StepList::TopGaugeActive);
    f.Field("TopGauge", &Item_SeasonPass_StepList::TopGauge);
    f.Field("BottomGaugeActive", &Item_SeasonPass_StepList::BottomGaugeActive);
    f.Field("BottomGauge", &Item_SeasonPass_StepList::BottomGauge);
    f.Field("Lock", &Item_SeasonPass_StepList::Lock);
    f.Field("MyType", &Item_SeasonPass_StepList::MyType);
  }

  /// Step `pos` of `evt`'s ladder.
  void SetData(const Event_SeasonPass& evt, std::size_t pos, Item_SeasonPass_RewardList::RewardCB cb);
  void SetUI();
  void OnClick_Receive(int idx, int rewIdx, int position);

private:
  void SetRewardUI(int state);
  const Event_SeasonPass* evtData = nullptr;
  std::size_t passPos = 0;
  Item_SeasonPass_RewardList::RewardCB rewCB;
};

template <>
struct EnumNames<Item_SeasonPass_StepList::StepType> {
  static constexpr EnumEntry<Item_SeasonPass_StepList::StepType> entries[] = {
      {Item_SeasonPass_StepList::StepType::Step, "Step"}, {Item_SeasonPass_StepList::StepType::Cnt, "Cnt"}};
};

/// One pass: its texts, gauge, buttons and ladder.
class Item_SeasonPass_Group_Base : public ObjMng {
  BUNKER_COMPONENT(Item_SeasonPass_Group_Base)
public:
  /// One pass buy button.
  std::vector<engine::ui::Text*> ShopPassName;
  std::vector<Item_Price*> ShopPassPrice;
  std::vector<Item_Content*> ShopPassBtn;
  /// The step row template and the parent of the rows.
  std::string ListPrefab;
  engine::Object* ListLoadPanel = nullptr;
  engine::ui::Text* LV = nullptr;
  engine::ui::Text* Timer = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* NextCnt = nullptr;
  Gauge_Sprite* Gauge = nullptr;
  /// The gauge counts within the current step rather than from the start.
  bool GaugeStepText = false;
  engine::ui::ScrollRect* Scroll = nullptr;
  Item_Content* NormalBtn = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("ShopPassName", &Item_SeasonPass_Group_Base::ShopPassName);
    f.Field("ShopPassPrice", &Item_SeasonPass_Group_Base::ShopPassPrice);
    f.Field("ShopPassBtn", &Item_SeasonPass_Group_Base::ShopPassBtn);
    f.Field("ListPrefab", &Item_SeasonPass_Group_Base::ListPrefab);
    f.Field("ListLoadPanel", &Item_SeasonPass_Group_Base::ListLoadPanel);
    f.Field("LV", &Item_SeasonPass_Group_Base::LV);
    f.Field("Timer", &Item_SeasonPass_Group_Base::Timer);
    f.Field("Desc", &Item_SeasonPass_Group_Base::Desc);
    f.Field("NextCnt", &Item_SeasonPass_Group_Base::NextCnt);
    f.Field("Gauge", &Item_SeasonPass_Group_Base::Gauge);
    f.Field("GaugeStepText", &Item_SeasonPass_Group_Base::GaugeStepText);
    f.Field("Scroll", &Item_SeasonPass_Group_Base::Scroll);
    f.Field("NormalBtn", &Item_SeasonPass_Group_Base::NormalBtn);
    f.Method("OnClick_AllReceive", &Item_SeasonPass_Group_Base::OnClick_AllReceive);
  }

  /// Builds the ladder of `evt`; `stateChangedCB` is told after every claim and purchase.
  void SetData(Event_SeasonPass& evt, std::function<void()> stateChangedCB);
  void SetUI();
  void RefreashListUI();
  void OnClick_AllReceive();
  void OnClick_Receive(int idx, int rewIdx, int position);
  void OnClick_BuyPass(int index);

  /// The position of the level step: the last reached step (the first when none is).
  std::size_t GetSuccessPos() const;
  /// What the gauge shows: (fill, label).
  std::pair<float, std::string> GetGaugeData() const;
  /// "{d}d {h}h {m}m" or "{h}h {m}m {s}s" of a span in milliseconds (System texts 15 and 14).
  static std::string GetTimeString(int64_t ms);
  const std::vector<Item_SeasonPass_StepList*>& GetStepItems() const { return StepItems; }
  Event_SeasonPass* GetEvent() const { return EventData; }

protected:
  void Update() override;

private:
  void SetBtnUI();
  void ScrollToRewardStep();
  /// The claim and purchase callback: a refresh and the page told, while the panel lives.
  std::function<void(int)> AfterChange();
  Event_SeasonPass* EventData = nullptr;
  /// Keeps the event record the panel and its rows read alive until the panel is filled again: an
  /// event list answer replaces the player's records while the page is open.
  std::shared_ptr<SEvent_Base> m_Keep;
  std::function<void()> stateChangedCB;
  bool IsInitScroll = false;
  std::vector<Item_SeasonPass_StepList*> StepItems;
  std::string m_TimerText;
};
