#include "user/user_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/user/records/stage_fixture.h"
#include "tests/user/records/user_fixture.h"

using user_test::Answer;
using user_test::Tables;

namespace {

constexpr int kCoin = static_cast<int>(EItemIdx::Coin);
constexpr int kPlate = static_cast<int>(EItemIdx::Plate_Uncommon);
constexpr int kPlateRare = static_cast<int>(EItemIdx::Plate_Rare);

// A whole user-info answer: player, bunker, shield, heroes, skins, skin skills, equipment, decks,
// stages, clear records, items, shop and time deals.
constexpr const char* kFullAnswer = R"([
  {"lvl": 7, "nickname": "Rook", "change_nick": 1, "profile_icon": 3, "profile_frame": 4, "iap_count": 2},
  [5, 1, 2, 0, 11, 12],
  [],
  [[101, 4, 1], [102, 9, 0]],
  [[501, 2], [502, 1]],
  [[2, 0, 501], [2, 1, 502]],
  {"equip_1": 1, "equip_2": 2, "equip_3": 3, "equip_4": 4, "equip_5": 5, "equip_6": 6},
  [{"deck_idx": 0, "choose": 0, "equip_item": {}, "equip_chip": {}},
   {"deck_idx": 1, "choose": 1,
    "equip_item": {"equip_2": {"item_idx": 3100, "item_seq": 77}},
    "equip_chip": {"equip_2": {"slot_1": 8200, "slot_2": 0, "slot_3": 8201}}}],
  [[1, 14, 1000, 2000, 3, 40], [2, 2, 1100, 2100, 1, 5]],
  [[1, 14, 3, 1, 1, 0, [0, 0, 0]], [1, 15, 2, 1, 0, 0, [20, 95, 87]]],
  [[1, 0, 120, 0], [2, 0, 0, 0], [4, 0, 5000000000, 1], [3100, 77, 1, 1]],
  [],
  []
])";

}  // namespace

