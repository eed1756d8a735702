/*
 * Loads a lobby screen from a template and checks which touches reach its buttons and what holds
 * them back: the input lock, counted blocks, overlays, canvas groups and masks. The back key,
 * links in text and touch phases are covered as well. A small component on the lobby records the
 * calls that buttons make, and the fixture counts clicks through the UI system's callback. Input
 * is only queued when sent, so each effect is checked after a Step.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Vec2;

/// The lobby screen's own component: the buttons call its OnClick_ methods.
class TestLobby : public engine::Component {
  BUNKER_COMPONENT(TestLobby)
public:
  int battles = 0;
  std::vector<int> tabs;
  // Set once and never cleared, so a test can still see after the frame that Update met the back
  // key.
  bool backSeen = false;
  void OnClick_Battle() { ++battles; }
  void OnClick_Tab(int tab) { tabs.push_back(tab); }
  // Publishes the two handlers under string names, so that a template can bind a button to them by
  // name.
  static void DescribeFields(auto& f) {
    f.Method("OnClick_Battle", &TestLobby::OnClick_Battle);
    f.Method("OnClick_Tab", &TestLobby::OnClick_Tab);
  }
  // Filled in by the fixture after the template has loaded; until then Update finds null and does
  // nothing.
  engine::ui::UiSystem* ui = nullptr;

protected:
  void Update() override {
    if (ui != nullptr && ui->IsBackPressed()) backSeen = true;
  }
};

struct LobbyFixture : engine::test::UiFixture {
  engine::Object* lobby = nullptr;
  TestLobby* screen = nullptr;
  int clickSounds = 0;
  LobbyFixture() {
    // Registration comes before the load, so the component type is known when the template is
    // built.
    templates.Register<TestLobby>();
    lobby = templates.Load("Test/UI/Lobby");
    // A constructor cannot use the fatal ASSERT macros, so a failed load is reported here and the
    // lines below guard against null.
    EXPECT_NE(lobby, nullptr) << templates.LastError();
    screen = lobby ? lobby->GetComponent<TestLobby>() : nullptr;
    if (screen) screen->ui = &ui;
    ui.SetClickCallback([this](engine::ui::Button&) { ++clickSounds; });
    Step();
  }
};

TEST_F(LobbyFixture, ButtonReachedByPathCallsItsBoundMethod) {
  // True only means that the path led to something that can be tapped; the tap itself is still
  // waiting in the queue.
  ASSERT_TRUE(ui.Click("Lobby/Bottom/BtnBattle"));
  EXPECT_EQ(screen->battles, 0);  // queued until the input stage
  Step();
  EXPECT_EQ(screen->battles, 1);
  // Paths given to the UI system start at the root object, while Find starts below the object it
  // is called on.
  EXPECT_EQ(ui.LastClicked(), lobby->Find("Bottom/BtnBattle"));
  EXPECT_EQ(clickSounds, 1);

  // A constant argument bound by the template.
  ui.Click("Lobby/Bottom/BtnShop");
  Step();
  EXPECT_EQ(screen->tabs, std::vector<int>{1});

  // A button switched off neither clicks nor sounds.
  ui.Click("Lobby/Bottom/BtnHero");
  Step();
  EXPECT_EQ(screen->tabs, std::vector<int>{1});
  EXPECT_EQ(clickSounds, 2);

  // Nothing there: refused at once.
  EXPECT_FALSE(ui.Click("Lobby/Bottom/BtnNone"));
  EXPECT_FALSE(ui.Click("Lobby/Popup"));  // inactive
}

TEST_F(LobbyFixture, InputLockAndBlocksStopEveryTouch) {
  ui.SetInteractable(false);
  ui.Click("Lobby/Bottom/BtnBattle");
  Step();
  EXPECT_EQ(screen->battles, 0);
  EXPECT_EQ(clickSounds, 0);
  ui.SetInteractable(true);

  ui.PushInputBlock();
  ui.PushInputBlock();
  // Blocks are counted: two pushes and one pop leave one block in force, so the next click is
  // still swallowed.
  ui.PopInputBlock();
  ui.Click("Lobby/Bottom/BtnBattle");
  Step();
  EXPECT_EQ(screen->battles, 0);
  ui.PopInputBlock();
  ui.PopInputBlock();  // an extra pop does not go below zero
  // If the count could fall to -1, the next push would only bring it back to 0.
  EXPECT_EQ(ui.InputBlockCount(), 0);
  ui.Click("Lobby/Bottom/BtnBattle");
  Step();
  EXPECT_EQ(screen->battles, 1);

  // A touch that went down under the lock stays ignored when the lock lifts before it ends.
  Vec2 at;
  ASSERT_TRUE(ui.ScreenCenter("Lobby/Bottom/BtnBattle", at));
  ui.SetInteractable(false);
  ui.PointerDown(at);
  Step();
  ui.SetInteractable(true);
  ui.PointerUp(at);
  Step();
  // Whether a touch counts is settled when it goes down, so lifting the lock before the release
  // does not turn it into a click.
  EXPECT_EQ(screen->battles, 1);
}

TEST_F(LobbyFixture, OverlayCatchingTouchesTakesTheTap) {
  engine::Object* popup = lobby->Find("Popup");
  popup->SetActive(true);
  Step();
  ui.Click("Lobby/Bottom/BtnBattle");
  Step();
  EXPECT_EQ(screen->battles, 0);
  // The popup catches the tap but is no button, so no click is recorded at all.
  EXPECT_EQ(ui.LastClicked(), nullptr);

  Vec2 at;
  ASSERT_TRUE(ui.ScreenCenter("Lobby/Bottom/BtnBattle", at));
  EXPECT_EQ(ui.RaycastTop(at), popup);

  // The raycast switch lets touches through a decoration.
  popup->GetComponent<engine::ui::Image>()->raycastTarget = false;
  ui.Click("Lobby/Bottom/BtnBattle");
  Step();
  EXPECT_EQ(screen->battles, 1);

  // So does a canvas group that does not block, and one that is not interactable stops the button.
  popup->GetComponent<engine::ui::Image>()->raycastTarget = true;
  // The image is a raycast target again, so only the group's setting can let this tap through.
  auto* group = popup->AddComponent<engine::ui::CanvasGroup>();
  group->blocksRaycasts = false;
  ui.Click("Lobby/Bottom/BtnBattle");
  Step();
  EXPECT_EQ(screen->battles, 2);
  // The popup is taken away so that the group on the bar is the only thing left that can stop the
  // tap.
  popup->SetActive(false);
  auto* bottom = lobby->Find("Bottom")->AddComponent<engine::ui::CanvasGroup>();
  bottom->interactable = false;
  ui.Click("Lobby/Bottom/BtnBattle");
  Step();
  EXPECT_EQ(screen->battles, 2);
}

TEST_F(LobbyFixture, TouchesOutsideAMaskMissWhatItHides) {
  engine::Object* bottom = lobby->Find("Bottom");
  // The layout group places its children itself and would put the button back in line, undoing the
  // offset below.
  bottom->GetComponent<engine::ui::HorizontalLayoutGroup>()->SetEnabled(false);
  // The shop button sticks out 300 units above the bar.
  auto* shop = lobby->Find("Bottom/BtnShop")->GetComponent<engine::ui::RectTransform>();
  shop->SetAnchoredPosition(shop->anchoredPosition + Vec2{0, 300});
  Step();
  Vec2 shop_center;
  ASSERT_TRUE(ui.ScreenCenter("Lobby/Bottom/BtnShop", shop_center));
  // Without a mask, a child can be hit even where it lies outside its parent's rectangle.
  EXPECT_EQ(ui.RaycastTop(shop_center), shop->GetObject());

  bottom->AddComponent<engine::ui::Mask>();
  // The mask counts from the moment it is added; no Step is needed before the raycast.
  EXPECT_EQ(ui.RaycastTop(shop_center), nullptr);
  ui.Click("Lobby/Bottom/BtnShop");
  Step();
  EXPECT_TRUE(screen->tabs.empty());
  Vec2 battle;
  ASSERT_TRUE(ui.ScreenCenter("Lobby/Bottom/BtnBattle", battle));
  // Buttons within the bar's own rectangle are still hit, so the mask hides only what sticks out.
  EXPECT_EQ(ui.RaycastTop(battle), lobby->Find("Bottom/BtnBattle"));
}

TEST_F(LobbyFixture, BackKeyIsPressedForOneFrame) {
  ui.PressBack();
  // The press is queued like a touch: the next Step makes it visible to Update and to code after
  // the frame, and the Step after that clears it.
  EXPECT_FALSE(ui.IsBackPressed());
  Step();
  EXPECT_TRUE(screen->backSeen);
  EXPECT_TRUE(ui.IsBackPressed());
  Step();
  EXPECT_FALSE(ui.IsBackPressed());
}

TEST_F(LobbyFixture, LinkUnderATapIsFound) {
  auto* info = lobby->Find("Info")->GetComponent<engine::ui::Text>();
  ASSERT_NE(info, nullptr);
  const auto links = info->Links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].id, "hero");
  EXPECT_EQ(links[0].text, "Hero");
  EXPECT_EQ(info->PlainText(), "Tap Hero or Shop");

  // Find each link's glyphs and tap their middle.
  const auto runs = info->Runs();
  const auto glyphs = info->Layout();
  auto center_of_link = [&](int link) {
    // The bounds start inverted, so the first matching glyph sets both of them.
    float x0 = 1e9f, x1 = -1e9f, y = 0;
    for (const auto& g : glyphs) {
      if (runs[static_cast<std::size_t>(g.run)].link != link) continue;
      x0 = std::min(x0, g.box.XMin());
      x1 = std::max(x1, g.box.XMax());
      y = g.box.Center().y;
    }
    // Glyph boxes are in the label's own space, while LinkAt takes a screen point, so the middle
    // has to be transformed first.
    const engine::Vec3 world = info->GetObject()->TransformPoint({(x0 + x1) / 2, y, 0});
    return world.XY();
  };
  EXPECT_EQ(info->LinkAt(center_of_link(0)), "hero");
  EXPECT_EQ(info->LinkAt(center_of_link(1)), "shop");
  const engine::Vec3 start = info->GetObject()->TransformPoint({glyphs.front().box.Center().x, glyphs.front().box.Center().y, 0});
  EXPECT_FALSE(info->LinkAt(start.XY()));  // "T" of "Tap"
  EXPECT_EQ(info->FindIntersectingLink({-5000, -5000}), -1);
}

TEST_F(LobbyFixture, TouchesReportPhasesAndWhetherTheyAreOverTheUI) {
  Vec2 button;
  ASSERT_TRUE(ui.ScreenCenter("Lobby/Bottom/BtnBattle", button));
  const Vec2 field{540, 1700};  // open battlefield above the bar
  EXPECT_TRUE(ui.IsPointerOverUI(button));
  EXPECT_FALSE(ui.IsPointerOverUI(field));

  ui.PointerDown(field, 1);
  Step();
  ASSERT_EQ(ui.Touches().size(), 1u);
  EXPECT_EQ(ui.Touches()[0].phase, engine::ui::TouchPhase::Began);
  // This overload takes the finger's id, 1 here, and not a position.
  EXPECT_FALSE(ui.IsPointerOverUI(1));
  Step();
  EXPECT_EQ(ui.Touches()[0].phase, engine::ui::TouchPhase::Stationary);
  ui.PointerMove(field + Vec2{30, 0}, 1);
  Step();
  EXPECT_EQ(ui.Touches()[0].phase, engine::ui::TouchPhase::Moved);
  // The delta covers the movement since the previous frame, which here is the single move of 30.
  EXPECT_EQ(ui.Touches()[0].delta, Vec2(30, 0));
  ui.PointerUp(field + Vec2{30, 0}, 1);
  Step();
  // An ended touch stays in the list for exactly one frame, so that a component can react to it,
  // and is gone after the next Step.
  EXPECT_EQ(ui.Touches()[0].phase, engine::ui::TouchPhase::Ended);
  Step();
  EXPECT_TRUE(ui.Touches().empty());
  EXPECT_EQ(screen->battles, 0);
}

}  // namespace
