/*
 * Checks a queue of callbacks that run once their delay, counted in the seconds given to Step, is
 * over. Due calls run by time and then by order of queueing, never inside After.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/delayed_calls.h"

using engine::services::DelayedCalls;

TEST(DelayedCalls, RunsDueCallsInTimeThenQueueOrder) {
  DelayedCalls calls;
  std::string order;
  calls.After(1.0, [&] { order += 'c'; });
  calls.After(0.5, [&] { order += 'a'; });
  calls.After(0.5, [&] { order += 'b'; });
  calls.After(0.0, [&] { order += '0'; });
  EXPECT_EQ(order, "");  // nothing runs inside After
  calls.Step(0.25);
  EXPECT_EQ(order, "0");
  // The clock is now at 1.25 s, past both 0.5 and 1.0, so one step runs all three in due order.
  calls.Step(1.0);
  EXPECT_EQ(order, "0abc");
  EXPECT_EQ(calls.Pending(), 0U);
}

TEST(DelayedCalls, CallsQueuedWhileSteppingWaitForTheNextStep) {
  DelayedCalls calls;
  int runs = 0;
  calls.After(0.0, [&] {
    ++runs;
    // Already due when queued, yet left for the next Step; otherwise a call that queues itself
    // again would never let Step return.
    calls.After(0.0, [&] { ++runs; });
  });
  calls.Step(0.016);
  EXPECT_EQ(runs, 1);
  calls.Step(0.016);
  EXPECT_EQ(runs, 2);
  calls.After(5.0, [&] { ++runs; });
  calls.Clear();
  calls.Step(10.0);
  EXPECT_EQ(runs, 2);
}
