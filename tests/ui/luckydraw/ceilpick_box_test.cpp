// The pick box choosing the contents of a skin box sold in the shop, opened by the shop good's
// own path and driven by taps: the box's draw group listed under the box's name, OK with nothing
// chosen refused with the notice, a choice closing with 1, kept on the device for that good and
// shown as the good's reward, nothing sent; opened again it marks the kept choice; a box whose
// draw group is missing lists nothing.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "tests/ui/events/event_answers.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "ui/boxes/msg_luckydraw_ceilpick.h"
#include "ui/shop/item_shop_item.h"
#include "user/user_info.h"

namespace {

constexpr int32_t kSkinBox = 7110;  // a skin box of draw group 512: the skins 6001 to 6004
constexpr int32_t kGood = 990001;   // a good of the test's own selling it
const std::string kBox = "UIMng/MsgBox/Msg_LuckyDraw_CeilPick/Frame/";

class SkinBoxPick : public ::testing::Test {
protected:
  void SetUp() override {
    lobby_ = bunker_test::ReachLobbyScreen(game_);
    ASSERT_NE(lobby_, nullptr);
    row_.m_Idx = kGood;
    row_.Reward.Type = ERewardType::Item;
    row_.Reward.Idx = kSkinBox;
    row_.Reward.Cnt = 1;
    engine::Object* made = game_.Main().GetContext().templates->Load("Item/Shop/Item_Shop_Item_Normal", lobby_->GetObject());
    ASSERT_NE(made, nullptr);
    good_ = made->GetComponent<Item_Shop_Item_Base>();
    ASSERT_NE(good_, nullptr);
    good_->SetData(row_);
  }
  Msg_LuckyDraw_CeilPick* Box() {
    auto* box = dynamic_cast<Msg_LuckyDraw_CeilPick*>(bunker_test::OpenBox(game_.Ui(), PopupName::Msg_LuckyDraw_CeilPick));
    return box != nullptr && box->IsStart() ? box : nullptr;
  }
  bool Shown(const std::string& path) const {
    engine::Object* o = game_.engine.Find(path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(bunker_test::TapWhenReady(game_, path)) << path;
  }
  /// Opens the pick through the good; the picks it called back with go to `picks_`.
  Msg_LuckyDraw_CeilPick* OpenThroughTheGood() {
    good_->OpenSkinBoxPick([this](int32_t pick) { picks_.push_back(pick); });
    EXPECT_TRUE(game_.StepUntil([&] { return Box() != nullptr; }, 300));
    return Box();
  }
  int32_t Stored() {
    return game_.Main().GetSettings()->GetInt(Item_Shop_Item_Base::GetSkinBoxPickKey(game_.Main().GetUserInfo()->UserNo, kGood), 0);
  }

  bunker_test::GameFixture game_;
  MAIN_Play* lobby_ = nullptr;
  TShopInfoData row_;
  Item_Shop_Item_Base* good_ = nullptr;
  std::vector<int32_t> picks_;
};

TEST_F(SkinBoxPick, TheShopsSkinBoxIsChosenKeptAndMarkedWithoutARequest) {
  const ToolData& td = *game_.Main().GetToolData();
  ASSERT_NE(good_->GetSkinBox(), nullptr);
  EXPECT_EQ(good_->GetSkinBoxPick(), 0);
  Msg_LuckyDraw_CeilPick* box = OpenThroughTheGood();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetBox(), nullptr);
  EXPECT_EQ(box->GetBox()->Idx, kSkinBox);
  EXPECT_EQ(box->m_Title->text, td.Get_TItemInfo(kSkinBox)->GetName(td)) << "the box's name";
  ASSERT_EQ(box->GetRows().size(), 4u) << "the skins of the box's draw group";
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(Shown(kBox + "Scroll/Content/Row" + std::to_string(i) + "/Mark"));
  EXPECT_TRUE(Shown(kBox + "BtnOK/Disable")) << "nothing chosen: OK dimmed";

  // OK with nothing chosen: the notice, the box stays open.
  Tap(kBox + "BtnOK");
  MsgBoxBase* notice = nullptr;
  ASSERT_TRUE(game_.StepUntil([&] { return (notice = bunker_test::OpenBox(game_.Ui(), PopupName::Msg_Notice)) != nullptr; }, 300));
  EXPECT_EQ(notice->m_Msg->text,
            GameValue::GetLuckyDrawString(td, GameValue::LUCKYDRAW_STR_PICK_NEED, "원하시는 스킨을 선택하고 진행해주세요"));
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  ASSERT_TRUE(game_.StepUntil([&] { return Box() != nullptr; }, 300)) << "the pick box is still open";
  EXPECT_TRUE(picks_.empty());

  // A skin chosen and confirmed: closed with the choice, kept for the good, nothing sent.
  Tap(kBox + "Scroll/Content/Row2");
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Box()->Select(), 6003);
  EXPECT_TRUE(Shown(kBox + "Scroll/Content/Row2/Mark"));
  EXPECT_FALSE(Shown(kBox + "BtnOK/Disable"));
  Tap(kBox + "BtnOK");
  ASSERT_TRUE(game_.StepUntil([&] { return !picks_.empty(); }, 300));
  EXPECT_EQ(picks_, std::vector<int32_t>{6003});
  EXPECT_FALSE(game_.Main().GetWebMng()->IsNetConnect()) << "a skin box's choice is not sent";
  EXPECT_EQ(Stored(), 6003);
  EXPECT_EQ(good_->GetSkinBoxPick(), 6003);
  EXPECT_EQ(good_->GetViewReward().Idx, 6003) << "the good shows the chosen skin";

  // Opened again: the kept choice marked, OK confirms it.
  ASSERT_TRUE(game_.StepUntil([&] { return game_.Ui().GetMsgBox() == nullptr; }, 300));
  box = OpenThroughTheGood();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Select(), 6003);
  EXPECT_TRUE(Shown(kBox + "Scroll/Content/Row2/Mark"));
  Tap(kBox + "Scroll/Content/Row0");
  Tap(kBox + "BtnOK");
  ASSERT_TRUE(game_.StepUntil([&] { return picks_.size() == 2; }, 300));
  EXPECT_EQ(picks_.back(), 6001);
  EXPECT_EQ(Stored(), 6001) << "a new choice replaces the kept one";
}

TEST_F(SkinBoxPick, ClosingWithoutAChoiceKeepsNothingAndAMissingGroupListsNothing) {
  ASSERT_NE(OpenThroughTheGood(), nullptr);
  Tap(kBox + "Scroll/Content/Row1");
  Tap(kBox + "BtnClose");
  ASSERT_TRUE(game_.StepUntil([&] { return !picks_.empty(); }, 300));
  EXPECT_EQ(picks_, std::vector<int32_t>{0}) << "closed: no pick";
  EXPECT_EQ(Stored(), 0);

  // A skin box whose draw group does not exist, with a stale current choice.
  TItemInfoData broken;
  broken.Idx = 990002;
  broken.Type = EItemType::Select;
  broken.Value[0] = 999999;
  ASSERT_TRUE(game_.StepUntil([&] { return game_.Ui().GetMsgBox() == nullptr; }, 300));
  ASSERT_NE(game_.Ui().Set_MsgBox(PopupName::Msg_LuckyDraw_CeilPick, {}, {std::any(static_cast<const TItemInfoData*>(&broken)), std::any(int32_t{6002})}),
            nullptr);
  ASSERT_TRUE(game_.StepUntil([&] { return Box() != nullptr; }, 300));
  EXPECT_TRUE(Box()->GetRows().empty());
}

}  // namespace
