#pragma once
// The scene managers of the logo, the title and the lobby. Each registers itself with the top manager when its scene starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/routine.h"
#include "tables/table_enums_shop.h"
#include "user/records/s_event_base.h"
#include "ui/lobby/main_play.h"

class TShopInfoData;
namespace engine {
class Settings;
}

/// Logo scene: shows the logo screen, then goes to the title whatever it reports.
class LogoMng : public ObjMng {
  BUNKER_COMPONENT(LogoMng)
public:
  static void DescribeFields(auto&) {}
  /// The back key is used up and does nothing on the logo.
  bool OnBack() override { return true; }

protected:
  void Start() override;
};

/// Title scene: shows the title screen; the back key never raises the exit prompt here.
class TitleMng : public ObjMng {
  BUNKER_COMPONENT(TitleMng)
public:
  static void DescribeFields(auto&) {}
  /// Always used up.
  bool OnBack() override { return true; }

protected:
  void Start() override;
};

/// Lobby scene: opens the lobby's main screen, then runs the lobby entry chain, a fixed sequence
/// of server calls, tutorial gates and popups, each awaited before the next is considered. The
/// back key does nothing while a tutorial plays.
class PlayMng : public ObjMng {
  BUNKER_COMPONENT(PlayMng)
public:
  /// Why the clear package of this entry was chosen.
  enum class ClearPackageRecommendType : int32_t { None = -1, NewOpen = 0, HighStage = 1, Lose = 2 };
  /// Seconds the chain waits at most for time-deal requests in flight.
  static constexpr float TIMEDEAL_WAIT_MAX = 5.0f;

  static void DescribeFields(auto&) {}

  /// The data the lobby's main screen opens with: from the title, the normal stage due next;
  /// from a battle, the stage just played without the opening animation.
  std::shared_ptr<MAIN_Play::StartData> GetStartData() const;
  /// True when the lobby is entered back from a horde-dungeon battle.
  bool IsBackFromDungeon() const;
  /// True (used up) while a tutorial plays.
  bool OnBack() override;
  /// The main lobby screen the chain opened, or none.
  MAIN_Play* GetMainUI() const { return MainUI; }
  /// The steps of the entry chain run so far, by name, in order (what the lobby did on entry).
  const std::vector<std::string>& StepLog() const { return m_Steps; }
  /// True once the chain has ended (early or after its last step).
  bool IsChainEnded() const { return m_ChainEnded; }

  // --- Entry popups: loading events, first purchase, time deals (play_mng_entry.cpp) ----------
  /// A group of loading events can show: a step-package group while one of its packages is
  /// active with a step left, any other group while one of its events is active.
  static bool IsActive_Event(const std::vector<const SEvent_Base*>& list);
  /// "{user}_EventOpenTime_{hud key}" of the group's first event.
  std::string GetAutoOpenEventKey(const std::vector<const SEvent_Base*>& list) const;
  /// Lucky draws open on every entry; other groups once per server day.
  bool CanAutoOpenEvent(const std::vector<const SEvent_Base*>& list) const;
  /// Stores the server time of this opening under the group's key.
  void RecordAutoOpenEvent(const std::vector<const SEvent_Base*>& list);
  /// "{user}_FirstPayAutoOpenTime".
  std::string GetFirstPayKey() const;
  /// A group has a deal with its window running.
  bool IsTimeDealGroupOpen(EShopCondGroup group) const;
  /// The event kinds the loading events of this entry opened.
  const std::vector<EventType>& GetOpenedLoadingEvents() const { return m_OpenedEvents; }

  // --- Clear guide, clear-package offer (play_mng_entry.cpp) ---------------------------------
  /// "{user}_GUIDE_TIME".
  std::string GuideTimeKey() const;
  int64_t GetGuideShowTime() const;
  void SaveGuideShowTime(int64_t time);
  /// The guide was shown earlier on the current server day.
  bool IsGuideShowToday() const;
  /// Two qualifying defeats on one normal stage, no tutorial, not shown today.
  bool WillShowClearGuide() const;
  /// The clear package to offer for a reason: the one needing the highest stage among those the
  /// player reached, can buy and (except for Lose) was not offered for that reason before.
  const TShopInfoData* GetClearPackageTarget(ClearPackageRecommendType type) const;
  /// Chooses this entry's clear-package offer and answers its reason (None: nothing offered).
  ClearPackageRecommendType SetClearPackageData(bool firstLobby, bool isFirstPopup);
  /// "{user}_ClearPkg_{reason}{shop index}".
  std::string GetClearPackageShowKey(int32_t shopIdx, ClearPackageRecommendType type) const;
  int32_t GetClearPackageShowCount(int32_t shopIdx, ClearPackageRecommendType type) const;
  void RecordClearPackageShown(int32_t shopIdx, ClearPackageRecommendType type);
  /// The package chosen for this entry's offer, or none.
  const TShopInfoData* GetClearPackageData() const { return clearPkgData; }

  ClearPackageRecommendType ClearPkg_CurType = ClearPackageRecommendType::None;
  bool m_TimeDealLimitShown = false;
  bool m_TimeDealRefineOnly = false;

protected:
  void Start() override;

private:
  engine::Routine StartUp();
  void Step(std::string name) { m_Steps.push_back(std::move(name)); }

  // The entry's step routines, each run to its end by the chain.
  engine::Routine OpenLoadingEvents();
  engine::Routine CheckDungeonAutoReward();
  engine::Routine OpenFirstPayPopup();
  engine::Routine OpenTimeDealPopups(bool firstLobby, bool isFirstPopup, ClearPackageRecommendType clearType);
  engine::Routine OpenTimeDealDeferPopup(ClearPackageRecommendType clearType);
  engine::Routine OpenTimeDealLimitPopup();
  engine::Routine OpenTimeDealPopup(EContentType content);
  engine::Routine OpenClearPackagePopup();
  engine::Routine CheckClearGuide();
  /// A close callback that ends the current wait; the wait begins with the call.
  std::function<void(int, PopupBase*)> EndWait();
  /// The time-deal decision lines: to the player's deal log and the debug log.
  void DealLog(const std::string& text) const;
  engine::Settings* Store() const;
  /// Stores a text setting and writes the settings at once; `what` names it in the warning.
  void StoreText(const std::string& key, const std::string& value, std::string_view what);

  MAIN_Play* MainUI = nullptr;
  std::vector<std::string> m_Steps;
  std::vector<EventType> m_OpenedEvents;
  const TShopInfoData* clearPkgData = nullptr;
  bool m_LvUpDone = false;
  bool m_ChainEnded = false;
  bool m_Waiting = false;
  bool m_FirstPayShown = false;
  EventType m_EventEnd = EventType::None;
};
