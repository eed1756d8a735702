#pragma once
// Other players for the ranking tests, made straight in the stand-in server's store: the i-th
// has cleared normal stage 1001 + i % 20, the player itself normal stage 1005.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "server/player_store.h"

namespace bunker_test {

/// Makes `n` ranked players beside `self`; `made` numbers their names across calls.
inline std::vector<int64_t> MakeRankedPlayers(bunker_server::PlayerStore& store, int64_t self, int n, int& made) {
  std::vector<int64_t> out;
  EXPECT_TRUE(store.Write([&] {
    for (int i = 0; i < n; ++i) {
      const auto user = store.CreatePlayer(0, "ranked-" + std::to_string(made++), {});
      if (!user || !store.RecordClear({1, 1001 + i % 20, 3, {0, 0, 0}, 10, 60, 100}, *user)) return false;
      out.push_back(*user);
    }
    return store.RecordClear({1, 1005, 3, {0, 0, 0}, 10, 60, 100}, self);
  }));
  return out;
}

}  // namespace bunker_test
