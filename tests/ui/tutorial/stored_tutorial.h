#pragma once
// The tutorial progress the stand-in server keeps for a player.
#include <gtest/gtest.h>

#include <cstdint>

#include "server/player_store.h"
#include "server/sql.h"

namespace bunker_test {

/// The stored value of tutorial `kind` for player `user`; -1 when none is stored.
inline int64_t StoredTutorial(bunker_server::PlayerStore& store, int64_t user, int64_t kind) {
  int64_t value = -1;
  EXPECT_TRUE(store.Read([&] {
    return store.Statement("SELECT value FROM tutorials WHERE user_no = ?1 AND kind = ?2", {user, kind},
                           [&](const bunker_server::SqlStatement& st) { value = st.Int(0); });
  }));
  return value;
}

}  // namespace bunker_test
