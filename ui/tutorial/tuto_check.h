#pragma once
// The tutorial controller: keeps each guided tutorial's progress as the server reports it,
// starts an unfinished one at the fixed points of the game flow that ask for it, forwards the
// screens' next-step signals to the playing one and filters touches while it plays. The steps
// of each tutorial are IF_TutoProc objects installed with SetTuto; a kind with no steps
// installed never starts.
//
// One exists per game, owned by the top manager and reached as TUTO() through the locator.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/routine.h"

class UserInfo;

/// The guided tutorials (Story_01 and End have no steps).
enum class TutoKind : int32_t {
  None = 0,
  Start = 1,
  ClearReward = 2,
  EquipChip = 3,
  EquipItem = 4,
  Training = 5,
  Unit_Upgrade = 6,
  Story_01 = 10000,
  End = 10001,
};

/// Where the game asks whether a tutorial begins.
enum class TutoStartPos : int32_t {
  NONE = 0,
  LoadingEnd = 1,
  Befor_PlayMng = 2,
  After_PlayUI = 3,
  TutoEnd = 4,
  RemoveUI = 5,
  End = 6,
};

/// Which screen asks about a touch.
enum class TutoTouchCheckType : int32_t {
  MAIN_Stage = 0,
  MAIN_Play = 1,
  MsgBox = 2,
  Item_TopHud = 3,
  Item_MAIN_Play_Lobby_Battle = 4,
  Item_MAIN_Play_Lobby_Deck = 5,
  Item_MAIN_Play_Lobby_Unit = 6,
  Lobby_Battle_ClearReward = 7,
  Item_Stage_RewardList = 8,
  Result_RewardList = 9,
  Lobby_Deck_ChipEquip = 10,
  Lobby_Deck_GearEquip = 11,
  Lobby_Deck_Training = 12,
  Item_Lobby_Deck_Training_Upgrade = 13,
  Lobby_Unit = 14,
  Item_Lobby_Unit_Upgrade = 15,
  End = 16,
};

/// Arguments of a touch check or a step: integers boxed as int, records by pointer.
using TutoArgs = std::vector<std::any>;

/// The steps of one tutorial.
class IF_TutoProc {
public:
  virtual ~IF_TutoProc() = default;
  /// The current step number.
  virtual int GetState() const = 0;
  /// Whether the tutorial may start at `pos` (screen: a PopupName number, or -1).
  virtual bool Check(TutoStartPos pos, int screen, const TutoArgs& args) = 0;
  /// Prepares to run from step 0; `end` is called by the last step.
  virtual void Play(std::function<void()> end) = 0;
  /// Performs the next step.
  virtual void Next(const TutoArgs& args) = 0;
  /// True when the touch is to be swallowed.
  virtual bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) = 0;
};

class TutoCheck : public ClassMng {
public:
  /// Sends a tutorial's end (kind, end value) and calls the callback when the server answered.
  using EndSender = std::function<void(TutoKind, int32_t, std::function<void()>)>;

  explicit TutoCheck(UserInfo* user = nullptr);
  ~TutoCheck() override;
  TutoCheck(const TutoCheck&) = delete;
  TutoCheck& operator=(const TutoCheck&) = delete;

  /// Forgets the playing tutorial and all progress.
  void Init();
  /// Forgets the playing tutorial and closes the tutorial overlay.
  void initData();
  /// The server's progress answer: (kind, value) pairs; the first pair of a kind wins.
  void READ_RES_DATA(const std::vector<std::pair<int32_t, int32_t>>& rows);
  /// The client never sends its progress this way.
  void SetDATA(const std::vector<std::pair<int32_t, int32_t>>& rows) { (void)rows; }

  /// Whether max(step, 0) is below the stored progress; step -1 asks whether it is finished.
  bool IsEndTuto(TutoKind kind, int step);
  /// A tutorial plays.
  bool IsTutoPlay() const { return m_NowTuto != TutoKind::None; }
  /// The playing tutorial is `kind` and stands at `step` (step 0: at any step).
  bool IsTuto(TutoKind kind, int step);
  /// The playing tutorial's kind (None when none plays).
  TutoKind GetNowTuto() const { return m_NowTuto; }
  /// Tries to start `kind` (None: every unfinished one in order) at `pos`; true when one
  /// started, and the caller then calls Next once.
  bool TutoStart(TutoKind kind, TutoStartPos pos, int screen = -1);
  /// Performs the playing tutorial's next step; touches are swallowed until the frame ends.
  void Next(TutoArgs args = {});
  /// The end callback every tutorial gets: sends the end, then SetEnd.
  void TutoEnd();
  /// Sends the end of the playing tutorial with its end value; `cb` when the answer came.
  void TutoEndCall(std::function<void()> cb);
  /// Stores the playing tutorial as finished and returns to idle.
  void SetEnd();
  /// True when a touch of `type` must do nothing.
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args = {});

  // --- set-up ---------------------------------------------------------------------------------
  /// Installs the steps of `kind` (null removes them).
  void SetTuto(TutoKind kind, std::unique_ptr<IF_TutoProc> proc);
  /// The end request (default: none, answered at once: the progress becomes finished locally).
  void SetEndSender(EndSender sender) { m_EndSender = std::move(sender); }
  /// End value of a kind (the number of its last step); 0 for a kind without one.
  int32_t GetEndValue(TutoKind kind) const;
  /// Stored progress of a kind (0 when unfinished or never reported).
  int32_t GetTutoState(TutoKind kind) const;
  /// The click delay of the last Next still runs.
  bool IsTouchDelay() const { return m_TouchDelay != 0; }
  /// False while Next runs and before the first Next.
  bool GetIsSet() const { return IsSet; }

private:
  void Start_ClickDelay();
  static engine::Routine ClickDelay(TutoCheck* self, std::shared_ptr<bool> alive);

  UserInfo* m_User = nullptr;
  std::map<TutoKind, int32_t> m_TutoState;
  std::map<TutoKind, std::unique_ptr<IF_TutoProc>> m_Tuto;
  IF_TutoProc* m_PlayTuto = nullptr;
  TutoKind m_NowTuto = TutoKind::None;
  std::map<TutoKind, int32_t> m_TutoEndValue;
  bool IsSet = false;
  int m_NextDepth = 0;
  int m_TouchDelay = 0;  // click delays running; the first to end clears it
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
  EndSender m_EndSender;
};

/// Name tables for printing.
std::string_view ToString(TutoKind kind);
