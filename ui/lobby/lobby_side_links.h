#pragma once
// What the battle page's side buttons ask of contents that other parts of the lobby keep: the
// events the player runs (their icons, the guide mission), the time deals and their screens, and
// the lists loaded before the mission and ranking pages open. The page holds one; the game's
// answers them from the player's records and the server link (tests put in their own). None of
// them claims a success it did not have.
#include <functional>
#include <memory>
#include <vector>

#include "core/managers/ui_mng.h"
#include "tables/table_enums_content.h"
#include "user/records/s_event_base.h"

class UEventView;
class UMissionView;

class ILobbySideLinks {
public:
  virtual ~ILobbySideLinks() = default;
  /// The running events of a kind.
  virtual std::vector<const UEventView*> GetPlayEvent(EventType type) const = 0;
  /// The running events with an icon at `pos`.
  virtual std::vector<const UEventView*> GetPlayEvent(EventHudPos pos) const = 0;
  /// The current mission of a running guide-mission event (the first of its missions not complete
  /// or with a reward waiting), or nothing.
  virtual const UMissionView* GetGuideMission(const UEventView& event) const = 0;
  /// Claims the reward of one mission; `done` gets the result. False when nothing was sent.
  virtual bool ReceiveMissionReward(const UMissionView& mission, std::function<void(int)> done) = 0;
  /// Opens the screen of the events of an icon; `end` gets (event type, result) when it closes.
  /// False when nothing opened.
  virtual bool OnOpenEventAction(EventHudPos pos, const std::vector<const UEventView*>& events,
                                 std::function<void(EventType, int)> end) = 0;
  /// Retires ended deals and rolls the equipment deal's cycle.
  virtual void CheckTimeDeals() = 0;
  /// The time-deal button of `content` (LimitPackage, EquipPackage, CashPackage) is lit.
  virtual bool IsTimeDealBtnActive(EContentType content) const = 0;
  /// Opens the deal screen of a lit button; nothing (and `end` never runs) when none opens.
  virtual PopupBase* OpenTimeDealPopup(EContentType content, PopupEndCB end) = 0;
  /// Loads the daily missions; `done` gets the result (false: nothing was sent).
  virtual bool Load_MissionList(std::function<void(int)> done) = 0;
  /// Loads the ranking of a mode; `done` gets the result (false: nothing was sent).
  virtual bool Load_RankList(EContentType content, std::function<void(int)> done) = 0;
};

/// The answers of the game as it stands.
class LobbySideLinks : public ILobbySideLinks {
public:
  std::vector<const UEventView*> GetPlayEvent(EventType type) const override;
  std::vector<const UEventView*> GetPlayEvent(EventHudPos pos) const override;
  const UMissionView* GetGuideMission(const UEventView& event) const override;
  bool ReceiveMissionReward(const UMissionView& mission, std::function<void(int)> done) override;
  bool OnOpenEventAction(EventHudPos pos, const std::vector<const UEventView*>& events,
                         std::function<void(EventType, int)> end) override;
  void CheckTimeDeals() override;
  bool IsTimeDealBtnActive(EContentType content) const override;
  PopupBase* OpenTimeDealPopup(EContentType content, PopupEndCB end) override;
  bool Load_MissionList(std::function<void(int)> done) override;
  bool Load_RankList(EContentType content, std::function<void(int)> done) override;
};
