#pragma once
// The lucky-draw board: the event's prize slots (the prize list repeating around the board), one
// draw button per draw offer with its stepped price, the draw-count gauge, the ceiling counter
// and the pick panel of the guaranteed prize. A draw press checks the event, sends the draw, lets
// the board's kind play its animation and opens the result. While a draw plays the slots keep
// their prizes and every press is ignored; a board hidden mid-draw owes its result and shows it
// when it is shown again. The board names its event by identity: an event-list answer replaces
// the player's event records while the page is open.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/managers/obj_mng.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "ui/shop/item_shop_menu.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"

class Event_LuckyDraw;
class PopupBase;
class UMission;

class Item_LuckyDraw_Base : public ObjMng {
  BUNKER_COMPONENT(Item_LuckyDraw_Base)
public:
  enum class ELuckyDrawResultAni : int32_t { Normal = 0, Skip = 1 };

  std::vector<Item_Info_Item*> Slots;
  Item_Shop_Skip* Skip = nullptr;
  /// The draw buttons and their prices, in the order of the event's draw offers.
  std::vector<Item_Content*> GachaBtns;
  std::vector<Item_Price*> GachaPrices;
  /// The gauge: shown with gauge missions; the draw count, the fill and the last milestone.
  engine::Object* MileageActive = nullptr;
  engine::ui::Text* SpinCount = nullptr;
  engine::ui::Image* MileageFill = nullptr;
  /// Where the milestone slots go, one per gauge mission, from MileageTemplate.
  engine::Object* MileagePanel = nullptr;
  std::string MileageTemplate = "Item/LuckyDraw/Item_LuckyDraw_GaugeSlot";
  float MileageSlotWidth = 120.f;
  float MileageSpacing = 10.f;
  /// The pick panel (each part may be absent).
  engine::Object* PickPlus = nullptr;
  engine::ui::Image* PickIcon = nullptr;
  engine::ui::Text* PickName = nullptr;
  engine::Object* PickReady = nullptr;
  engine::Object* PickHint = nullptr;
  engine::ui::Text* CeilText = nullptr;
  engine::Object* CeilReady = nullptr;
  bool IsPlayOnce = true;
  ELuckyDrawResultAni resultAni = ELuckyDrawResultAni::Normal;
  bool isGroudByIndex = false;
  float pickCycleTime = 3.f;
  float pickSwapTime = 0.2f;

  static void DescribeFields(auto& f) {
    f.Field("Slots", &Item_LuckyDraw_Base::Slots);
    f.Field("Skip", &Item_LuckyDraw_Base::Skip);
    f.Field("GachaBtns", &Item_LuckyDraw_Base::GachaBtns);
    f.Field("GachaPrices", &Item_LuckyDraw_Base::GachaPrices);
    f.Field("MileageActive", &Item_LuckyDraw_Base::MileageActive);
    f.Field("SpinCount", &Item_LuckyDraw_Base::SpinCount);
    f.Field("MileageFill", &Item_LuckyDraw_Base::MileageFill);
    f.Field("MileagePanel", &Item_LuckyDraw_Base::MileagePanel);
    f.Field("MileageTemplate", &Item_LuckyDraw_Base::MileageTemplate);
    f.Field("MileageSlotWidth", &Item_LuckyDraw_Base::MileageSlotWidth);
    f.Field("MileageSpacing", &Item_LuckyDraw_Base::MileageSpacing);
    f.Field("PickPlus", &Item_LuckyDraw_Base::PickPlus);
    f.Field("PickIcon", &Item_LuckyDraw_Base::PickIcon);
    f.Field("PickName", &Item_LuckyDraw_Base::PickName);
    f.Field("PickReady", &Item_LuckyDraw_Base::PickReady);
    f.Field("PickHint", &Item_LuckyDraw_Base::PickHint);
    f.Field("CeilText", &Item_LuckyDraw_Base::CeilText);
    f.Field("CeilReady", &Item_LuckyDraw_Base::CeilReady);
    f.Field("IsPlayOnce", &Item_LuckyDraw_Base::IsPlayOnce);
    f.Field("isGroudByIndex", &Item_LuckyDraw_Base::isGroudByIndex);
    f.Field("pickCycleTime", &Item_LuckyDraw_Base::pickCycleTime);
    f.Field("pickSwapTime", &Item_LuckyDraw_Base::pickSwapTime);
    f.Method("OnClick_Gacha", &Item_LuckyDraw_Base::OnClick_Gacha);
    f.Method("OnClick_Pick", &Item_LuckyDraw_Base::OnClick_Pick);
    f.Method("OnClick_Record", &Item_LuckyDraw_Base::OnClick_Record);
    f.Method("OnClick_Prob", &Item_LuckyDraw_Base::OnClick_Prob);
  }