TEST(UserInfo, NewPlayerHasTheStartingValues) {
  UserInfo user;
  EXPECT_EQ(user.LV, 1);
  EXPECT_EQ(user.DeckIdx, 0);
  EXPECT_EQ(user.PresetOpenShopIdx, (std::array<int32_t, 6>{0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(user.Info.at(EProfilePos::Icon), 0);
  EXPECT_EQ(user.Info.at(EProfilePos::Frame), 0);
  EXPECT_EQ(user.Bunker.Equip.size(), 6u);
  EXPECT_EQ(user.GetOpenPresetCnt(), 3);
  EXPECT_TRUE(user.GetMyItems().empty());
}

TEST(UserInfo, FullUserReadFillsEveryRecord) {
  UserInfo user;
  Answer answer(kFullAnswer);
  ASSERT_EQ(user.READ_RES_USER_INFO_ALL(answer.Root()), 0);
  EXPECT_EQ(user.LV, 7);
  EXPECT_EQ(user.Name, "Rook");
  EXPECT_TRUE(user.IsNickChange);
  EXPECT_EQ(user.Info.at(EProfilePos::Icon), 3);
  EXPECT_EQ(user.Info.at(EProfilePos::Frame), 4);
  EXPECT_EQ(user.iap_count, 2);
  EXPECT_EQ(user.Bunker.LV, 5);
  EXPECT_EQ(user.Bunker.Upgrade, (std::array<int32_t, 3>{1, 2, 0}));
  EXPECT_EQ(user.Bunker.Skin.at(ESkinType::Cannon), 11);
  EXPECT_EQ(user.Bunker.Skin.at(ESkinType::Bunker), 12);
  EXPECT_EQ(user.Units.at(101).LV, 4);
  EXPECT_EQ(user.Units.at(101).Skin, 1);
  EXPECT_EQ(user.Units.at(102).LV, 9);
  EXPECT_EQ(user.Skin, (std::map<int32_t, int32_t>{{501, 2}, {502, 1}}));
  EXPECT_EQ(user.UnitSkinSkill, (std::array<int32_t, 3>{501, 502, 0}));
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(user.GetEquip(static_cast<EEquipType>(p)).LV, p);
  EXPECT_EQ(user.DeckIdx, 1);
  EXPECT_EQ(user.ChangeDeck, 1);
  EXPECT_EQ(user.GetDeckInfo(1).GetEquipment(EEquipType::Radar), (std::pair<int32_t, int64_t>{3100, 77}));
  EXPECT_EQ(user.GetDeckInfo(1).GetChips(EEquipType::Radar), (std::vector<int32_t>{8200, 0, 8201}));
  const UStage& normal = user.GetStage(EContentType::Stage_Normal);
  EXPECT_EQ(normal.Clear, 14);
  EXPECT_EQ(normal.LTime, 1000);
  EXPECT_EQ(normal.ETime, 2000);
  EXPECT_EQ(normal.Cnt, 3);
  EXPECT_EQ(normal.TotalCnt, 40);
  EXPECT_EQ(user.GetStage(EContentType::Stage_Elite).Clear, 2);
  ASSERT_EQ(normal.ClearRewards.size(), 2u);
  // Three stars: the best results are not taken; two stars: round, time and rate in hundredths.
  EXPECT_EQ(normal.ClearRewards[0].Time, -1);
  EXPECT_EQ(normal.ClearRewards[0].RewardStates, (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(normal.ClearRewards[1].Round, 20);
  EXPECT_EQ(normal.ClearRewards[1].Time, 95);
  EXPECT_FLOAT_EQ(normal.ClearRewards[1].Rate, 0.87f);
  EXPECT_EQ(user.Exp(), 120);
  EXPECT_EQ(user.Cash(), 5000000000);  // a count above the 32-bit range is kept whole
  EXPECT_TRUE(user.GetItem(3100, 77).IsLock);
}

TEST(UserInfo, AnswerWithABrokenGroupFailsButStillAppliesTheOthers) {
  UserInfo user;
  // Element 0 is not a map and the item list is missing entirely.
  Answer answer(R"([7, [2, 0, 0, 0, 0, 0], [], [], [], [], {"equip_1": 1, "equip_2": 1, "equip_3": 1,
                  "equip_4": 1, "equip_5": 1, "equip_6": 1}, [], [], []])");
  EXPECT_EQ(user.READ_RES_USER_INFO_ALL(answer.Root()), -1);
  EXPECT_EQ(user.LV, 1);
  EXPECT_EQ(user.Bunker.LV, 2);
  Answer notArray(R"({"lvl": 3})");
  EXPECT_EQ(user.READ_RES_USER_INFO_ALL(notArray.Root()), -1);
}

TEST(UserInfo, PartialAnswerUpdatesOnlyWhatItCarries) {
  UserInfo user;
  Answer full(kFullAnswer);
  ASSERT_EQ(user.READ_RES_USER_INFO_ALL(full.Root()), 0);

  // A player node with a missing nickname and a mistyped purchase count: those keep their old
  // values, the level is taken, and the reader reports the failure.
  Answer player(R"({"lvl": 9, "profile_icon": 8, "profile_frame": 4, "iap_count": "many", "change_nick": 2})");
  EXPECT_FALSE(user.READ_RES_USERINFO(player.Root()));
  EXPECT_EQ(user.LV, 9);
  EXPECT_EQ(user.Name, "Rook");
  EXPECT_EQ(user.iap_count, 2);
  EXPECT_EQ(user.Info.at(EProfilePos::Icon), 8);
  EXPECT_FALSE(user.IsNickChange);

  // An item answer that merges: only item 2 changes, every other item stays.
  Answer items(R"([[2, 0, 900, 0]])");
  EXPECT_TRUE(user.READ_RES_ITEMINFO(items.Root(), false));
  EXPECT_EQ(user.Coin(), 900);
  EXPECT_EQ(user.Exp(), 120);
  EXPECT_EQ(user.Cash(), 5000000000);

  // A replace-all item answer empties the rest.
  EXPECT_TRUE(user.READ_RES_ITEMINFO(items.Root(), true));
  EXPECT_EQ(user.Cash(), 0);
  EXPECT_EQ(user.GetMyItems().size(), 1u);
}

TEST(UserInfo, ReadersRefuseWrongShapesWithoutCrashing) {
  UserInfo user;
  const char* shapes[] = {R"(null)", R"(5)", R"("text")", R"([[]])", R"([[1]])", R"([{"a": 1}])", R"({})"};
  for (const char* shape : shapes) {
    Answer a(shape);
    EXPECT_FALSE(user.READ_RES_USERINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_BUNKERINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_UNITINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_SKININFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_SKINSKILLINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_EQUIPINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_DECKINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_STAGEINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_STAGE_REWARDINFO(a.Root())) << shape;
    EXPECT_FALSE(user.READ_RES_ITEMINFO(a.Root(), false)) << shape;
  }
  EXPECT_EQ(user.LV, 1);
}

TEST(UserInfo, SkinSkillSlotsOutsideTheThreeAreSkipped) {
  UserInfo user;
  Answer answer(R"([[2, 3, 601], [2, -1, 602], [2, 2, 603], [2, 100000, 604]])");
  EXPECT_TRUE(user.READ_RES_SKINSKILLINFO(answer.Root()));
  EXPECT_EQ(user.UnitSkinSkill, (std::array<int32_t, 3>{0, 0, 603}));
}

TEST(UserInfo, BunkerLevelBeyondTheTableShowsTheTopLevelComplete) {
  Tables t;
  UserInfo user(&t.td);
  Answer answer(R"([12, 1, 1, 1, 7, 8])");
  // No bunker table loaded yet: the level is taken as sent.
  ASSERT_TRUE(user.READ_RES_BUNKERINFO(answer.Root()));
  EXPECT_EQ(user.Bunker.LV, 12);
  t.BunkerLevel(9, {1, 1, 1});
  t.BunkerLevel(10, {5, 4, 3});
  ASSERT_TRUE(user.READ_RES_BUNKERINFO(answer.Root()));
  EXPECT_EQ(user.Bunker.LV, 10);
  EXPECT_EQ(user.Bunker.Upgrade, (std::array<int32_t, 3>{5, 4, 3}));
  EXPECT_EQ(user.Bunker.Skin.at(ESkinType::Cannon), 7);
  EXPECT_EQ(user.Bunker.Skin.at(ESkinType::Bunker), 8);
  // A short answer fails and keeps what it could not read.
  Answer shortAnswer(R"([3, 2])");
  EXPECT_FALSE(user.READ_RES_BUNKERINFO(shortAnswer.Root()));
  EXPECT_EQ(user.Bunker.LV, 3);
  EXPECT_EQ(user.Bunker.Upgrade, (std::array<int32_t, 3>{2, 4, 3}));
}

TEST(UserInfo, DeckAnswerMissingSocketFails) {
  UserInfo user;
  Answer answer(R"([{"deck_idx": 2, "choose": 0, "equip_item": {},
                     "equip_chip": {"equip_1": {"slot_1": 8200, "slot_2": 8201}}}])");
  user.DeckIdx = 0;
  EXPECT_FALSE(user.READ_RES_DECKINFO(answer.Root()));
  EXPECT_EQ(user.DeckIdx, 0);
  EXPECT_EQ(user.ChangeDeck, 0);
  EXPECT_EQ(user.GetDeckInfo(2).GetChips(EEquipType::Shield), (std::vector<int32_t>{8200, 8201, 0}));
}

TEST(UserInfo, LevelUpFollowsTheExperienceTable) {
  Tables t;
  t.UserLevel(1, 100);
  t.UserLevel(2, 200);
  t.UserLevel(3, 300);
  t.UserLevel(4, 0);
  UserInfo user(&t.td);
  std::vector<std::tuple<int32_t, int64_t, int64_t>> notices;
  UserInfoHooks hooks;
  hooks.ResChange = [&](int32_t k, int64_t v, int64_t m) { notices.emplace_back(k, v, m); };
  user.SetHooks(hooks);

  user.AddExp(40);
  EXPECT_EQ(user.LV, 1);
  EXPECT_FALSE(user.LvupCheck.has_value());
  EXPECT_EQ(notices.size(), 2u);  // notices are sent even without a level gained
  EXPECT_FLOAT_EQ(user.ExpAmount(), 0.4f);

  user.AddExp(610);  // 650: pays levels 1, 2 and 3, leaving 50
  EXPECT_EQ(user.LV, 4);
  EXPECT_EQ(user.Exp(), 50);
  ASSERT_TRUE(user.LvupCheck.has_value());
  EXPECT_EQ(user.LvupCheck->StartLV, 1);
  EXPECT_EQ(user.LvupCheck->StartExp, 650);
  EXPECT_EQ(notices.back(), std::make_tuple(int32_t{1}, int64_t{50}, int64_t{0}));

  // At the highest level experience only grows and nothing is announced.
  notices.clear();
  user.AddExp(5000000000);
  EXPECT_EQ(user.LV, 4);
  EXPECT_EQ(user.Exp(), 5000000050);
  EXPECT_TRUE(notices.empty());
  EXPECT_FLOAT_EQ(user.ExpAmount(), 1.0f);

  // Writing the experience changes item 1 and nothing else.
  user.SetExp(7);
  EXPECT_EQ(user.Exp(), 7);
  EXPECT_EQ(user.LV, 4);
  user.Init();
  EXPECT_FALSE(user.LvupCheck.has_value());
}

TEST(UserInfo, RewardsApplyToACopyAndRaiseEachAlarmOnce) {
  Tables t;
  t.UserLevel(1, 100);
  t.UserLevel(2, 0);
  t.Item(1, EItemType::Exp);
  t.Item(kCoin, EItemType::Coin);
  t.Item(1101, EItemType::UnitUP);
  t.Item(3100, EItemType::Equip);
  t.Item(7001, EItemType::EquipUP);
  UserInfo user(&t.td);
  user.AddItem(kCoin, 10);

  UserInfo copy(user);
  std::vector<EContentType> alarms;
  UserInfoHooks hooks;
  hooks.CheckAlram = [&](EContentType c) { alarms.push_back(c); };
  copy.SetHooks(hooks);

  RewardInfo coin{ERewardType::Item, kCoin, 50, 0, nullptr, {}};
  RewardInfo unitUp{ERewardType::Item, 1101, 2, 0, nullptr, {}};
  RewardInfo exp{ERewardType::Item, 1, 120, 0, nullptr, {}};
  RewardInfo nothing{ERewardType::Item, kCoin, 0, 0, nullptr, {}};
  RewardInfo piece{ERewardType::Item, 3100, 1, 900, nullptr, {{7, 30}, {8, 40}, {9, 50}}};
  copy.SetRewards({coin, unitUp, coin, exp, nothing, piece});

  EXPECT_EQ(copy.Coin(), 110);
  EXPECT_EQ(copy.GetItem_Idx(1101).GetCnt(), 2);
  EXPECT_EQ(copy.LV, 2);
  EXPECT_EQ(copy.Exp(), 20);
  ASSERT_TRUE(copy.GetItem(3100, 900).IsEquip());
  const auto& equip = static_cast<const UItem_Equip&>(copy.GetItem(3100, 900));
  EXPECT_EQ(equip.CurrentOptions.at(0), (std::pair<int32_t, int32_t>{7, 30}));
  EXPECT_EQ(equip.CurrentOptions.at(2), (std::pair<int32_t, int32_t>{9, 50}));
  std::sort(alarms.begin(), alarms.end());
  EXPECT_EQ(alarms, (std::vector<EContentType>{EContentType::Bunker_Upgrade, EContentType::Bunker_Traning,
                                                EContentType::MyItem_Equip, EContentType::Unit_Upgrade}));
  // The player the copy came from is untouched.
  EXPECT_EQ(user.Coin(), 10);
  EXPECT_EQ(user.LV, 1);
  EXPECT_EQ(user.GetMyItems().size(), 1u);

  alarms.clear();
  copy.SetRewards({});
  EXPECT_TRUE(alarms.empty());

  // Equipment parts re-check the bunker page and the equipment level-up.
  copy.SetRewards({RewardInfo{ERewardType::Item, 7001, 3, 0, nullptr, {}}});
  std::sort(alarms.begin(), alarms.end());
  EXPECT_EQ(alarms, (std::vector<EContentType>{EContentType::Bunker_Upgrade, EContentType::Equip_Upgrade}));
}

TEST(UserInfo, ItemsAreSpentOnlyWhenHeld) {
  UserInfo user;
  user.AddItem(kCoin, 30);
  EXPECT_EQ(user.UseItem(kCoin, 0), nullptr);
  EXPECT_EQ(user.UseItem(kCoin, 31), nullptr);
  EXPECT_EQ(user.Coin(), 30);
  ASSERT_NE(user.UseItem(kCoin, 30), nullptr);
  EXPECT_EQ(user.Coin(), 0);
  EXPECT_FALSE(user.CheckPrice(PriceInfo::Item(kCoin, 1)));
  EXPECT_TRUE(user.CheckPrice(PriceInfo::Item(kCoin, 0)));
}

TEST(UserInfo, DeckPresetsSwitch) {
  Tables t;
  t.Item(8200, EItemType::Chip, 2);  // a radar chip
  UserInfo user(&t.td);
  std::vector<std::pair<int, int>> sent;
  std::function<void(int)> pending;
  int64_t bought2 = 0;
  UserInfoHooks hooks;
  hooks.SendDeckChange = [&](int before, int now, std::function<void(int)> cb) {
    sent.emplace_back(before, now);
    pending = [&user, now, cb](int code) {
      if (code == 0) user.DeckIdx = now;
      if (cb) cb(code);
    };
  };
  hooks.GetBuyCnt = [&](int shop) { return shop == 2 ? bought2 : 0; };
  user.SetHooks(hooks);
  Answer decks(R"([{"deck_idx": 0, "choose": 1, "equip_item": {}, "equip_chip": {"equip_2": {"slot_1": 8200, "slot_2": 0, "slot_3": 0}}},
                   {"deck_idx": 4, "choose": 0, "equip_item": {}, "equip_chip": {"equip_2": {"slot_1": 0, "slot_2": 8200, "slot_3": 0}}}])");
  ASSERT_TRUE(user.READ_RES_DECKINFO(decks.Root()));

  int called = 0;
  user.SelectDeck(0, [&](int) { ++called; });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(called, 0);

  // Preset 4 is closed until shop entry 2 is bought: the chip counts for the active preset only.
  EXPECT_EQ(user.IsUseChip(8200), 0);
  bought2 = 1;
  EXPECT_EQ(user.GetOpenPresetCnt(), 4);
  EXPECT_TRUE(user.IsOpenPreset(4));
  EXPECT_FALSE(user.IsOpenPreset(3));
  EXPECT_EQ(user.IsUseChip(8200), 4);

  user.SelectDeck(2, [&](int code) { called += code == 0 ? 1 : 100; });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (std::pair<int, int>{0, 2}));
  EXPECT_EQ(user.ChangeDeck, 2);
  EXPECT_EQ(&user.GetDeckInfo(-1), &user.GetDeckInfo(2));
  EXPECT_EQ(user.DeckIdx, 0);  // follows only when the server confirms
  pending(0);
  EXPECT_EQ(user.DeckIdx, 2);
  EXPECT_EQ(called, 1);
}

