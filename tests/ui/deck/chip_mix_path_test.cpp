// The chip mix against the stand-in server, through the deck page's mix button: the gathered
// chips listed best grade first, an entry's press only inspecting, and the mix drawn by the
// server (one chip per five of a position and grade) shown in the mix reward list, with the
// player's chips equal to the server's afterwards.
#include "tests/ui/deck/deck_path_fixture.h"

#include "server/rules/equipment_rules_state.h"
#include "ui/deck/lobby_deck_mix.h"
#include "ui/screens/result_reward_list.h"

namespace {

using namespace deck_test;

constexpr int32_t kChipRadarR = 20021;

class ChipMixPath : public DeckPathTest {
protected:
  void SetUp() override {
    DeckPathTest::SetUp();
    if (HasFatalFailure()) return;
    // Shield Uncommon 1 + 6 = 7 (five mixed), radar Rare 5, radar Uncommon 1 + 3 = 4 (none).
    ASSERT_TRUE(Store().Write([&] {
      return Store().AddItem(User().UserNo, kChipShieldU, 6) && Store().AddItem(User().UserNo, kChipRadarR, 5) &&
             Store().AddItem(User().UserNo, kChipRadarU, 3) &&
             bunker_server::SetDrawSeed(Store(), User().UserNo, 11);
    }));
    ReloadPlayer();
  }
};

TEST_F(ChipMixPath, TheGatheredChipsAreListedBestFirstAndTheServerDrawsTheMix) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  Tap(P() + "Bottom/Mix");
  Lobby_Deck_Mix* mix = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    mix = dynamic_cast<Lobby_Deck_Mix*>(game_->Ui().GetLastPopup(PopupName::Lobby_Deck_Mix));
    return mix != nullptr && mix->IsStart();
  }));
  EXPECT_EQ(mix->ItemList(), (std::vector<std::pair<int32_t, int32_t>>{{kChipRadarR, 5}, {kChipShieldU, 5}}));
  const std::string path = mix->GetObject()->Path() + "/Frame/";
  game_->StepFrames(2);

  // An entry only opens its detail box.
  Tap(path + "Chips/ViewItemPanel/Chip0");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  game_->Ui().GetMsgBox()->Close(0);
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(User().GetItemCnt(kChipRadarR), 5);
  EXPECT_EQ(Store().ItemCount(User().UserNo, kChipRadarR), 5);

  const std::vector<int32_t> chips = {kChipShieldU, kChipShieldR, kChipShieldE, kChipRadarU, kChipRadarR, 20022, 20012};
  std::map<int32_t, int64_t> before;
  for (const int32_t c : chips) before[c] = Store().ItemCount(User().UserNo, c);
  Tap(path + "BtnMix");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::Lobby_Deck_Mix) != mix; }));
  PopupBase* result = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    result = game_->Ui().GetLastPopup(PopupName::Result_RewardList_Mix);
    return result != nullptr;
  }));
  auto* shown = dynamic_cast<Result_RewardList*>(result);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetRewards().size(), 2u) << "one draw per five";
  int64_t total = 0;
  for (const int32_t c : chips) {
    EXPECT_EQ(User().GetItemCnt(c), Store().ItemCount(User().UserNo, c)) << c;
    total += Store().ItemCount(User().UserNo, c) - before[c];
  }
  EXPECT_EQ(total, -10 + 2) << "ten chips melted into two draws of these positions";
}

}  // namespace