  /// Binds the board to the event (by identity), the owning page and its refresh callback.
  virtual void SetData(const Event_LuckyDraw& evt, PopupBase* page, std::function<void()> cb);
  void SetPopupBlock(engine::Object* block) { popupBlock = block; }
  /// The bound event as the player holds it now, or none.
  Event_LuckyDraw* GetEvent() const;
  bool IsPlaying() const { return isPlaying; }
  virtual void SetUI();
  void EndCB();
  /// A draw button press (the result popup's draw-again buttons too).
  void OnClick_Gacha(int index);
  void OnClick_Pick();
  /// The recent winners of the event's kind.
  void OnClick_Record();
  /// The drop rates of the event's prizes.
  void OnClick_Prob();
  void CheckResultCode(int32_t code, bool isAppCheck);
  virtual std::optional<RewardInfo> GetPickReward() const;
  virtual void SetPickUI();
  /// The stored "LuckyDrawSkip" setting is 1.
  bool IsSkipRequested() const;
  /// The landing slot of a won reward: one of the slots showing it, drawn at random; -1 without.
  int GetSlotPos(const RewardInfo& reward) const;
  std::vector<RewardInfo> GetPlayRewards(const std::vector<RewardInfo>& rewards) const;
  /// The reward each slot shows (after SetUI), in slot order; none for a hidden slot.
  const std::vector<std::optional<RewardInfo>>& GetSlotRewards() const { return m_SlotRewards; }
  const std::vector<RewardInfo>& GetPendingResult() const { return pendingResult; }
  int GetPlayCount() const { return playCount; }
  /// The gauge's fill as last drawn.
  float GetMileageFillAmount() const { return m_MileageFill; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The kind's animation of `rewards`; the base's ends at once.
  virtual engine::Routine Play(std::vector<RewardInfo> rewards);
  /// Ends a wait of `seconds` game seconds early when skipping is switched on.
  engine::Routine WaitOrSkip(float seconds);
  PopupBase* m_Popup = nullptr;
  bool isSkip = false;
  bool isPlaying = false;
  int playCount = 0;

private:
  void SetSlotData();
  void SetPickHint(int index);
  void SetCeilUI();
  void SetGachaBtnUI();
  void SetMileageUI();
  std::vector<UMission*> GetGachaMission() const;
  void GaugeClickCB(const UMission& mission);
  void OpenCeilPick();
  void ItemClick(const RewardInfo& reward);
  void RaiseSkip(bool raise);
  engine::Routine PlayGacha(std::vector<RewardInfo> rewards);
  engine::Routine PickCycle(std::vector<RewardInfo> candidates);
  void ShowResult(std::vector<RewardInfo> rewards);
  void ListenCoin();
  void StopListeningCoin();
  /// A refresh of the board and of the page after an answer.
  void Refresh();

  int64_t m_EUID = 0;
  std::function<void()> popupCB;
  engine::Object* popupBlock = nullptr;
  std::vector<RewardInfo> playingRewards;
  std::vector<RewardInfo> pendingResult;
  bool m_HasPlaying = false;
  engine::RoutineId pickRoutine = 0;
  engine::Object* skipParent = nullptr;
  int skipSibling = 0;
  int m_CoinKey = 0;
  int m_CoinListenId = 0;
  float m_MileageFill = 0.f;
  std::vector<std::optional<RewardInfo>> m_SlotRewards;
};
