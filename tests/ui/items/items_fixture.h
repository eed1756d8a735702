#pragma once
// A game in the lobby, its main screen open, for the item widgets, detail boxes and reward lists.
#include <string>
#include <vector>

#include "engine/core/object.h"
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

  GameFixture game;
  MAIN_Play* lobby = nullptr;
};

}  // namespace bunker_test
