#pragma once
// A game in the lobby, its main screen open, for the item widgets, detail boxes and reward lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/reward_info.h"
#include "../game_fixture.h"
#include "ui/lobby/main_play.h"

namespace bunker_test {

class ItemsFixture {
public:
  ItemsFixture();
  /// Into the lobby with its main screen open; false when any step failed.
  bool Enter();
  /// A tap at the centre of `object` as the player sees it.
  void Tap(engine::Object* object);
  /// Steps until the top message box (or popup) has finished opening.
  bool Settle();
  /// The visible texts under `object`, in order.
  static std::vector<std::string> Texts(engine::Object* object);
  /// The component T of a fresh copy of the template at `path`, over the interface.
  template <typename T>
  T* Make(const char* path) {
    engine::Object* object = game.templates->Load(path, game.Ui().GetObject());
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }

  GameFixture game;
  MAIN_Play* lobby = nullptr;
};

/// A reward of `cnt` of item `idx`.
inline RewardInfo ItemReward(int idx, int64_t cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}

}  // namespace bunker_test
