// The account deletion's typed check on its real layout, driven by typing and taps: the yes
// button works only for the word "DELETE" exactly; a lower-case word, a trailing space or a part
// of the word keeps it dimmed and a tap closes nothing; the word closes the box with 1.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/ui_system.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_setting_delete_check.h"

namespace {

constexpr const char* kBox = "UIMng/MsgBox/Msg_Setting_Delete_Check/Frame/";

TEST(DeleteCheck, OnlyTheExactWordOpensTheYesButton) {
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  int result = -1;
  auto* box = dynamic_cast<Msg_Setting_Delete_Check*>(
      game.Ui().Set_MsgBox(PopupName::Msg_Setting_Delete_Check, [&](int r, PopupBase*) { result = r; }));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 120));
  const auto dimmed = [&] {
    const engine::Object* o = game.engine.Find(std::string(kBox) + "Btn/Disable");
    return o != nullptr && o->ActiveSelf();
  };
  EXPECT_TRUE(dimmed()) << "the field starts empty";
  for (const char* typed : {"delete", "DELETE ", "DELET", " DELETE", "DELETEE", "Delete"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(game.ui->Type(std::string(kBox) + "Input", typed));
    game.StepFrames(2);
    EXPECT_FALSE(box->IsYesOn());
    EXPECT_TRUE(dimmed());
    game.ui->Click(std::string(kBox) + "Btn");
    game.StepFrames(2);
    EXPECT_EQ(result, -1) << "nothing closes";
  }
  ASSERT_TRUE(game.ui->Type(std::string(kBox) + "Input", "DELETE"));
  game.StepFrames(2);
  EXPECT_TRUE(box->IsYesOn());
  EXPECT_FALSE(dimmed());
  ASSERT_TRUE(game.ui->Click(std::string(kBox) + "Btn"));
  ASSERT_TRUE(game.StepUntil([&] { return result != -1; }, 120));
  EXPECT_EQ(result, 1);
}

}  // namespace