TEST(UserInfo, SingleEquipmentLevelUpChecksThePriceFirst) {
  Tables t;
  t.EquipLevel(EEquipType::Shield, 0, 100, kPlate, 2);
  t.EquipLevel(EEquipType::Shield, 1, 100, kPlate, 2);
  UserInfo user(&t.td);
  std::vector<EEquipType> sent;
  std::vector<int> notices;
  UserInfoHooks hooks;
  hooks.SendEquipLvUp = [&](EEquipType pos, std::function<void(int)> cb) {
    sent.push_back(pos);
    user.ApplyEquipLvUp(pos);
    cb(0);
  };
  hooks.MsgNotice = [&](int text) { notices.push_back(text); };
  user.SetHooks(hooks);

  std::vector<int> results;
  auto cb = [&](int r) { results.push_back(r); };
  user.AddItem(kCoin, 150);
  user.AddItem(kPlate, 1);
  user.Equip_LVUP(EEquipType::Shield, cb);
  EXPECT_EQ(results, (std::vector<int>{UserInfo::ERROR_EQUIP_LV_ITEM}));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(user.IsEquipLvUpAlram());

  user.AddItem(kPlate, 1);
  EXPECT_TRUE(user.IsEquipLvUpAlram());
  user.Equip_LVUP(EEquipType::Shield, cb);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(user.GetEquip(EEquipType::Shield).LV, 1);
  EXPECT_EQ(user.Coin(), 50);
  EXPECT_EQ(user.GetItemCnt(kPlate), 0);

  user.GetEquip(EEquipType::Shield).LV = 2;  // the highest level
  results.clear();
  user.Equip_LVUP(EEquipType::Shield, cb);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(notices, (std::vector<int>{UserInfo::MSG_MAX_LEVEL}));
}

