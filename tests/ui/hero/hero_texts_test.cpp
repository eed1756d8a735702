// The hero screens' texts as tables of cases: a stat's value with the next level's change in
// each option's pattern (a change that rounds away reads as no change), the level bonus sum in
// whole percents, and the buff word of a card description wrapped in its link; then taps on and
// beside that link on the real description text of a card face.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "tables/card_tables.h"
#include "tables/game_value_base.h"
#include "tables/tool_data.h"
#include "tests/ui/items/items_fixture.h"
#include "ui/hero/item_lobby_unit_upgrade.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/lobby/item_main_play_lobby_unit.h"

namespace bunker_test {
namespace {

// Checks hero-screen text at two depths: three tests call static formatters and compare whole
// strings, and the last drives a real card face with clicks. SetUp brings the game up through
// ItemsFixture, and the tables are read through that running game, so Tables() may be called only
// after SetUp has passed. GoogleTest builds a new fixture object for each test, so no state passes
// from one to the next. The formatter tests take their expected words from the loaded tables where
// these hold names, and from literals elsewhere.
struct HeroTexts : ::testing::Test {
  ItemsFixture f;
  void SetUp() override { ASSERT_TRUE(f.Enter()); }
  const ToolData& Tables() { return *f.game.main->GetToolData(); }
};

TEST_F(HeroTexts, StatValuesFollowTheirOptionsPatternAndShowOnlyAVisibleChange) {
  struct Case {
    EOptionType option;
    double now;
    double next;
    const char* shown;
  };
  // The value and its change are rounded apart: 5.714 to 6.0 reads "5.71" for the value, but the
  // change of 0.286 reads "+0.3". The option decides whether closing zeros stay, so 2.0 is "2.0"
  // for Atk and "2" for CoolTimeBase. A fall carries its own minus sign and no plus.
  const Case cases[] = {
      {EOptionType::Atk, 1.5, 1.7, "1.5+0.2"},
      {EOptionType::Atk, 1.5, 1.5, "1.5"},
      {EOptionType::Atk, 1.5, 1.52, "1.5"},  // +0.02 at one decimal is no change, never "1.50"
      {EOptionType::Atk, 2.0, 1.5, "2.0-0.5"},
      {EOptionType::CoolTimeBase, 1.35, 1.35, "1.35"},
      {EOptionType::CoolTimeBase, 2.0, 2.0, "2"},
      {EOptionType::CoolTime_Per, 1.35, 1.25, "1.35-0.1"},
      {EOptionType::Atk_Dis, 5.714, 6.0, "5.71+0.3"},
      {EOptionType::AreaBase, 0.5, 0.75, "0.50+0.25"},
      {EOptionType::Move_Dis_Base, 2.857, 2.857, "2.86"},
      {EOptionType::Area, 120.0, 130.0, "120.0+10.0"},
  };
  const ToolData& td = Tables();
  for (const Case& c : cases)
    EXPECT_EQ(Item_Lobby_Unit_Upgrade::FormatValue(td, c.option, c.now, c.next), c.shown)
        << static_cast<int>(c.option) << " " << c.now << " -> " << c.next;
  const std::string fire = GameValue::ElementName(td, static_cast<EElement>(1));
  const std::string water = GameValue::ElementName(td, static_cast<EElement>(2));
  // With equal names the two arrow cases below could not show which side is the current element
  // and which the next.
  ASSERT_NE(fire, water);
  EXPECT_EQ(Item_Lobby_Unit_Upgrade::FormatValue(td, EOptionType::Element, 1.0, 1.0), fire);
  EXPECT_EQ(Item_Lobby_Unit_Upgrade::FormatValue(td, EOptionType::Element, 1.0, 2.0), fire + "→" + water);
  // 1.4 goes to 1 and 2.5 to 2, so the text equals that of 1 and 2. Rounding halves upwards would
  // give element 3 on the right.
  EXPECT_EQ(Item_Lobby_Unit_Upgrade::FormatValue(td, EOptionType::Element, 1.4, 2.5), fire + "→" + water)
      << "each taken to the nearest whole number, halves to the even one";
}

TEST_F(HeroTexts, TheLevelBonusSumIsWrittenInWholePercents) {
  // The sum is a fraction of one: 0.153 is 15.3 percent and loses its .3, while 1.0 is the full
  // 100 percent.
  for (const auto& [sum, shown] : {std::pair{0.0, "0%"}, std::pair{0.153, "15%"}, std::pair{0.022, "2%"},
                                   std::pair{1.0, "100%"}})
    EXPECT_EQ(Item_MAIN_Play_Lobby_Unit::FormatCriDmg(sum), shown) << sum;
}

TEST_F(HeroTexts, TheFirstBracketedWordBecomesTheBuffLinkUnlessALinkIsThere) {
  struct Case {
    const char* desc;
    const char* shown;
  };
  // Only the first pair is wrapped, and its closing bracket has to come after the opening one. A
  // link already in the text leaves the whole text as it is, even if that link is not "Buff", so
  // links are not nested.
  const Case cases[] = {
      {"Deals [Burn] damage", "Deals <link=\"Buff\">[Burn]</link> damage"},
      {"[Burn] first, [Freeze] later", "<link=\"Buff\">[Burn]</link> first, [Freeze] later"},
      {"Opens [ but never closes", "Opens [ but never closes"},
      {"Closes ] before [ opens", "Closes ] before [ opens"},
      {"Has <link=\"Other\">[x]</link>", "Has <link=\"Other\">[x]</link>"},
      {"No brackets at all", "No brackets at all"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Item_Unit_CardInfo_CardList::WrapBuffLink(c.desc), c.shown) << c.desc;
}

TEST_F(HeroTexts, ATapOnTheLinkGoesToTheBuffHandlerAndBesideItToTheCardHandler) {
  auto* face = f.Make<Item_Unit_CardInfo_CardList>("Item/Unit/Item_Unit_CardInfo_CardList_Normal");
  ASSERT_NE(face, nullptr);
  TCardInfoData card;
  card.Idx = 99001;
  card.Unit = 1;
  card.Rank = 2;
  card.LV = 1;
  card.Desc = 173046;  // "Grants the card [{0}]"
  int cardTaps = 0;
  int buffTaps = 0;
  // Both counters rise only if the record handed back carries this card's Idx, so a call with
  // another card leaves them at 0 and fails. The lambdas hold the locals by reference, so clicks
  // must come while this body runs.
  face->SetData(
      card, [&](const TCardInfoData& c) { cardTaps += c.Idx == card.Idx ? 1 : 0; },
      [&](const TCardInfoData& c, engine::Vec2) { buffTaps += c.Idx == card.Idx ? 1 : 0; });
  ASSERT_NE(face->Desc->text.find("<link=\"Buff\">["), std::string::npos) << face->Desc->text;
  EXPECT_EQ(face->Rank->text, "2");
  // The search below reads positions from the laid-out text, so the canvases are refreshed after
  // SetData has changed it.
  f.game.ui->RefreshCanvases();

  // Find a point on the link and one on the text's rectangle away from it.
  auto* rect = face->Desc->GetObject()->GetComponent<engine::ui::RectTransform>();
  engine::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  std::optional<engine::Vec2> onLink;
  std::optional<engine::Vec2> beside;
  for (int iy = 1; iy < 20; ++iy) {
    for (int ix = 1; ix < 60; ++ix) {
      // Corners 0 and 2 are opposite, and the fractions run from 1/60 to 59/60 and 1/20 to 19/20,
      // so no sample falls on the edge. The pair ix 30, iy 10 is the centre.
      const engine::Vec2 p{corners[0].x + (corners[2].x - corners[0].x) * static_cast<float>(ix) / 60.0F,
                           corners[0].y + (corners[2].y - corners[0].y) * static_cast<float>(iy) / 20.0F};
      const std::optional<std::string> link = face->Desc->LinkAt(p);
      // The first hit of each kind is kept. A point on some other link would count as neither.
      if (link && *link == "Buff" && !onLink) onLink = p;
      if (!link && !beside) beside = p;
    }
  }
  ASSERT_TRUE(onLink.has_value()) << "the link is laid out somewhere in the text";
  ASSERT_TRUE(beside.has_value());
  // The counters run on over both clicks: after the first, cardTaps at 0 shows that the link's tap
  // does not also reach the card, and after the second, buffTaps still at 1 shows the reverse.
  f.game.ui->Click(*onLink);
  f.game.Step();
  EXPECT_EQ(buffTaps, 1);
  EXPECT_EQ(cardTaps, 0);
  f.game.ui->Click(*beside);
  f.game.Step();
  EXPECT_EQ(buffTaps, 1);
  EXPECT_EQ(cardTaps, 1);
}

}  // namespace
}  // namespace bunker_test
