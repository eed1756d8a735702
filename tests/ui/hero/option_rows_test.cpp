// The option and upgrade rows on their shipped templates in a game in the lobby: the before/after
// pair with and without a colour or a second text, the star level (0 shows one unlit star), the
// skin skill row's button looks, its equipped mark and its taps, and the equipment type's level
// and upgrade dot (never at the top level, however much the player holds), and an equipment
// option line plain and after an option change (no previous line, a fall, a rise with a new option);
// the equipment piece row with its name and chip sockets (the bought socket locked until bought).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/core/object.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/game_value_base.h"
#include "tables/item_tables.h"
#include "tables/upgrade_tables.h"
#include "tests/ui/items/items_fixture.h"
#include "ui/hero/item_deck_equip_option_list.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_widgets.h"
#include "user/records/u_item.h"
#include "user/records/u_item_equip_options.h"
#include "user/user_info.h"

namespace bunker_test {
namespace {

// Builds single rows from their templates in a running lobby, feeds them data and reads back the
// widgets' texts, sprites and active flags. Taps go through the fixture to the callbacks given to
// SetData, which write into locals of the test. Most tests reuse one row for several cases, so
// they also show that a new SetData replaces what the last one left. Expected texts are largely
// built from the same tables as the rows use, with extra checks that they are not empty or alike
// where equality alone would prove little.
struct OptionRows : ::testing::Test {
  ItemsFixture f;
  void SetUp() override { ASSERT_TRUE(f.Enter()); }
  UserInfo& User() { return *f.game.main->GetUserInfo(); }
  const ToolData& Tables() { return *f.game.main->GetToolData(); }
  // Counts the lit overlays, apart from the stars themselves: at level 0 one star is shown and
  // none is lit.
  static int LitStars(const Item_Star& star) {
    int lit = 0;
    for (engine::Object* on : star.On) lit += on->ActiveSelf() ? 1 : 0;
    return lit;
  }
  // Counts the star places that are active, lit or not.
  static int ShownStars(const Item_Star& star) {
    int shown = 0;
    for (engine::Object* s : star.Stars) shown += s->ActiveSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(OptionRows, TheTextPairColoursOnlyTheSecondTextAndOnlyWhenAColourIsGiven) {
  struct Case {
    const char* path;
    const char* color;
    const char* after;
  };
  // The colour is given without its "#", which the row adds. An empty colour means no tag at all,
  // not a tag with an empty value.
  const Case cases[] = {
      {"Item/Unit/Item_Before_AfterText", "", "+5.00%"},
      {"Item/Unit/Item_Before_AfterText", "ff0000", "<color=#ff0000>+5.00%</color>"},
      {"Item/Unit/Item_Deck_Upgrade_List", "00ff00", "<color=#00ff00>+5.00%</color>"},
  };
  for (const Case& c : cases) {
    auto* pair = f.Make<Item_Before_AfterText>(c.path);
    ASSERT_NE(pair, nullptr);
    pair->SetData("Attack", "+5.00%", c.color);
    EXPECT_EQ(pair->_before->text, "Attack") << c.path;
    EXPECT_EQ(pair->_after->text, c.after) << c.path << " " << c.color;
  }
  // Without a second text only the first is set.
  auto* single = f.Make<Item_Before_AfterText>("Item/Unit/Item_Before_AfterText");
  // The text's object is kept before the pointer is cleared, as it is the only way left to look at
  // the second text.
  engine::Object* after = single->_after->GetObject();
  single->_after = nullptr;
  single->SetData("Defence", "12", "ff0000");
  // Both setters must do without the second text: SetData still fills the first, and this call has
  // nothing to style.
  single->SetAfterStyle(10, false);
  EXPECT_EQ(single->_before->text, "Defence");
  // The "12" given above must not have reached the text through any way other than the cleared
  // pointer.
  EXPECT_EQ(after->GetComponent<engine::ui::Text>()->text, "");
}

TEST_F(OptionRows, AStarLevelShowsAtLeastOneStarWithItsCountLitAndReportsItOnATap) {
  auto* row = f.Make<Item_Deck_EffectStar_Prob>("Item/Deck/Item_Deck_EffectStar_Prob");
  ASSERT_NE(row, nullptr);
  // Starts at -1, so a reported level of 0 can be told from no report.
  int tapped = -1;
  // Each tuple is level, stars shown, stars lit. Shown is the larger of 1 and the level: 0 gives 1
  // shown and 0 lit, 4 gives 4 and 4.
  for (const auto& [star, shown, lit] : {std::tuple{0, 1, 0}, std::tuple{1, 1, 1}, std::tuple{4, 4, 4}}) {
    row->SetData(star, [&](int s) { tapped = s; });
    EXPECT_EQ(ShownStars(*row->_star), shown) << star;
    EXPECT_EQ(LitStars(*row->_star), lit) << star;
    f.Tap(row->GetObject());
    EXPECT_EQ(tapped, star);
  }
}

TEST_F(OptionRows, TheSkinSkillRowShowsItsSkillAndButtonStateAndPassesItselfOnATapOfTheButton) {
  const ToolData& td = Tables();
  const TSkinInfoData* skin = td.Get_TSkinInfo(200);
  ASSERT_NE(skin, nullptr);
  const auto skills = skin->GetItemOption_SkinSkill(td);
  ASSERT_FALSE(skills.empty());
  auto* row = f.Make<Item_SkinSkill_List>("Item/Unit/Item_SkinSkill_List");
  ASSERT_NE(row, nullptr);
  const TItemOptionInfoData* got = nullptr;
  Item_SkinSkill_List* gotRow = nullptr;
  // Addresses are stored, not copies, so the checks after the tap prove that the very same record
  // and row come back.
  row->SetData(*skin, *skills.front(), "UI/Unit/Icon_Zhao_Yun", 3, [&](const TItemOptionInfoData& d, Item_SkinSkill_List& r) {
    got = &d;
    gotRow = &r;
  });
  EXPECT_EQ(row->Icon->Lv->text, td.GetString(3003, {3}));
  EXPECT_EQ(row->Desc->text, skin->GetOptionDesc(td, *skills.front(), 3));
  // Both sides of the comparison above come from the table, so two empty texts would match; this
  // rules that out.
  EXPECT_FALSE(row->Desc->text.empty());

  // True selects string 28 with the equip image, false string 29 with the other one. Label and
  // picture have to change together.
  row->SetBtnState(true);
  EXPECT_EQ(row->Btn->Label->text, td.GetString(28));
  EXPECT_EQ(row->Btn->BG->sprite, row->_equipImage);
  row->SetBtnState(false);
  EXPECT_EQ(row->Btn->Label->text, td.GetString(29));
  EXPECT_EQ(row->Btn->BG->sprite, row->_unEquipImage);
  // If the two strings were equal, the label checks above would pass on a button that never
  // changed its text.
  EXPECT_NE(td.GetString(28), td.GetString(29));

  row->SetCurrentEquip(true);
  EXPECT_TRUE(row->Icon->Equip->ActiveSelf());
  row->SetCurrentEquip(false);
  EXPECT_FALSE(row->Icon->Equip->ActiveSelf());

  f.Tap(row->Btn->GetObject());
  EXPECT_EQ(got, skills.front());
  EXPECT_EQ(gotRow, row);
  // The icon alone reports its skill through its own callback only.
  const TItemOptionInfoData* iconGot = nullptr;
  // This replaces only the icon's callback; the row's own stays in place. Clearing got first lets
  // a stray call to the row's callback show up after the tap.
  row->Icon->SetData(*skills.front(), "", 1, [&](const TItemOptionInfoData& d) { iconGot = &d; });
  got = nullptr;
  f.Tap(row->Icon->GetObject());
  EXPECT_EQ(iconGot, skills.front());
  EXPECT_EQ(got, nullptr);
}

TEST_F(OptionRows, TheEquipmentTypeDotShowsOnlyBelowTheTopLevelWithEveryPriceHeld) {
  const ToolData& td = Tables();
  UserInfo& user = User();
  const EEquipType type = EEquipType::Shield;
  const int top = td.Get_MaxLV_Equip(type);
  // With a top level above 1, the case one below the top is not the level 0 case again.
  ASSERT_GT(top, 1);
  auto* row = f.Make<Item_Deck_Upgrade_BaseItem>("Item/Deck/Item_Deck_Upgrade_BaseItem");
  ASSERT_NE(row, nullptr);
  bool tapped = false;
  // Sets the level, then the items its upgrade costs, read from the record at that same level.
  // Short means one item less of each price: for a price of 50, 49 are held. A level with no
  // upgrade record leaves the counts alone.
  auto give = [&](int lv, bool enough) {
    user.Bunker.Equip[type].LV = lv;
    if (const TUpgrade_EquipData* up = td.Get_TUpgrade_Equip(type, lv))
      for (const PriceInfo& p : up->Price) user.GetItem(p.Value)._Cnt = enough ? p.Cnt : p.Cnt - 1;
  };
  struct Case {
    int lv;
    bool enough;
    bool dot;
  };
  // The dot needs both a level above and the full price: level 0 shows it only with enough, and
  // the top level does not show it even so.
  const Case cases[] = {{0, true, true}, {0, false, false}, {top - 1, true, true}, {top, true, false}};
  for (const Case& c : cases) {
    give(c.lv, c.enough);
    // Giving the price of the level below makes sure the player holds something, so the dot is
    // missing because of the level and not for want of items. That call also lowers the level,
    // which is why the top is written back after it.
    if (c.lv == top) give(top - 1, true), user.Bunker.Equip[type].LV = top;  // held, but nothing above
    row->SetData(type, [&] { tapped = true; });
    EXPECT_EQ(row->LV->text, td.GetString(3009, {c.lv}));
    EXPECT_EQ(row->Dot->ActiveSelf(), c.dot) << "level " << c.lv << (c.enough ? " enough" : " short");
  }
  EXPECT_FALSE(row->Name->text.empty());
  row->SelectActive(true);
  EXPECT_TRUE(row->Select->ActiveSelf());
  f.Tap(row->GetObject());
  EXPECT_TRUE(tapped);
}

TEST_F(OptionRows, TheEquipmentPieceRowShowsTheWornPieceItsNameAndItsChipSockets) {
  const ToolData& td = Tables();
  auto* row = f.Make<Item_Deck_Option_BaseItem>("Item/Deck/Item_Deck_Option_BaseItem");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->Chips.size(), 3u);
  UDeck deck;
  const UEquip shield{EEquipType::Shield, 4};
  struct Case {
    const char* name;
    int32_t piece;                 // 0: the deck sets none
    std::vector<int32_t> chips;
    std::vector<bool> shown, open;
  };
  const Case cases[] = {
      {"no piece set: the base item, one chip", 0, {20010}, {true, true, true}, {true, true, false}},
      {"a piece with three chips: the bought socket stays locked", 10001, {20010, 20011, 0}, {true, true, true}, {true, true, false}},
  };
  bool tapped = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A piece of 0 stands for a position the deck leaves unset; the second number is then 0 as
    // well.
    deck.Equip[EEquipType::Shield] = {c.piece, c.piece > 0 ? 7 : 0};
    // GetChips hands out a reference, so the assignment changes the deck itself, which the row
    // then reads.
    deck.GetChips(EEquipType::Shield) = c.chips;
    row->SetData(deck, shield, [&] { tapped = true; });
    // Without a piece the row falls back to the type's base item; with one, to the piece itself.
    // Here that is the shield's base item for the first case and 10001 for the second.
    const int shown = c.piece > 0 ? c.piece : GameValue::GetBaseEquipItemIdx(static_cast<int>(EEquipType::Shield));
    const TItemInfoData* record = td.Get_TItemInfo(shown);
    ASSERT_NE(record, nullptr);
    // Compares record pointers, so the row must hold the table's own entry and not one that merely
    // looks alike.
    EXPECT_EQ(row->Item->ItemData, record);
    EXPECT_FALSE(row->Item->Cnt->GetObject()->ActiveSelf()) << "no count on a worn piece";
    EXPECT_EQ(row->Name->text, record->GetDesc(td));
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(row->Chips[i]->GetObject()->ActiveSelf(), c.shown[i]) << i;
      if (!c.shown[i]) continue;
      // The chip list may be shorter than the three sockets: in the first case only socket 0 has
      // an entry, and sockets 1 and 2 must read 0.
      EXPECT_EQ(row->Chips[i]->ChipIdx(), i < c.chips.size() ? c.chips[i] : 0) << i;
      EXPECT_EQ(row->Chips[i]->IsOpen(), c.open[i]) << i;
    }
  }
  row->SelectActive(true);
  EXPECT_TRUE(row->Select->ActiveSelf());
  f.Tap(row->GetObject());
  EXPECT_TRUE(tapped);
}

TEST_F(OptionRows, AnEquipmentOptionLineShowsItsValueAndAfterAChangeWhatChanged) {
  const ToolData& td = Tables();
  UItem_Equip piece;
  piece.Idx = 10002;  // a tier 2 shield: options reach 20
  // The gauge and "x/20" figures in the cases rest on this maximum, so a change in the table fails
  // here first.
  ASSERT_EQ(EquipOptions::GetMaxOptionValue(td, piece), 20);
  // A piece with no option lines must give an empty name rather than fail on the missing line.
  const std::string a = EquipOptions::GetOptionName(td, UItem_Equip{}, 0);
  EXPECT_TRUE(a.empty()) << "no line, no name";
  // Used as the colour code in the expected tags, where it stands straight after the "#".
  const std::string c = td.GetString(9);
  auto* row = f.Make<Item_Deck_Equip_Option_List>("Item/Deck/Item_Deck_Equip_Option_List");
  ASSERT_NE(row, nullptr);
  using Line = std::pair<int32_t, int32_t>;
  // An option missing from the table becomes "?", so the case fails with a readable title instead
  // of reading through a null pointer.
  auto name = [&](int32_t option) {
    const TItemOptionInfoData* o = td.GetItemOptionInfo(option);
    return o != nullptr ? o->GetDesc(td, {}) : std::string("?");
  };
  struct Case {
    const char* what;
    std::optional<Line> before;
    Line now;
    bool change;
    std::string title;
    float gauge;
    bool changeGauge;
    std::string value;
    bool star;
    bool interactable;
  };
  // The main gauge starts from the earlier value if there is one: 15 of 20 is 0.75, 5 of 20 is
  // 0.25. After a fall the earlier value stays in the text too, so 15 to 10 reads "15/20". After a
  // rise the new value is coloured and the change gauge appears, and the title names both options
  // only if they differ. The star needs a present value of 20, and any changed line has its button
  // off.
  const Case cases[] = {
      {"plain", {}, {140, 10}, false, name(140), 0.5F, false, "10/20", false, true},
      {"plain at the top", {}, {140, 20}, false, name(140), 1.0F, false, "20/20", true, true},
      {"changed, no line before", {}, {140, 10}, true, name(140), 0.5F, false, "10/20", false, false},
      {"fell", Line{140, 15}, {140, 10}, true, name(140), 0.75F, false, "15/20", false, false},
      {"rose into another option", Line{140, 5}, {141, 16}, true,
       name(140) + ">><color=#" + c + ">" + name(141) + "</color>", 0.25F, true, "<color=#" + c + ">16</color>/20", false, false},
      {"rose to the top", Line{141, 19}, {141, 20}, true, name(141), 0.95F, true, "<color=#" + c + ">20</color>/20", true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    piece.CurrentOptions = {{1, k.now}};
    // The piece is shared by all the cases, so the earlier line is cleared first; otherwise a case
    // without one would take over the last case's.
    piece.BeforeOptions.clear();
    if (k.before) piece.BeforeOptions[1] = *k.before;
    int tapped = -1;
    row->SetData(piece, 1, k.change, [&](Item_Deck_Equip_Option_List& r, int idx) {
      EXPECT_EQ(&r, row);
      tapped = idx;
    });
    EXPECT_EQ(row->Title->text, k.title);
    EXPECT_FLOAT_EQ(row->Gauge->fillAmount, k.gauge);
    EXPECT_EQ(row->ChangeGauge->GetObject()->ActiveSelf(), k.changeGauge);
    EXPECT_EQ(row->Value->text, k.value);
    EXPECT_EQ(row->StarOn->ActiveSelf(), k.star);
    EXPECT_EQ(row->Btn->interactable, k.interactable);
    // The animation moves the gauge only while the change gauge shows, never past the new value.
    row->SetGauge(0.5F);
    const float newPer = EquipOptions::GetOptionPer(td, piece, 1);
    // Moves by the given share from the old to the new value. For 5 to 16 that is 0.25 + 0.5 *
    // (0.8 - 0.25) = 0.525. Without a change gauge the fill stays where SetData put it.
    EXPECT_FLOAT_EQ(row->Gauge->fillAmount, k.changeGauge ? k.gauge + 0.5F * (newPer - k.gauge) : k.gauge);
    // A share above 1 is held at the end: for 5 to 16 the fill stops at 0.8 instead of running on
    // to 1.9.
    row->SetGauge(3.0F);
    EXPECT_FLOAT_EQ(row->Gauge->fillAmount, k.changeGauge ? newPer : k.gauge);
    // Calls the handler directly instead of tapping, so the line number comes back even in the
    // cases whose button is not interactable.
    row->OnClick();
    EXPECT_EQ(tapped, 1);
  }
  // Lock mark and background are switched as a pair, and unlocking has to restore both.
  row->SetLock(true);
  EXPECT_EQ(row->Lock->sprite, row->_lock);
  EXPECT_EQ(row->Bg->sprite, row->_lockBg);
  row->SetLock(false);
  EXPECT_EQ(row->Lock->sprite, row->_open);
  EXPECT_EQ(row->Bg->sprite, row->_openBg);
}

}  // namespace
}  // namespace bunker_test
