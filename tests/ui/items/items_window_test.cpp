// The item information box and the reward list drawn by the window front end and saved as PNGs
// (items_window/ under the build folder): a coin's sources, a chip box's odds and a grid of
// rewards with a converted one. Each picture must hold more than a flat frame and each named
// control must lie inside the window.
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "items_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/popup_base.h"
#include "core/managers/obj_mng.h"
#include "tables/reward_info.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace bunker_test {
namespace {

// The one test opens four views in turn (coin detail, chip box detail, level-up, reward list) on a
// lobby game whose interface is attached to a real front-end window. Set-up reaches the lobby
// first, then attaches the interface and opens the window. For each view, Frames runs the game and
// the window together until the view has had time to open, and Picture then saves and inspects it.
// The first three are closed, with more frames run, before the next one opens, so pictures do not
// overlap.
RewardInfo Item(int idx, int cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}

class ItemsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // SDL reads this variable when its video starts, so it has to be set before the window opens.
    // The last argument overwrites a value already in the environment; setting BUNKER_TEST_X11
    // leaves the driver choice alone.
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(f.Enter());
    window.AttachUi(f.game.ui.get());
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // 360 by 640 is one third of the 1080 by 1920 space that Picture checks corners against.
    ASSERT_TRUE(window.Open("Bunker items", 360, 640));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { window.Close(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(f.game.engine);
      f.game.Step();
      window.Draw(f.game.engine);
    }
  }
  /// Saves the picture and checks it holds many colours and that each control lies in the frame.
  void Picture(const std::string& name, engine::Object* root, const std::vector<std::string>& controls) {
    // A failed ASSERT leaves Picture but not the test body, which goes on to close the box and
    // open the next.
    const std::filesystem::path png = folder / name;
    ASSERT_TRUE(bunker_test::SavePicture(window, f.game.engine, png));
    const std::optional<engine::window::PixelImage> image = engine::window::LoadPng(png);
    ASSERT_TRUE(image && image->IsValid());
    std::set<std::uint32_t> colours;
    // Every fourth pixel both ways is enough to count colours: a 360 by 640 picture gives 90 by
    // 160 samples.
    for (int y = 0; y < image->height; y += 4) {
      for (int x = 0; x < image->width; x += 4) {
        const std::uint8_t* p = image->At(x, y);
        // Packs red, green and blue into one number, so 255, 90, 90 becomes 0xFF5A5A; alpha is
        // ignored.
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
      }
    }
    EXPECT_GT(colours.size(), 8u) << name << " is nearly one flat colour";
    for (const std::string& path : controls) {
      engine::Object* control = root->Find(path);
      ASSERT_NE(control, nullptr) << path;
      auto* rect = control->GetComponent<engine::ui::RectTransform>();
      ASSERT_NE(rect, nullptr) << path;
      engine::Vec3 corners[4];
      rect->GetWorldCorners(corners);
      for (const engine::Vec3& c : corners) {
        // Corners are in interface units, not window pixels; the half unit allows for rounding at
        // the edges.
        EXPECT_GE(c.x, -0.5f) << path;
        EXPECT_GE(c.y, -0.5f) << path;
        EXPECT_LE(c.x, 1080.5f) << path;
        EXPECT_LE(c.y, 1920.5f) << path;
      }
    }
  }

  ItemsFixture f;
  engine::window::FrontEnd window;
  const std::filesystem::path folder = std::filesystem::path(BUNKER_BINARY_DIR) / "items_window";
};

TEST_F(ItemsWindow, TheDetailBoxesTheLevelUpBoxAndTheRewardListArePictured) {
  ObjMng::USER()->GetItem(2)._Cnt = 1250;
  MsgBoxBase* coin = f.game.Ui().Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {Item(2, 300), true});
  ASSERT_NE(coin, nullptr);
  Frames(40);
  Picture("item_detail_coin.png", coin->GetObject(),
          {"Frame/Title", "Frame/Cnt", "Frame/Icon", "Frame/Grade", "Frame/BtnClose", "Frame/LoadPos"});
  coin->OnNO();
  Frames(30);

  MsgBoxBase* box = f.game.Ui().Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {Item(1001, 1), false});
  ASSERT_NE(box, nullptr);
  Frames(40);
  Picture("item_detail_chip_box.png", box->GetObject(), {"Frame/Title", "Frame/Cnt", "Frame/LoadPos", "Frame/BtnClose"});
  box->OnNO();
  Frames(30);

  RewardInfo converted = Item(5001, 3);
  // Three of item 5001 carry their converted form, thirty of item 3, in Change.
  converted.Change = std::make_shared<RewardInfo>(Item(3, 30));
  const std::vector<RewardInfo> rewards = {Item(1, 120), Item(2, 3000), converted, Item(20011, 1), Item(10002, 1), Item(7001, 5),
                                           Item(14, 36500)};
  UserInfoState::CheckLVAlram check;
  check.StartLV = 4;
  // The box needs both ends of the step: StartLV 4 in its arguments and the player's current level
  // 5.
  ObjMng::USER()->LV = 5;
  MsgBoxBase* levelUp = f.game.Ui().Set_MsgBox(PopupName::Msg_LevelUp, {}, {check, std::vector<RewardInfo>{Item(2, 500), Item(3, 20)}});
  ASSERT_NE(levelUp, nullptr);
  Frames(40);
  Picture("level_up.png", levelUp->GetObject(), {"Frame/Title", "Frame/Levels/Before", "Frame/Levels/Current", "Frame/Rewards", "Frame/BtnClose"});
  levelUp->OnYES();
  Frames(30);

  PopupBase* list = f.game.Ui().Set_Popup(PopupName::Result_RewardList, {}, {rewards});
  ASSERT_NE(list, nullptr);
  Frames(40);
  Picture("reward_list.png", list->GetObject(), {"Frame/Title", "Frame/Change", "Frame/Rewards", "Frame/BtnClose"});
}

}  // namespace
}  // namespace bunker_test
