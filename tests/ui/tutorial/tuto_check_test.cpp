// The tutorial controller: progress from the server, starting at the game's fixed points,
// forwarding next-step signals and filtering touches while a tutorial plays.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "core/managers/ui_mng.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/tutorial/tuto_check.h"

namespace {

// A tutorial that starts at one position, counts its steps and swallows every touch but one.
class CountingTuto : public IF_TutoProc {
public:
  // The tutorial ends once `lastStep` steps are counted, so a test that must not reach the end
  // passes a number far above its calls, such as 99.
  explicit CountingTuto(TutoStartPos startAt, int lastStep) : m_StartAt(startAt), m_Last(lastStep) {}
  int state = 0;
  int plays = 0;
  std::vector<TutoArgs> nextArgs;
  std::function<void()> end;
  std::function<void()> onNext;  // runs inside Next (a step closing a screen calls Next again)

  int GetState() const override { return state; }
  bool Check(TutoStartPos pos, int, const TutoArgs&) override { return pos == m_StartAt; }
  // Restarts the count at 0 and keeps the controller's end callback, which Next runs later. Until
  // the first Next the state therefore stays 0.
  void Play(std::function<void()> e) override {
    ++plays;
    state = 0;
    end = std::move(e);
  }
  void Next(const TutoArgs& args) override {
    nextArgs.push_back(args);
    ++state;
    if (onNext) {
      // The hook is moved out and cleared before it runs, because it may call the controller's
      // Next, which comes back into this method. Left in place, it would call itself again without
      // end.
      auto once = std::move(onNext);
      onNext = nullptr;
      once();
    }
    // Read after the hook, so steps counted by a nested Next are included here.
    if (state >= m_Last && end) end();
  }
  // Only the main-stage button 0 passes.
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override {
    // True means the touch is swallowed. The arguments are checked for emptiness first because the
    // next line reads element 0.
    if (type != TutoTouchCheckType::MAIN_Stage || args.empty()) return true;
    // The pointer form of any_cast gives null instead of throwing when the argument is not an int,
    // and such a touch is swallowed too.
    const auto* first = std::any_cast<int>(&args[0]);
    return first == nullptr || *first != 0;
  }

private:
  TutoStartPos m_StartAt;
  int m_Last;
};

TEST(TutoCheck, ProgressFromTheServerAndFinishedSteps) {
  TutoCheck tuto;
  EXPECT_FALSE(tuto.IsEndTuto(TutoKind::ClearReward, -1)) << "a kind never reported is unfinished";
  // Pairs of kind and stored value. Kind 2 comes twice, as 6 and then 1, to show which one is
  // kept.
  tuto.READ_RES_DATA({{2, 6}, {2, 1}, {10000, 3}, {5, 0}});
  EXPECT_EQ(tuto.GetTutoState(TutoKind::ClearReward), 6) << "the first value of a kind wins";
  EXPECT_TRUE(tuto.IsEndTuto(TutoKind::ClearReward, -1));
  // A step counts as finished only when the stored value is above it: 6 is past step 5 but not
  // past step 6. With -1 the question is about the whole tutorial.
  EXPECT_TRUE(tuto.IsEndTuto(TutoKind::ClearReward, 5));
  EXPECT_FALSE(tuto.IsEndTuto(TutoKind::ClearReward, 6));
  EXPECT_FALSE(tuto.IsEndTuto(TutoKind::Training, -1));
  EXPECT_EQ(tuto.GetTutoState(TutoKind::Story_01), 3) << "kinds without steps are kept";
  tuto.READ_RES_DATA({});
  EXPECT_FALSE(tuto.IsEndTuto(TutoKind::ClearReward, -1)) << "a new answer replaces the old progress";
}

TEST(TutoCheck, StartsTheFirstUnfinishedTutorialThatAcceptsThePosition) {
  TutoCheck tuto;
  auto start = std::make_unique<CountingTuto>(TutoStartPos::LoadingEnd, 11);
  auto reward = std::make_unique<CountingTuto>(TutoStartPos::After_PlayUI, 6);
  // The controller takes ownership below, so these plain pointers are the test's only way to the
  // fakes and hold only while the controller keeps them.
  CountingTuto* s = start.get();
  CountingTuto* r = reward.get();
  tuto.SetTuto(TutoKind::ClearReward, std::move(reward));
  tuto.SetTuto(TutoKind::Start, std::move(start));
  EXPECT_FALSE(tuto.TutoStart(TutoKind::None, TutoStartPos::TutoEnd)) << "no tutorial starts at a tutorial's end";
  EXPECT_FALSE(tuto.TutoStart(TutoKind::None, TutoStartPos::Befor_PlayMng));
  EXPECT_FALSE(tuto.IsTutoPlay());

  // Kind 1 is Start, and 11 marks it finished. Its fake would still accept LoadingEnd, so the
  // refusal that follows comes from the stored progress.
  tuto.READ_RES_DATA({{1, 11}});
  EXPECT_FALSE(tuto.TutoStart(TutoKind::None, TutoStartPos::LoadingEnd)) << "a finished tutorial never starts again";
  ASSERT_TRUE(tuto.TutoStart(TutoKind::None, TutoStartPos::After_PlayUI));
  EXPECT_EQ(tuto.GetNowTuto(), TutoKind::ClearReward);
  EXPECT_EQ(r->plays, 1);
  EXPECT_EQ(s->plays, 0);
  EXPECT_TRUE(tuto.IsTuto(TutoKind::ClearReward, 0)) << "step 0 asks for any step of the playing kind";
  EXPECT_FALSE(tuto.IsTuto(TutoKind::Start, 0));
  // One Next takes the fake from state 0 to 1; a step other than 0 must match the state exactly.
  tuto.Next();
  EXPECT_TRUE(tuto.IsTuto(TutoKind::ClearReward, 1));
  EXPECT_FALSE(tuto.IsTuto(TutoKind::ClearReward, 2));
}

TEST(TutoCheck, TheLastStepSendsTheEndAndFinishesTheTutorial) {
  TutoCheck tuto;
  auto start = std::make_unique<CountingTuto>(TutoStartPos::LoadingEnd, 2);
  tuto.SetTuto(TutoKind::Start, std::move(start));
  std::vector<std::pair<TutoKind, int32_t>> sent;
  std::function<void()> answer;
  // The sender keeps `done` instead of calling it, which lets the test look at the controller
  // between the send and the server's answer.
  tuto.SetEndSender([&](TutoKind kind, int32_t value, std::function<void()> done) {
    sent.emplace_back(kind, value);
    answer = std::move(done);
  });
  ASSERT_TRUE(tuto.TutoStart(TutoKind::Start, TutoStartPos::LoadingEnd));
  tuto.Next();
  tuto.Next();
  ASSERT_EQ(sent.size(), 1u);
  // The value sent is 11 although this fake ends after 2 steps, so it does not come from the
  // fake's own count.
  EXPECT_EQ(sent[0], (std::pair<TutoKind, int32_t>{TutoKind::Start, 11}));
  EXPECT_TRUE(tuto.IsTutoPlay()) << "finished only when the server answered";
  ASSERT_TRUE(answer);
  // The answer alone records the end: the checks below see Start as finished without a new
  // READ_RES_DATA.
  answer();
  EXPECT_FALSE(tuto.IsTutoPlay());
  EXPECT_TRUE(tuto.IsEndTuto(TutoKind::Start, -1));
  EXPECT_FALSE(tuto.TutoStart(TutoKind::None, TutoStartPos::LoadingEnd));
}

TEST(TutoCheck, TouchesPassWithoutATutorialAndOnlyTheExpectedOneWhilePlaying) {
  bunker_test::GameFixture game;
  game.Step();
  TutoCheck* tuto = game.Main().GetTutoCheck();
  ASSERT_NE(tuto, nullptr);
  for (int type = 0; type < static_cast<int>(TutoTouchCheckType::End); ++type) {
    EXPECT_FALSE(tuto->TouchCheckLock(static_cast<TutoTouchCheckType>(type), {0})) << type;
  }
  auto proc = std::make_unique<CountingTuto>(TutoStartPos::LoadingEnd, 99);
  tuto->SetTuto(TutoKind::Start, std::move(proc));
  ASSERT_TRUE(tuto->TutoStart(TutoKind::None, TutoStartPos::LoadingEnd));
  // The fake itself would let button 0 pass, so this lock is the controller's own.
  EXPECT_TRUE(tuto->TouchCheckLock(TutoTouchCheckType::MAIN_Stage, {0})) << "swallowed before the first step";
  tuto->Next();
  EXPECT_TRUE(tuto->TouchCheckLock(TutoTouchCheckType::MAIN_Stage, {0})) << "swallowed in the frame of a step";
  game.Step();
  EXPECT_FALSE(tuto->TouchCheckLock(TutoTouchCheckType::MAIN_Stage, {0})) << "the expected touch passes a frame later";
  // From here the fake decides: button 2 and the empty argument list are both refused by its
  // TouchCheckLock.
  EXPECT_TRUE(tuto->TouchCheckLock(TutoTouchCheckType::MAIN_Stage, {2}));
  EXPECT_TRUE(tuto->TouchCheckLock(TutoTouchCheckType::MAIN_Stage, {})) << "a touch without its argument is not the expected one";
}

TEST(TutoCheck, ANextInsideANextKeepsTouchesLockedUntilTheOuterOneReturns) {
  TutoCheck tuto;
  auto proc = std::make_unique<CountingTuto>(TutoStartPos::LoadingEnd, 99);
  CountingTuto* p = proc.get();
  tuto.SetTuto(TutoKind::Start, std::move(proc));
  ASSERT_TRUE(tuto.TutoStart(TutoKind::Start, TutoStartPos::LoadingEnd));
  // Starts as true so that the test fails if the hook never runs.
  bool setInside = true;
  p->onNext = [&] {
    // The outer call has stored its empty arguments and state 1 by now; this one adds {7} and
    // makes the state 2.
    tuto.Next({7});
    setInside = tuto.GetIsSet();
  };
  tuto.Next();
  EXPECT_FALSE(setInside) << "the inner Next returned while the outer still ran";
  EXPECT_TRUE(tuto.GetIsSet());
  ASSERT_EQ(p->nextArgs.size(), 2u);
  EXPECT_EQ(std::any_cast<int>(p->nextArgs[1].at(0)), 7);
  EXPECT_EQ(p->state, 2);
}

// A tutorial that locks message-box touches of one result while `locked`.
class MsgBoxLockTuto : public IF_TutoProc {
public:
  bool locked = true;
  std::vector<int> asked;
  int GetState() const override { return 1; }
  bool Check(TutoStartPos pos, int, const TutoArgs&) override { return pos == TutoStartPos::LoadingEnd; }
  // The end callback is dropped, so no step of this fake can finish the tutorial.
  void Play(std::function<void()>) override {}
  void Next(const TutoArgs&) override {}
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override {
    if (type != TutoTouchCheckType::MsgBox) return false;
    const int* result = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
    // Each message-box query is logged, with -1 for one without an int result, so a test can count
    // how often the lock was asked.
    asked.push_back(result != nullptr ? *result : -1);
    return locked && result != nullptr && *result == static_cast<int>(EMsgBtn::BTN_YES);
  }
};

TEST(TutoCheck, ALockOnMessageBoxTouchesKeepsTheBoxOpenUntilItLifts) {
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  TutoCheck* tuto = game.Main().GetTutoCheck();
  auto proc = std::make_unique<MsgBoxLockTuto>();
  MsgBoxLockTuto* lock = proc.get();
  tuto->SetTuto(TutoKind::Start, std::move(proc));
  ASSERT_TRUE(tuto->TutoStart(TutoKind::Start, TutoStartPos::LoadingEnd));
  // Before a first step the controller swallows touches by itself, which would hide the fake's
  // answer.
  tuto->Next();
  game.Step();  // the step's own frame of swallowed touches ends

  std::vector<int> results;
  MsgBoxBase* box = game.Ui().Set_MsgBox(PopupName::Msg_YN, "Title", "Go on?", [&](int r, PopupBase*) { results.push_back(r); });
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 60));
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_YN/Frame/BtnYes"));
  // Gives a wrongly accepted press time to close the box and run its callback before the checks.
  game.StepFrames(30);
  EXPECT_TRUE(results.empty()) << "the callback of a locked press never runs";
  EXPECT_EQ(game.Ui().GetMsgBox(), box) << "the box stays open";
  // One press asks the lock exactly once, with the result of the pressed button.
  EXPECT_EQ(lock->asked, (std::vector<int>{static_cast<int>(EMsgBtn::BTN_YES)}));

  lock->locked = false;
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_YN/Frame/BtnYes"));
  ASSERT_TRUE(game.StepUntil([&] { return !results.empty(); }, 60));
  EXPECT_EQ(results, (std::vector<int>{static_cast<int>(EMsgBtn::BTN_YES)}));
  EXPECT_EQ(EnumToName(EMsgBtn::BTN_SKILL_CONTENT), "BTN_SKILL_CONTENT");
  // Parsing ignores case: the lower-case text finds the upper-case name.
  EXPECT_EQ(EnumParse<EMsgBtn>("btn_lvup_auto"), EMsgBtn::BTN_LVUP_AUTO);
}

}  // namespace