namespace {

struct AllCase {
  const char* name;
  int64_t coins;
  int64_t plates;
  int64_t rare;
  std::map<EEquipType, int> levels;          // starting level per position
  std::map<EEquipType, int> sendLV;          // planned new levels
  std::map<EEquipType, int64_t> materials;   // planned material per position
  int64_t gold;
};

// Shield, radar and mount use the common plate, weapon the rare one; every level costs 10 coins
// and 1 plate; the other positions stay at their highest level (0).
void FillAll(Tables& t) {
  for (EEquipType pos : {EEquipType::Shield, EEquipType::Radar, EEquipType::Mount, EEquipType::Weapon})
    for (int lv = 0; lv < 10; ++lv) t.EquipLevel(pos, lv, 10, pos == EEquipType::Weapon ? kPlateRare : kPlate, 1);
}

}  // namespace

TEST(UserInfo, UpgradeAllPlansWithinOneBudgetPerMaterial) {
  using P = EEquipType;
  const AllCase cases[] = {
      // Levels 3, 3, 5 and money for four levels: both level-3 positions to 4, then to 5.
      {"lowest first", 40, 10, 0, {{P::Shield, 3}, {P::Radar, 3}, {P::Mount, 5}, {P::Weapon, 10}},
       {{P::Shield, 5}, {P::Radar, 5}}, {{P::Shield, 2}, {P::Radar, 2}}, 40},
      // Coins for one level: the first position at the lowest level gets it.
      {"one level", 15, 10, 0, {{P::Shield, 2}, {P::Radar, 2}, {P::Mount, 2}, {P::Weapon, 10}},
       {{P::Shield, 3}}, {{P::Shield, 1}}, 10},
      // Two plates shared by three positions: two levels in all, never one per position.
      {"shared material", 1000, 2, 0, {{P::Shield, 0}, {P::Radar, 0}, {P::Mount, 0}, {P::Weapon, 10}},
       {{P::Shield, 1}, {P::Radar, 1}}, {{P::Shield, 1}, {P::Radar, 1}}, 20},
      // A position on another material keeps its own budget.
      {"separate material", 1000, 1, 3, {{P::Shield, 0}, {P::Radar, 0}, {P::Mount, 0}, {P::Weapon, 0}},
       {{P::Shield, 1}, {P::Weapon, 3}}, {{P::Shield, 1}, {P::Weapon, 3}}, 40},
  };
  for (const AllCase& c : cases) {
    Tables t;
    FillAll(t);
    UserInfo user(&t.td);
    user.AddItem(kCoin, c.coins);
    user.AddItem(kPlate, c.plates);
    user.AddItem(kPlateRare, c.rare);
    for (int p = 1; p <= 6; ++p) user.GetEquip(static_cast<P>(p)).LV = 0;
    for (const auto& [pos, lv] : c.levels) user.GetEquip(pos).LV = lv;
    std::map<P, int> sendLV, sendCnt;
    std::map<P, int64_t> sendExp;
    int64_t gold = -1;
    user.Equip_Check_LVUP_ALL(sendLV, sendCnt, sendExp, gold);
    EXPECT_EQ(sendLV, c.sendLV) << c.name;
    EXPECT_EQ(sendExp, c.materials) << c.name;
    EXPECT_EQ(gold, c.gold) << c.name;
    // The plan never spends more than is held.
    int64_t plates = 0, rare = 0;
    for (const auto& [pos, used] : sendExp) (pos == P::Weapon ? rare : plates) += used;
    EXPECT_LE(plates, c.plates) << c.name;
    EXPECT_LE(rare, c.rare) << c.name;
    EXPECT_LE(gold, c.coins) << c.name;
  }
}

