// The information items and small list rows on their shipped templates in a game in the lobby:
// reward icons and their count forms, package and pass icons, profile entries, mission reward
// slots, skin cards, the equipment position's badge binding, the dungeon buff card, clear-list,
// daily-mission and guide rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/anim/animation_state.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "items_fixture.h"
#include "tables/card_tables.h"
#include "tables/mission_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_icons.h"
#include "ui/items/item_list_rows.h"
#include "ui/items/item_skin_cards.h"
#include "ui/items/item_widgets.h"
#include "user/records/u_bunker.h"
#include "user/records/u_mission_view.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace bunker_test {
namespace {

constexpr int kCoin = 2;
constexpr int kGem = 3;

// A constant pointer to the reward function, so Item(kGem, 12) is a call that makes a reward of 12
// of index 3.
constexpr auto Item = &ItemReward;

/// A mission as the rows read it, with every answer set by the test.
struct FixtureMission : UMissionView {
  // May stay null; GetPer then counts against a target of 1.
  const TMissionInfoData* record = nullptr;
  int64_t cnt = 0;
  bool complete = false;
  bool receivable = false;
  // Three slots, numbered from 0 and none received at first.
  std::vector<bool> received = {false, false, false};
  const TMissionInfoData* TData() const override { return record; }
  std::string GetDesc() const override { return "Win 3 battles"; }
  int64_t GetCnt() const override { return cnt; }
  // The target falls back to 1 without a record or with a count of 0 or less, so there is no
  // division by zero. The result is not capped: 6 of 3 gives 2.0.
  float GetPer() const override {
    const int target = record != nullptr && record->m_Cnt > 0 ? record->m_Cnt : 1;
    return static_cast<float>(cnt) / static_cast<float>(target);
  }
  // Set apart from the count, so a test can have a full count on a mission that is not complete,
  // as the daily row test does.
  bool IS_Complete() const override { return complete; }
  bool IsReceivable() const override { return receivable; }
  // A slot below 0 or past the list answers false. The sign is tested before the cast, which would
  // turn a negative number into a huge index.
  bool IsReceived(int slot) const override {
    return slot >= 0 && slot < static_cast<int>(received.size()) && received[static_cast<std::size_t>(slot)];
  }
};

// Null reads as not shown, so EXPECT_FALSE also passes for a part that is absent; the tests assert
// on the pointer where that matters.
bool Shown(const engine::Object* object) { return object != nullptr && object->ActiveSelf(); }
// For texts and images, whose active flag sits on their object. An engine::Object pointer goes to
// the plain function above, as a non-template wins when both fit equally well.
template <typename G>
bool Shown(const G* graphic) {
  return graphic != nullptr && graphic->GetObject()->ActiveSelf();
}

struct InfoItems : ::testing::Test {
  ItemsFixture f;
  void SetUp() override { ASSERT_TRUE(f.Enter()); }
  template <typename T>
  T* Make(const char* path) {
    return f.Make<T>(path);
  }
  // Reads the global user, so it may be called only once SetUp has entered the game.
  UserInfo& User() { return *ObjMng::USER(); }
  const ToolData& Tables() { return *ObjMng::TDATA(); }
};

TEST_F(InfoItems, RewardIconCountsReadInEachForm) {
  using F = Item_Item_Icon::CntFormat;
  struct Case {
    F format;
    int64_t cnt;
    const char* shown;
  };
  // The time forms take minutes and keep only the largest unit: 90 is "1h" and 150 is "2h", the
  // rest being dropped. A count of 0 changes to the seconds unit instead of reading "0 min".
  const Case cases[] = {
      {F::Time, 1, "1 min"},  {F::Time, 60, "1h"},  {F::Time, 90, "1h"}, {F::Time, 0, "0 sec"},
      {F::Time_Abbreviation, 1, "1m"}, {F::Time_Abbreviation, 150, "2h"}, {F::Time_Abbreviation, 0, "0s"},
      {F::None, 5, "5"},      {F::X, 5, "x5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Item_Item_Icon::GetCnt(c.format, c.cnt), c.shown) << c.cnt;
}

TEST_F(InfoItems, ARewardIconShowsItsRewardAndForgetsItWhenGivenNothing) {
  auto* icon = Make<Item_Item_Icon>("Item/Item/Item_Item_Icon");
  ASSERT_NE(icon, nullptr);
  int clicks = 0;
  const RewardInfo gem = Item(kGem, 12);
  // The second argument governs only whether the count is visible; its text is written all the
  // same, as the "x12" check shows. The click is counted only for the gem's index.
  icon->SetData(&gem, false, Item_Item_Icon::CntFormat::X, [&](const RewardInfo& r) { clicks += r.Idx == kGem; });
  EXPECT_FALSE(Shown(icon->Cnt)) << "the count shows only when asked";
  EXPECT_EQ(icon->Cnt->text, "x12");
  f.Tap(icon->GetObject());
  EXPECT_EQ(clicks, 1);
  // This callback counts any reward at all, so even a report with leftover data from the gem would
  // raise clicks.
  icon->SetData(nullptr, true, Item_Item_Icon::CntFormat::X, [&](const RewardInfo&) { ++clicks; });
  EXPECT_FALSE(Shown(icon->Icon));
  EXPECT_FALSE(Shown(icon->Cnt));
  icon->OnClick();
  EXPECT_EQ(clicks, 1) << "an emptied icon reports nothing";
}

TEST_F(InfoItems, APackageIconShowsTheConvertedRewardWithItsMarks) {
  auto* pkg = Make<Item_Pkg_Icon>("Item/Item/Item_Pkg_Icon");
  ASSERT_NE(pkg, nullptr);
  RewardInfo coin = Item(kCoin, 100);
  // The reward carries its replacement with it: 100 coins that turn into 7 gems. Which of the two
  // is shown depends on the mode given to SetData.
  coin.Change = std::make_shared<RewardInfo>(Item(kGem, 7));
  RewardInfo clicked;
  pkg->SetData(coin, true, false, [&](const RewardInfo& r) { clicked = r; }, EViewChangeMode::Change);
  EXPECT_EQ(pkg->Cnt->text, "x7");
  EXPECT_TRUE(Shown(pkg->Alram));
  EXPECT_FALSE(Shown(pkg->Complete));
  pkg->OnClick();
  // The click must hand over the reward on view, the gem, and not the coin it was made from.
  EXPECT_EQ(clicked.Idx, kGem);
  // Without a mode the original reward is shown although the replacement is still attached, and
  // the swapped flags must clear the badge and set the complete mark.
  pkg->SetData(coin, false, true);
  EXPECT_EQ(pkg->Cnt->text, "x100");
  EXPECT_FALSE(Shown(pkg->Alram));
  EXPECT_TRUE(Shown(pkg->Complete));
}

TEST_F(InfoItems, AProfileEntryShowsAPictureOrAFrameLockedUntilItsConditionAndNewOnlyForAPicture) {
  auto* entry = Make<Item_Profile_Frame>("Item/Item/Item_Profile_Frame");
  ASSERT_NE(entry, nullptr);
  const TProfileInfoData* free = Tables().Get_TProfileInfo(EProfilePos::Icon, 1);
  const TProfileInfoData* level10 = Tables().Get_TProfileInfo(EProfilePos::Icon, 2);
  const TProfileInfoData* frame = Tables().Get_TProfileInfo(EProfilePos::Frame, 1);
  ASSERT_TRUE(free != nullptr && level10 != nullptr && frame != nullptr);
  // The list holds bare indexes with no position, so 1 fits both the picture and the frame tested
  // below.
  User().NewProfile = {1};
  User().LV = 1;
  entry->SetData(*free);
  EXPECT_TRUE(Shown(entry->Icon));
  EXPECT_FALSE(Shown(entry->Frame));
  EXPECT_FALSE(Shown(entry->Lock));
  EXPECT_TRUE(Shown(entry->New));
  EXPECT_EQ(entry->Title->text, free->GetName(Tables()));
  entry->SetData(*level10);
  EXPECT_TRUE(Shown(entry->Lock)) << "level 10 is asked for, the player is level 1";
  // Index 2 is not in the new list, so no mark may be left over from the first entry.
  EXPECT_FALSE(Shown(entry->New));
  entry->SetData(*frame);
  EXPECT_FALSE(Shown(entry->Icon));
  EXPECT_TRUE(Shown(entry->Frame));
  EXPECT_FALSE(Shown(entry->New)) << "a frame is never new, even with index 1 in the list";
}

TEST_F(InfoItems, AMissionRewardSlotShowsReceivedLockedBadgeOrDisabled) {
  const TMissionInfoData* record = Tables().Get_TMissionInfo(101);
  ASSERT_NE(record, nullptr);
  constexpr int kPremium = 5001;  // an offer the new player has not bought
  struct Case {
    const char* name;
    bool complete, receivable, received;
    int premium;
    bool check, lock, alram, disable;
  };
  // The states are tried in a fixed order. Received wins even on an unbought premium track, then
  // comes the lock although the mission is complete, then the badge for a reward that can be
  // claimed, and last the disabled look. One mark shows at a time.
  const Case cases[] = {
      {"received", true, true, true, kPremium, true, false, false, false},
      {"premium not bought", true, true, false, kPremium, false, true, false, false},
      {"complete, free track", true, true, false, 0, false, false, true, false},
      {"not complete", false, false, false, 0, false, false, false, true},
  };
  auto* slot = Make<Item_Info_7Day>("Item/Item/Item_Info_7Day");
  ASSERT_NE(slot, nullptr);
  for (const Case& c : cases) {
    FixtureMission mission;
    mission.record = record;
    mission.complete = c.complete;
    mission.receivable = c.receivable;
    mission.received[0] = c.received;
    int clicked = 0;
    // The item's slots count from 1 and the lists from 0: slot 1 reads received[0] and Rewards[0],
    // and the click hands back 1.
    slot->SetData(mission, 1, c.premium, [&](int i) { clicked = i; });
    EXPECT_EQ(Shown(slot->Check), c.check) << c.name;
    EXPECT_EQ(Shown(slot->Lock), c.lock) << c.name;
    EXPECT_EQ(Shown(slot->Alram), c.alram) << c.name;
    EXPECT_EQ(Shown(slot->Disable), c.disable) << c.name;
    EXPECT_EQ(slot->Cnt->text, std::to_string(record->Rewards[0].Cnt)) << c.name;
    // The click is reported in all four states, locked and disabled too, so deciding what it does
    // is left to the callback.
    slot->OnClick();
    EXPECT_EQ(clicked, 1) << c.name;
  }
}

TEST_F(InfoItems, APassRewardShowsItsMarksAndHandsBackItsNumbers) {
  auto* pass = Make<Item_Info_Pass>("Item/Item/Item_Info_Pass");
  ASSERT_NE(pass, nullptr);
  int got[3] = {0, 0, 0};
  // The three flags are select, lock and complete, in that order. The closing numbers 4, 1 and 2
  // differ, so a swapped pair in the callback would be noticed.
  pass->SetData(Item(kGem, 30), true, false, true, 4, 1, 2, [&](int a, int b, int c) {
    got[0] = a;
    got[1] = b;
    got[2] = c;
  });
  EXPECT_EQ(pass->Cnt->text, "x30");
  EXPECT_TRUE(Shown(pass->Select));
  EXPECT_FALSE(Shown(pass->Lock));
  EXPECT_TRUE(Shown(pass->Complete));
  EXPECT_FALSE(Shown(pass->Dot)) << "nothing here shows the dot";
  f.Tap(pass->GetObject());
  EXPECT_EQ(got[0], 4);
  EXPECT_EQ(got[1], 1);
  EXPECT_EQ(got[2], 2);
}

TEST_F(InfoItems, SkinCardsShowTheirStarsAndLockAndAHeroWithoutFigureHidesItsCard) {
  const TSkinInfoData* bunker = Tables().Get_TSkinInfo(100);
  const TSkinInfoData* hero = Tables().Get_TSkinInfo(200);
  ASSERT_TRUE(bunker != nullptr && hero != nullptr);
  auto* card = Make<Item_Info_Equip_Skin>("Item/Item/Item_Info_Equip_Skin");
  ASSERT_NE(card, nullptr);
  card->SetData(*bunker);
  EXPECT_TRUE(Shown(card->Lock)) << "not owned";
  // Two calls bring the skin to level 2, which is where the two lit stars below come from. The
  // card keeps its old look until SetData runs again.
  User().AddSkinLv(bunker->Idx);
  User().AddSkinLv(bunker->Idx);
  card->SetData(*bunker);
  EXPECT_FALSE(Shown(card->Lock));
  ASSERT_NE(card->Star, nullptr);
  // The row has five slots; a skin's top level above that changes nothing.
  const int lit = bunker->MaxLevel <= 5 ? 2 : 0;
  int litShown = 0;
  // Counts lit overlays over the whole row, so one star too many fails as well as one too few.
  for (engine::Object* on : card->Star->On) litShown += Shown(on);
  EXPECT_EQ(litShown, lit);

  auto* unitCard = Make<Item_Info_Equip_Skin_Unit>("Item/Item/Item_Info_Equip_Skin_Unit");
  ASSERT_NE(unitCard, nullptr);
  unitCard->SetData(*hero);
  ASSERT_TRUE(unitCard->GetObject()->ActiveSelf()) << "hero " << hero->Group << " has a figure";
  // The figure has to be loaded before its current animation on track 0 can be read.
  ASSERT_TRUE(unitCard->Char != nullptr && unitCard->Char->IsValid());
  auto idle = unitCard->Char->GetCurrent(0);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->timeScale, 0.0F) << "the hero stands still in the first frame of its idle pose";
  // A copy is changed, so the shared table record keeps its group. Group 99 plays the hero without
  // a figure, for whom the whole card is hidden, not just the figure.
  TSkinInfoData noFigure = *hero;
  noFigure.Group = 99;
  unitCard->SetData(noFigure);
  EXPECT_FALSE(unitCard->GetObject()->ActiveSelf());
}

TEST_F(InfoItems, AnEquipmentPositionMovesItsBadgeAndLeavesNoneBehind) {
  ContentNotices& notices = f.game.Main().Notices();
  // The lobby has bindings of its own, so the checks compare with this starting number and not
  // with 0.
  const std::size_t before = notices.AlramCount();
  auto* equip = Make<Item_Info_Equip>("Item/Item/Item_Info_Equip");
  ASSERT_NE(equip, nullptr);
  UDeck& deck = User().GetDeckInfo(-1);
  equip->SetData(deck, User().Bunker.Equip[EEquipType::Shield]);
  EXPECT_EQ(equip->BoundContent(), EContentType::Equip_Shield);
  EXPECT_EQ(notices.AlramCount(), before + 1);
  EXPECT_FALSE(equip->Power->text.empty());
  EXPECT_FALSE(equip->Grade->text.empty());
  // The same item moves to another position: the count stays one above the start only if the old
  // binding is dropped as the new one is made.
  equip->SetData(deck, User().Bunker.Equip[EEquipType::Booster]);
  EXPECT_EQ(equip->BoundContent(), EContentType::Equip_Booster);
  EXPECT_EQ(notices.AlramCount(), before + 1) << "the old binding went";
  equip->GetObject()->Destroy();
  // The count is read after a step, so that the destroyed item has had its chance to give up its
  // binding.
  f.game.Step();
  EXPECT_EQ(notices.AlramCount(), before);
}

TEST_F(InfoItems, ABuffCardCarriesItsValueAsAPercentageBelowOne) {
  struct Case {
    float value;
    double shown;
  };
  // Below one in size the value is a share and is multiplied by 100, with its sign dropped: -0.25
  // gives 25. From one upwards it stays, so 1.5 is 1.5. No float holds 0.0125 exactly, yet the
  // double must come out as 1.25, so the float's error may not show through.
  const Case cases[] = {{-0.25F, 25.0}, {1.5F, 1.5}, {0.125F, 12.5}, {0.0125F, 1.25}, {0.0F, 0.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Item_Dungeon_BuffCard::ShownValue(c.value), c.shown) << c.value;
  const TBuffOptionInfoData* buff = Tables().Get_TBuffOptionInfo(3);
  ASSERT_NE(buff, nullptr);
  auto* card = Make<Item_Dungeon_BuffCard>("Item/Item/Item_Dungeon_BuffCard");
  ASSERT_NE(card, nullptr);
  card->SetData(*buff, 1);
  EXPECT_EQ(card->Name->text, buff->GetName(Tables()));
  // The description is filled with the converted number, 10.0, in the same form that ShownValue
  // gives.
  EXPECT_EQ(card->Desc->text, buff->GetDesc(Tables(), {10.0}));
}

TEST_F(InfoItems, AClearRowShowsItsHeroesAndEmptyPlacesAndUpgradeMarks) {
  auto* row = Make<Item_ClearList>("Item/Lobby/Item_ClearList");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->Units.size(), 5u);
  UStage_ClearListInfo clear;
  clear.NickName = "<b>Ace</b>";
  clear.Power = 12345;
  clear.ProfileIcon = 1;
  clear.ProfileFrame = 1;
  // The second number is the rank, read back as "4" for the first hero, and the third the
  // upgrades: none for the first, 9 for the second. Two heroes on five places leave three empty.
  clear.Units = {{3, 4, 0}, {5, 2, 9}};
  row->SetData(clear);
  EXPECT_EQ(row->NickName->text, "<b>Ace</b>") << "the name stands as the player wrote it";
  EXPECT_EQ(row->Power->text, "12345");
  int heroes = 0;
  // The back shows on an empty place, so a hidden one counts as a hero.
  for (Item_ClearList_UnitInfo* place : row->Units) heroes += !Shown(place->Back);
  EXPECT_EQ(heroes, 2);
  // Counts the lit marks of one place; 9 upgrades on three marks must stop at 3 and not run past
  // the list.
  const auto marks = [](const Item_ClearList_UnitInfo* place) {
    int on = 0;
    for (engine::Object* mark : place->SocketOn) on += Shown(mark);
    return on;
  };
  EXPECT_EQ(marks(row->Units[0]), 0);
  EXPECT_EQ(marks(row->Units[1]), 3) << "more upgrades than marks light them all";
  EXPECT_EQ(row->Units[0]->Rank->text, "4");
}

TEST_F(InfoItems, ADailyMissionRowShowsOneCountAndLeavesTheListOnlyAfterASuccessfulClaim) {
  const TMissionInfoData* record = Tables().Get_TMissionInfo(101);
  ASSERT_NE(record, nullptr);
  auto* row = Make<Item_DailyMission_List>("Item/Lobby/Item_DailyMission_List");
  ASSERT_NE(row, nullptr);
  FixtureMission mission;
  mission.record = record;
  mission.cnt = record->m_Cnt;
  mission.complete = false;  // its count is reached but its start time lies ahead
  int removed = 0;
  int sent = 0;
  // The host's lambda reads this by reference when it is called, so changing it later changes the
  // next claim's answer without a new SetData.
  int answer = 0;
  const UMissionView* went = nullptr;
  Item_DailyMission_List::Host host;
  // Answers at once, within the tap, so the outcome can be checked without stepping the game.
  host.ReceiveReward = [&](const UMissionView&, std::function<void(int)> done) {
    ++sent;
    done(answer);
  };
  host.ListRemove = [&](const UMissionView&) { ++removed; };
  host.Go = [&](const UMissionView& m) { went = &m; };
  row->SetData(mission, nullptr, host);
  EXPECT_EQ(row->GaugeText->text, std::to_string(record->m_Cnt) + "/" + std::to_string(record->m_Cnt));
  EXPECT_FLOAT_EQ(row->Gauge->fillAmount, 1.0F);
  // The gauge is full, but the button follows IS_Complete and not the count, so the row offers the
  // way to the mission and no claim.
  EXPECT_TRUE(Shown(row->MoveBtn->GetObject()));
  EXPECT_FALSE(Shown(row->ClaimBtn->GetObject()));
  engine::ui::Color grey;
  // Asserted, so that a failed parse cannot leave a default colour to compare with.
  ASSERT_TRUE(engine::ui::Color::Parse("#626482", grey));
  EXPECT_EQ(row->BG->color, grey);
  f.Tap(row->MoveBtn->GetObject());
  EXPECT_EQ(went, &mission);

  mission.complete = true;
  // The row takes in the mission's new state through SetData; the claim button is expected only
  // after it.
  row->SetData(mission, nullptr, host);
  EXPECT_TRUE(Shown(row->ClaimBtn->GetObject()));
  struct Case {
    int result;
    int removedAfter;
  };
  // An answer of 0 is success and takes the row out; anything else tried here, the 1, leaves it.
  // The failure comes first, as removed adds up over both rounds.
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    answer = c.result;
    f.Tap(row->ClaimBtn->GetObject());
    EXPECT_EQ(removed, c.removedAfter) << "answer " << c.result;
  }
  // Both taps reached the host, so a failed claim does not block a second try.
  EXPECT_EQ(sent, 2);
}

TEST_F(InfoItems, AGuideRowInTheLobbyLeadsToItsPlaceOrToTheLockNotice) {
  auto* row = Make<Item_GuideList>("Item/Lobby/Item_GuideList");
  ASSERT_NE(row, nullptr);
  std::function<void()> handed;
  EContentType closedWith = EContentType::None;
  // Keeps the action without running it, so the test decides when it happens and can look at the
  // content first.
  const auto close = [&](std::function<void()> action, EContentType content) {
    handed = std::move(action);
    closedWith = content;
  };
  row->SetData(EContentType::Stage_Normal, close);
  EXPECT_EQ(row->Title->text, Tables().GetString(90010));
  f.Tap(row->Btn->GetObject());
  EXPECT_EQ(closedWith, EContentType::Stage_Normal);
  // Only the presence of the action is checked; it is not run, so the lobby stays as it is for the
  // second half.
  EXPECT_TRUE(static_cast<bool>(handed));

  // Elite stages are locked for a new player: the row hands on the notice instead.
  ASSERT_TRUE(f.game.Main().Notices().IsLockContent(EContentType::Stage_Elite, false));
  row->SetData(EContentType::Stage_Elite, close);
  f.Tap(row->Btn->GetObject());
  ASSERT_TRUE(static_cast<bool>(handed));
  // The notice opens only when the handed action runs, not on the tap. Settle then gives the box
  // time to stand before it is looked up.
  handed();
  ASSERT_TRUE(f.Settle());
  MsgBoxBase* box = f.game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPopupName(), PopupName::Msg_Notice);
}

}  // namespace
}  // namespace bunker_test
