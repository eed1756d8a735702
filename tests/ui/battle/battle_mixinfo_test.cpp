// The merge card box on the battle bench through its real template: the partners of a hero's
// merge cards in the card table's order, both heroes with their rank in this battle and the rank
// each needs, the card, whether it is held, the partner switch, and a hero without merge cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "battle_screen_fixture.h"
#include "ui/boxes/msg_battle_mixinfo.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/hero/item_unit_card_info_list.h"

namespace bunker_test {
namespace {

/// Heroes that own a merge card, with the partners their cards expect, in table order.
std::vector<std::pair<int, std::vector<int>>> MergeHeroes(const ToolData& td) {
  std::vector<std::pair<int, std::vector<int>>> out;
  for (const TCardInfoData* card : td.Get_TCardInfos(false)) {
    if (card == nullptr || card->Type != ECardType::Mix) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == card->Unit; });
    if (it == out.end()) it = out.insert(out.end(), {card->Unit, {}});
    for (const auto& [hero, rank] : Msg_Battle_MixInfo::Heroes(*card))
      if (hero != card->Unit && std::find(it->second.begin(), it->second.end(), hero) == it->second.end()) it->second.push_back(hero);
  }
  return out;
}

class MergeBox : public BattleScreens {
protected:
  Msg_Battle_MixInfo* Open(int unit) {
    game.Ui().Set_MsgBox(PopupName::Msg_Battle_MixInfo, {}, {std::any(unit), std::any(Host())});
    auto* box = dynamic_cast<Msg_Battle_MixInfo*>(game.Ui().GetMsgBox());
    if (box != nullptr) game.StepFrames(30);
    return box;
  }
};

TEST_F(MergeBox, TheMergeBoxShowsEachPartnersCardWithRanksNeededAndWhetherItIsHeld) {
  const auto heroes = MergeHeroes(*td);
  ASSERT_FALSE(heroes.empty()) << "our table has merge cards";
  const auto& [unit, partners] = heroes.front();
  ASSERT_FALSE(partners.empty());
  Msg_Battle_MixInfo* box = Open(unit);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->UnitList(), partners) << "partners in the order the card table names them";
  EXPECT_EQ(box->CurrentUnit(), partners.front()) << "the first partner is shown";
  const TCardInfoData* card = box->CurrentCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Type, ECardType::Mix);
  const auto tree = Msg_Battle_MixInfo::Heroes(*card);
  ASSERT_FALSE(tree.empty());
  EXPECT_TRUE(box->CardSet->ActiveSelf());
  EXPECT_EQ(box->NeedRank1->text, std::to_string(tree[0].second)) << "the rank the first hero needs";
  EXPECT_EQ(box->FirstCard->Rank->text, "1") << "an unranked hero is at rank 1 in this battle";
  EXPECT_EQ(box->ResultCard->GetData(), card);
  EXPECT_EQ(box->GetText->text, td->GetString(Msg_Battle_MixInfo::kUiNotHeld));

  // The battle ranks the hero up and the player takes the card: the box shows both on its next draw.
  battle->ranks[tree[0].first] = {4, 0};
  battle->stat.SetCardCnt(card->Idx);
  box->UnitChangeCB(box->CurrentUnit());
  EXPECT_EQ(box->FirstCard->Rank->text, "4");
  EXPECT_EQ(box->GetText->text, td->GetString(Msg_Battle_MixInfo::kUiHeld));

  // Each partner row selects its partner and moves the mark.
  for (int partner : partners) {
    SCOPED_TRACE(partner);
    ASSERT_TRUE(Tap("MsgBox/Msg_Battle_MixInfo/Frame/Partners/ViewItemPanel/Unit" + std::to_string(partner)));
    EXPECT_EQ(box->CurrentUnit(), partner);
    const engine::Object* mark = Find("MsgBox/Msg_Battle_MixInfo/Frame/Partners/ViewItemPanel/Unit" + std::to_string(partner) + "/Select");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->ActiveSelf());
    const TCardInfoData* shown = box->CurrentCard();
    ASSERT_NE(shown, nullptr);
    const auto entries = Msg_Battle_MixInfo::Heroes(*shown);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == partner; }))
        << "the card shown involves the partner";
  }
}

TEST_F(MergeBox, AHeroWithoutMergeCardsOpensAnEmptyMergeBox) {
  const auto heroes = MergeHeroes(*td);
  int plain = -1;
  for (int unit = 0; unit <= 11 && plain < 0; ++unit)
    if (std::none_of(heroes.begin(), heroes.end(), [unit](const auto& e) { return e.first == unit; })) plain = unit;
  ASSERT_GE(plain, 0);
  Msg_Battle_MixInfo* box = Open(plain);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->CurrentUnit(), -1);
  EXPECT_TRUE(box->UnitList().empty());
  EXPECT_EQ(box->CurrentCard(), nullptr);
  EXPECT_FALSE(box->CardSet->ActiveSelf()) << "no card block without a card";
  box->OnYES();
  game.StepFrames(30);
  EXPECT_FALSE(game.Ui().IS_MsgUI());
}

}  // namespace
}  // namespace bunker_test