TEST(UserInfo, UpgradeAllSendsThePlanAndAppliesIt) {
  Tables t;
    FillAll(t);
  UserInfo user(&t.td);
  user.AddItem(kCoin, 25);
  user.AddItem(kPlate, 5);
  std::vector<int> notices;
  bool locked = true;
  UserInfoHooks hooks;
  hooks.IsLockContent = [&](EContentType c) { return locked && c == EContentType::Equip_Shield; };
  hooks.MsgNotice = [&](int text) { notices.push_back(text); };
  hooks.SendEquipLvUpAll = [&](const std::map<EEquipType, int>& lv, const std::map<EEquipType, int>&,
                               const std::map<EEquipType, int64_t>& exp, int64_t gold, std::function<void(int)> cb) {
    user.ApplyEquipLvUpAll(lv, exp, gold);
    cb(0);
  };
  user.SetHooks(hooks);
  for (int p = 1; p <= 6; ++p) user.GetEquip(static_cast<EEquipType>(p)).LV = 0;
  user.GetEquip(EEquipType::Weapon).LV = 10;
  int result = -1;
  user.Equip_LVUP_All([&](int r) { result = r; });
  EXPECT_EQ(result, 0);
  // The locked shield is never raised and never blocks the others.
  EXPECT_EQ(user.GetEquip(EEquipType::Shield).LV, 0);
  EXPECT_EQ(user.GetEquip(EEquipType::Radar).LV, 1);
  EXPECT_EQ(user.GetEquip(EEquipType::Mount).LV, 1);
  EXPECT_EQ(user.Coin(), 5);
  EXPECT_EQ(user.GetItemCnt(kPlate), 3);

  user.GetItem_Idx(kCoin)._Cnt = 0;
  user.Equip_LVUP_All([&](int r) { result = r; });
  EXPECT_EQ(notices, (std::vector<int>{UserInfo::MSG_NOTHING_AFFORDABLE}));
  for (auto pos : {EEquipType::Shield, EEquipType::Radar, EEquipType::Mount}) user.GetEquip(pos).LV = 10;
  user.Equip_LVUP_All([&](int r) { result = r; });
  EXPECT_EQ(notices.back(), UserInfo::MSG_MAX_LEVEL);
}

TEST(UserInfo, StoredSettingsAreKeyedByTheAccountNumber) {
  UserInfo a, b;
  a.UserNo = 1001;
  b.UserNo = 1002;
  EXPECT_EQ(a.LocalKey("DeckSort"), "1001_DeckSort");
  EXPECT_NE(a.LocalKey("DeckSort"), b.LocalKey("DeckSort"));
}

namespace {
constexpr int kEnergy = static_cast<int>(EItemIdx::Energy);
constexpr int kPass = static_cast<int>(EItemIdx::GameSpeed2x);
constexpr int kCapItem = 18000;
constexpr int64_t kMinute = 60'000;
constexpr int64_t kDay = 86'400'000;

// Energy of cap `cap`, a unit every `minutes`, +`raise` per active cap item; a timed pass; a cap
// item; the player's clock set by the test.
struct TimedPlayer {
  Tables t;
  int64_t now = 1'000'000'000'000;
  std::unique_ptr<UserInfo> user;
  TimedPlayer(int cap, int minutes, int raise) {
    t.Item(kEnergy, EItemType::Energy, cap);
    auto& energy = const_cast<TItemInfoData&>(*t.td.Get_TItemInfo(kEnergy));
    energy.Value[1] = minutes;
    energy.Value[2] = raise;
    t.Item(kPass, EItemType::GameSpeed);
    t.Item(kCapItem, EItemType::EnergyMax);
    user = std::make_unique<UserInfo>(&t.td);
    UserInfoHooks hooks;
    hooks.ServerTimeMs = [this] { return now; };
    user->SetHooks(hooks);
  }
};
}  // namespace

TEST(UserInfo, EnergyStartsFullAndRechargesOneUnitPerInterval) {
  TimedPlayer p(10, 5, 3);
  UserInfo& user = *p.user;
  // A new energy item is full, at the cap raised by every active cap item.
  user.AddItem(kCapItem, 1);
  EXPECT_EQ(user.GetItemCnt(kEnergy), 13);
  UItem_Interval* energy = user.GetEnergy();
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->GetMaxCnt(), 13);

  // Spent at the cap: the next unit is counted from the moment of spending.
  p.now += 60 * kMinute;
  ASSERT_NE(user.UseItem(kEnergy, 10), nullptr);
  EXPECT_EQ(energy->_Time, p.now);
  EXPECT_EQ(user.GetItemCnt(kEnergy), 3);
  EXPECT_EQ(user.UseItem(kEnergy, 4), nullptr) << "not more than is held";

  // 2.5 intervals later: 5 now; storing it moves the time on by exactly two intervals.
  const int64_t spent = p.now;
  p.now += 12 * kMinute + 30'000;
  EXPECT_EQ(user.GetItemCnt(kEnergy), 5);
  EXPECT_DOUBLE_EQ(energy->GetRemainTime(-1), 150.0);
  energy->CalcCnt();
  EXPECT_EQ(energy->_Cnt, 5);
  EXPECT_EQ(energy->_Time, spent + 10 * kMinute);
  EXPECT_DOUBLE_EQ(energy->GetMaxRemainTime(), 150.0 + 7 * 300.0);

  // A grant may pass the cap; the recharge then waits until the count falls below it.
  user.AddItem(kEnergy, 20);
  EXPECT_EQ(user.GetItemCnt(kEnergy), 25);
  p.now += 100 * kMinute;
  EXPECT_EQ(user.GetItemCnt(kEnergy), 25);

  // When the cap item expires the cap falls back.
  p.now += 2 * kDay;
  EXPECT_EQ(energy->GetMaxCnt(), 10);
}

TEST(UserInfo, TimedPassesAddDaysToTheRunningEndAndAreNeverSpent) {
  TimedPlayer p(10, 5, 0);
  UserInfo& user = *p.user;
  user.AddItem(kPass, 1);
  const int64_t end = p.now + kDay;
  EXPECT_EQ(user.GetItemCnt(kPass), end);
  p.now += kDay / 2;
  user.AddItem(kPass, 3);  // 3 days on top of the half day left
  EXPECT_EQ(user.GetItemCnt(kPass), end + 3 * kDay);
  EXPECT_EQ(user.UseItem(kPass, 1), nullptr);
  // Expired, it reads 0 and a new grant counts from now.
  p.now = end + 5 * kDay;
  EXPECT_EQ(user.GetItemCnt(kPass), 0);
  user.AddItem(kPass, 2);
  EXPECT_EQ(user.GetItemCnt(kPass), p.now + 2 * kDay);
}

TEST(UserInfo, ItemAnswerCarriesTheEnergyTimeAndAPassEnd) {
  TimedPlayer p(10, 5, 0);
  UserInfo& user = *p.user;
  Answer ok(R"([[5, 0, 4, 0, 999000000000], [14, 0, 1, 0, 1000000500000]])");
  ASSERT_TRUE(user.READ_RES_ITEMINFO(ok.Root(), true));
  EXPECT_EQ(user.GetEnergy()->_Time, 999'000'000'000);
  EXPECT_EQ(user.GetItemCnt(kPass), 1'000'000'500'000);
  // The time is required for those kinds: without it the reader fails.
  Answer missing(R"([[5, 0, 4, 0]])");
  EXPECT_FALSE(user.READ_RES_ITEMINFO(missing.Root(), false));
}

TEST(UserInfo, ExperienceExactlyAtTheRequirementGainsTheLevel) {
  Tables t;
  t.UserLevel(1, 100);
  t.UserLevel(2, 200);
  t.UserLevel(3, 0);
  UserInfo user(&t.td);
  user.AddExp(99);
  EXPECT_EQ(user.LV, 1);
  user.AddExp(1);
  EXPECT_EQ(user.LV, 2);
  EXPECT_EQ(user.Exp(), 0);
}

TEST(UserInfo, StageClearKeepsTheBestAndClaimsMarkTheEarnedSteps) {
  Tables t;
  user_test::AddStageChain(t.td);
  UserInfo user(&t.td);
  user.SetClearStage(EContentType::Stage_Normal, 1001, 2, 0.556f, 8, 90);
  user.SetClearStage(EContentType::Stage_Normal, 1001, 1, 0.3f, 10, 60);
  const UStage_ClearReward* r = user.GetStage(EContentType::Stage_Normal).GetClearReward_Idx(1001);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Star, 2);
  EXPECT_FLOAT_EQ(r->Rate, 0.55f);
  EXPECT_EQ(r->Round, 10);
  EXPECT_EQ(r->Time, 90);
  EXPECT_EQ(user.GetStage(EContentType::Stage_Normal).Clear, 1001);
  // A lost battle records its round and time but no clear.
  user.SetClearStage(EContentType::Stage_Normal, 1002, 0, 0.0f, 4, 30);
  EXPECT_EQ(user.GetStage(EContentType::Stage_Normal).Clear, 1001);
  r = user.GetStage(EContentType::Stage_Normal).GetClearReward_Idx(1001);  // the list grew
  ASSERT_NE(r, nullptr);
  user.SetStarRewardsClaimed(EContentType::Stage_Normal, 1001, r->Star);
  EXPECT_TRUE(r->RewardStates[0] && r->RewardStates[1]);
  EXPECT_FALSE(r->RewardStates[2]);
}
