// The skin status box, the skin-skill popups, the card overview and the card holders on their
// shipped templates in a game in the lobby: skins sharing a (hero, attack, stat) key add into one
// row listed where the key first appears; the skill lists hold every skill of the opened skins
// only; a bunker slot shows its first skill and a mark per filled position and a tap on it changes
// nothing; the overview lists a row per card rank (index 0 the bunker) and a row hands its faces'
// buff taps on; a holder makes each face once; the hero-rank card shows the hero's icon and rank;
// the shield status box splits hit points and defence by source and sums them; the bunker's stat
// box lists its shown stats and the cards its level has unlocked past level 1; the card box draws
// a card alone, a mix card under the hero ranks it is made of, and a tree card with its root and
// branches (its own part, or the whole tree).
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/values/game_value.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "tables/card_tables.h"
#include "tables/game_value_base.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "tests/ui/items/items_fixture.h"
#include "ui/boxes/msg_lobby_hq_status.h"
#include "ui/boxes/msg_lobby_skin_status.h"
#include "ui/boxes/msg_training_upgrade_statinfo.h"
#include "engine/ui/layout.h"
#include "ui/boxes/msg_unit_card_info.h"
#include "ui/hero/item_option_rows.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/hero/item_unit_card_info_list.h"
#include "ui/hero/lobby_skin_skinskill.h"
#include "ui/hero/lobby_unit_allcardinfo.h"
#include "user/records/u_unit.h"
#include "user/user_info.h"

namespace bunker_test {
namespace {

struct HeroBoxes : ::testing::Test {
  ItemsFixture f;
  void SetUp() override { ASSERT_TRUE(f.Enter()); }
  UserInfo& User() { return *f.game.main->GetUserInfo(); }
  const ToolData& Tables() { return *f.game.main->GetToolData(); }
  /// The active rows of a recycling list with component T, in pool order.
  template <typename T>
  static std::vector<T*> Rows(ScrollRect_ViewItemController& scroll) {
    std::vector<T*> rows;
    if (scroll.ItemPanel() == nullptr) return rows;
    for (engine::Object* view : scroll.ItemPanel()->Children())
      if (auto* row = view->GetComponent<T>(); row != nullptr && view->ActiveSelf()) rows.push_back(row);
    return rows;
  }
  /// The value and text the skin's only stat option gives at `lv`.
  float SkinValue(int skin, int lv) {
    const ToolData& td = Tables();
    const TSkinInfoData* s = td.Get_TSkinInfo(skin);
    const auto options = s->GetItemOption_Option(td);
    return s->GetOptionValue(td, td.GetItemOptions(options.front()->Idx).front(), lv);
  }
  std::string SkinDesc(int skin) {
    const ToolData& td = Tables();
    const TSkinInfoData* s = td.Get_TSkinInfo(skin);
    return s->GetOptionDesc(td, *s->GetItemOption_Option(td).front(), 1);
  }
};

TEST_F(HeroBoxes, TheSkinStatusBoxSumsOwnedSkinsPerKeyInFirstSeenOrder) {
  // 200 and 204 (both Zhao Yun) share one stat key; 201 (Huang Zhong) has its own; 202 stays locked.
  struct Case {
    std::vector<std::pair<int, int>> owned;  // skin, level
    std::vector<std::pair<int, float>> rows;  // first skin of the key, summed value
  };
  const Case cases[] = {
      {{}, {}},
      {{{204, 3}}, {{204, SkinValue(204, 3)}}},
      {{{200, 2}, {204, 3}, {201, 1}}, {{200, SkinValue(200, 2) + SkinValue(204, 3)}, {201, SkinValue(201, 1)}}},
  };
  for (const Case& c : cases) {
    User().Skin.clear();
    for (const auto& [skin, lv] : c.owned) User().Skin[skin] = lv;
    auto* box = dynamic_cast<Msg_Lobby_Skin_Status*>(
        f.game.Ui().Set_MsgBox(PopupName::Msg_Lobby_Skin_Status, {}, {std::any(ESkinType::Unit)}));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(f.Settle());
    ASSERT_EQ(box->Entries().size(), c.rows.size()) << c.owned.size() << " skins owned";
    const std::vector<Item_Before_AfterText*> rows = Rows<Item_Before_AfterText>(*box->Scroll);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_FLOAT_EQ(box->Value(box->Entries()[i]), c.rows[i].second) << i;
      EXPECT_EQ(rows[i]->_before->text, SkinDesc(c.rows[i].first)) << i;
      EXPECT_EQ(rows[i]->_after->text, GameValue::GetSkinOptionFormat(static_cast<double>(c.rows[i].second))) << i;
    }
    box->Close(0);
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
  }
}

TEST_F(HeroBoxes, TheHeroSkinSkillListHoldsTheSkillsOfOpenedSkinsWithTheirLevelAndSlotState) {
  const ToolData& td = Tables();
  UserInfo& user = User();
  user.Skin.clear();
  user.Skin[201] = 2;
  user.Skin[200] = 1;
  user.UnitSkinSkill = {201, 0, 0};
  auto* popup = dynamic_cast<Lobby_Skin_SkinSkill_Unit*>(f.game.Ui().Set_Popup(PopupName::Lobby_Skin_SkinSkill_Unit));
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(f.Settle());
  // Table order (200 before 201), one pair per skill; 202-204 are not opened.
  ASSERT_EQ(popup->SkinSkills().size(), 2u);
  EXPECT_EQ(popup->SkinSkills()[0].first->Idx, 200);
  EXPECT_EQ(popup->SkinSkills()[1].first->Idx, 201);
  const auto rows = Rows<Item_SkinSkill_List>(*popup->Scroll);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Icon->Lv->text, td.GetString(3003, {1}));
  EXPECT_EQ(rows[1]->Icon->Lv->text, td.GetString(3003, {2}));
  EXPECT_EQ(rows[0]->Btn->Label->text, td.GetString(28)) << "not equipped: the button equips";
  EXPECT_EQ(rows[1]->Btn->Label->text, td.GetString(29)) << "equipped: the button takes off";
  EXPECT_FALSE(rows[0]->Icon->Equip->ActiveSelf());
  EXPECT_TRUE(rows[1]->Icon->Equip->ActiveSelf());
  // Slot 0 holds 201's skill; the empty slots show no icon.
  ASSERT_EQ(popup->UnitIcon.size(), 3u);
  EXPECT_TRUE(popup->UnitIcon[0]->GetObject()->ActiveSelf());
  EXPECT_EQ(popup->UnitIcon[0]->GetData(), user.GetUnitSkinSkill_Option(0));
  EXPECT_FALSE(popup->UnitIcon[1]->GetObject()->ActiveSelf());
  EXPECT_FALSE(popup->UnitIcon[2]->GetObject()->ActiveSelf());
}

TEST_F(HeroBoxes, TheBunkerSkinSkillSlotsShowTheirFirstSkillAndMarksAndATapChangesNothing) {
  const ToolData& td = Tables();
  UserInfo& user = User();
  user.Skin.clear();
  user.Skin[100] = 1;  // bunker skins carry no skin skills: the list stays empty
  const TItemOptionInfoData* skill = td.GetItemOptionInfo(400);
  ASSERT_NE(skill, nullptr);
  user.Bunker.SkinSkill = {{0, {0, 0}}, {1, {400, 400}}, {2, {400, 0}}};
  auto* popup = dynamic_cast<Lobby_Skin_SkinSkill_Bunker*>(f.game.Ui().Set_Popup(PopupName::Lobby_Skin_SkinSkill_Bunker));
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(f.Settle());
  EXPECT_TRUE(popup->SkinSkills().empty());
  EXPECT_TRUE(Rows<Item_SkinSkill_List>(*popup->Scroll).empty());
  auto marks = [&](int slot) {
    int on = 0;
    for (int m = 0; m < popup->CheckPerSlot; ++m) on += popup->Check[static_cast<std::size_t>(slot * popup->CheckPerSlot + m)]->ActiveSelf() ? 1 : 0;
    return on;
  };
  ASSERT_EQ(popup->SlotIcon.size(), 3u);
  ASSERT_EQ(popup->Check.size(), 6u);
  EXPECT_FALSE(popup->SlotIcon[0]->GetObject()->ActiveSelf());
  EXPECT_EQ(marks(0), 0);
  EXPECT_TRUE(popup->SlotIcon[1]->GetObject()->ActiveSelf());
  EXPECT_EQ(popup->SlotIcon[1]->GetData(), skill);
  EXPECT_EQ(marks(1), 2);
  EXPECT_EQ(marks(2), 1);
  // The bunker's skin skills cannot be changed yet: a slot tap answers a failure, nothing moves.
  f.Tap(popup->SlotIcon[1]->GetObject());
  f.game.StepFrames(2);
  EXPECT_EQ(user.Bunker.SkinSkill.at(1), (std::vector<int32_t>{400, 400}));
  EXPECT_TRUE(popup->SlotIcon[1]->GetObject()->ActiveSelf());
  EXPECT_EQ(marks(1), 2);
  EXPECT_EQ(f.game.Ui().GetLastPopup(), popup);
}

TEST_F(HeroBoxes, TheCardOverviewListsARowPerRankWithThatRanksCards) {
  const ToolData& td = Tables();
  UserInfo& user = User();
  user.Bunker.LV = 3;
  user.GetUnit(1).LV = 2;
  for (const int unit : {0, 1}) {
    SCOPED_TRACE(unit);
    auto* popup = dynamic_cast<Lobby_Unit_AllCardInfo*>(
        f.game.Ui().Set_Popup(PopupName::Lobby_Unit_AllCardInfo, {}, {std::any(int32_t{unit})}));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(f.Settle());
    const int lv = unit == 0 ? 3 : user.GetUnitLV(1);
    const TUnitInfoData* info = td.Get_TUnitInfo(unit);
    EXPECT_EQ(popup->UnitName->text, td.GetString(3006, {info != nullptr ? info->GetName(td) : std::string(), lv}));
    // Ranks 0 to the highest: the bunker's cards are all of rank 0, a hero's reach higher.
    const int top = td.Get_UnitCardMaxRank(unit);
    EXPECT_EQ(top > 0, unit != 0);
    ASSERT_EQ(popup->Rows().size(), static_cast<std::size_t>(top + 1));
    for (int rank = 0; rank <= top; ++rank) {
      const Item_Unit_CardInfo_List& row = *popup->Rows()[static_cast<std::size_t>(rank)];
      EXPECT_EQ(row._rankText->text, std::to_string(rank));
      const auto cards = td.Get_TCardInfos_Rank(unit, rank, false);
      ASSERT_EQ(row.Faces().size(), cards.size()) << "rank " << rank;
      for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(row.Faces()[i]->GetData(), cards[i]);
        EXPECT_EQ(row.Faces()[i]->Lock->ActiveSelf(), lv < cards[i]->LV) << cards[i]->Idx;
      }
    }
    popup->Close(0);
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetLastPopup() == nullptr && f.game.Ui().GetMsgBox() == nullptr; }, 240));
  }
}

TEST_F(HeroBoxes, AHolderMakesEachFaceOnceAndTheRankCardShowsItsHero) {
  const ToolData& td = Tables();
  engine::Object* holder = f.game.engine.CreateObject("Holder", f.game.Ui().GetObject());
  auto* var = holder->AddComponent<Item_Unit_CardInfo_CardList_Var>();
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->CurrentType(), ECardType::END);
  EXPECT_EQ(var->GetCard<Item_Unit_CardInfo_CardList>(ECardType::Mix), nullptr) << "nothing made yet";
  var->SetData(ECardType::Mix);
  Item_Unit_CardInfo_CardList* mix = var->GetCard<Item_Unit_CardInfo_CardList>(ECardType::Mix);
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(holder->Children().size(), 1u);
  var->SetData(ECardType::Normal);
  EXPECT_FALSE(mix->GetObject()->ActiveSelf());
  var->SetData(ECardType::Mix);
  EXPECT_TRUE(mix->GetObject()->ActiveSelf());
  EXPECT_EQ(var->GetCard<Item_Unit_CardInfo_CardList>(ECardType::Mix), mix);
  EXPECT_EQ(holder->Children().size(), 2u) << "Mix and Normal, each made once";
  EXPECT_FALSE(var->GetCard<Item_Unit_CardInfo_CardList>(ECardType::Normal)->GetObject()->ActiveSelf());

  auto* rank = f.Make<Item_Unit_CardInfo_CardList_OnlyUnit>("Item/Unit/Item_Unit_CardInfo_CardList_OnlyUnit");
  ASSERT_NE(rank, nullptr);
  rank->SetData(3, 2);
  UUnit zhao;
  zhao.Idx = 3;
  EXPECT_EQ(rank->Icon->sprite, zhao.GetIcon(td));
  EXPECT_EQ(rank->Rank->text, "2");

  // A rank row on its own hands a buff tap of any of its faces to its caller, with the card.
  auto* row = f.Make<Item_Unit_CardInfo_List>("Item/Unit/Item_Unit_CardInfo_List");
  ASSERT_NE(row, nullptr);
  const TCardInfoData* got = nullptr;
  engine::Vec2 at{};
  row->SetData(1, 1, [&](const TCardInfoData& card, engine::Vec2 pos) {
    got = &card;
    at = pos;
  });
  ASSERT_EQ(row->Faces().size(), td.Get_TCardInfos_Rank(1, 1, false).size());
  ASSERT_FALSE(row->Faces().empty());
  row->Faces().back()->OnClick_Buff({12.0F, 34.0F});
  EXPECT_EQ(got, row->Faces().back()->GetData());
  EXPECT_EQ(at.x, 12.0F);
  EXPECT_EQ(at.y, 34.0F);
}

TEST_F(HeroBoxes, TheShieldStatusBoxSplitsHitPointsAndDefenceBySource) {
  const ToolData& td = Tables();
  UserInfo& user = User();
  const TUnitStatData* bunker = td.Get_TUnitStat(0);
  ASSERT_NE(bunker, nullptr);
  const auto baseHp = static_cast<int64_t>(bunker->GetStat(0, EOptionType::HPBase, 1));
  const auto baseDef = static_cast<int64_t>(bunker->GetStat(0, EOptionType::Def, 1));
  struct Case {
    int lv;
    int defSkill;
  };
  for (const Case c : {Case{0, 1}, Case{4, 1}, Case{4, 3}}) {
    SCOPED_TRACE(c.lv);
    user.Shield.LV = c.lv;
    user.Shield.SkillLv[UShield::DEF_SKILL_IDX] = c.defSkill;
    auto* box = dynamic_cast<Msg_Lobby_HQ_Status*>(f.game.Ui().Set_MsgBox(PopupName::Msg_Lobby_HQ_Status));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(f.Settle());
    const int64_t d1 = user.Shield.GetStat(user, EOptionType::Def);
    const int64_t d2 = static_cast<int64_t>(user.Shield.GetDef(user)) - d1;
    EXPECT_EQ(box->Default->_before->text, std::to_string(baseHp));
    EXPECT_EQ(box->Default->_after->text, std::to_string(baseDef));
    EXPECT_EQ(box->Upgrade->_before->text, std::to_string(user.Shield.GetStat(user, EOptionType::HP) + UShield::DefaultAddHP));
    EXPECT_EQ(box->Upgrade->_after->text, std::to_string(d1));
    EXPECT_EQ(box->Skill->_before->text, std::to_string(user.Shield.GetSkillBonusHp(user)));
    EXPECT_EQ(box->Skill->_after->text, std::to_string(d2));
    EXPECT_EQ(box->Chip->_before->text, "0") << "no chips in the deck";
    EXPECT_EQ(box->Chip->_after->text, "0");
    EXPECT_EQ(box->Sum->_before->text, std::to_string(baseHp + user.Shield.GetHp(user)));
    EXPECT_EQ(box->Sum->_after->text, std::to_string(d1 + d2));
    if (c.lv == 0) {
      EXPECT_EQ(box->Skill->_before->text, "0") << "a locked shield gives nothing";
    }
    box->Close(0);
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
  }
}

TEST_F(HeroBoxes, TheBunkerStatBoxListsItsStatsAndTheCardsItsLevelUnlockedPastTheFirst) {
  const ToolData& td = Tables();
  UserInfo& user = User();
  const TUnitStatData* stat = td.Get_TUnitStat(0);
  ASSERT_NE(stat, nullptr);
  ASSERT_FALSE(stat->GetShowStatListInfo().empty());
  struct Case {
    int lv;
    std::vector<int> cards;
  };
  for (const Case& c : {Case{1, {}}, Case{3, {13}}, Case{5, {13, 14}}}) {
    SCOPED_TRACE(c.lv);
    user.Bunker.LV = c.lv;
    auto* box = dynamic_cast<Msg_Training_Upgrade_StatInfo*>(f.game.Ui().Set_MsgBox(PopupName::Msg_Training_Upgrade_StatInfo));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(f.Settle());
    const auto& shown = stat->GetShowStatListInfo();
    ASSERT_EQ(box->StatRows().size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(box->StatRows()[i]->_before->text, shown[i].GetName(td));
      if (shown[i].OP != EOptionType::Calc_Atk) {
        EXPECT_EQ(box->StatRows()[i]->_after->text, GameValue::GetSkinOptionFormat(static_cast<double>(
                                                        user.Get_Bunker_OptionValue(c.lv, shown[i].Atk, shown[i].OP))));
      }
    }
    ASSERT_EQ(box->CardRows().size(), c.cards.size());
    for (std::size_t i = 0; i < c.cards.size(); ++i)
      EXPECT_EQ(box->CardRows()[i]->_before->text, td.GetString(2205, {td.Get_TCardInfo(c.cards[i])->GetName(td)}));
    EXPECT_EQ(box->StatText->GetObject()->ActiveSelf(), !c.cards.empty());
    EXPECT_EQ(box->StatEffectParent->ActiveSelf(), !c.cards.empty());
    box->Close(0);
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
  }
  // The bunker's attack without any piece or chip bonus is the base power times its multiplier.
  EXPECT_GE(Msg_Training_Upgrade_StatInfo::BunkerDmg(user, td), GameValue::USER_BASE_POWER * stat->GetStat(-1, EOptionType::Mulavalue, 1));
}

TEST_F(HeroBoxes, TheCardBoxDrawsACardWithTheHeroRanksOrTheTreeItBelongsTo) {
  const ToolData& td = Tables();
  // Zhao Yun's tree: 100302 opens 100303 and 100304, and 100303 opens 100305.
  struct Case {
    const char* name;
    int card;
    bool whole;
    std::vector<int> faces;                  // every face placed, row by row
    std::vector<std::pair<int, int>> ranks;  // hero-rank cards (hero, rank), first row
    std::vector<bool> rows;                  // first, second, third row shown
    bool firstArrow, downArrow, upArrow, secondDown, secondDownLink;
    int title;
  };
  const std::vector<Case> cases = {
      {"a normal card alone", 10, false, {10}, {}, {true, false, false}, false, false, false, false, false, 33},
      {"a skill card takes the normal title", 1019, false, {}, {}, {true, false, false}, false, false, false, false, false, 33},
      {"a mix card under its heroes", 9001, false, {9001}, {{5, 2}, {4, 2}, {8, 2}}, {true, true, false}, false, true, false, false, false, 36},
      {"a card below the root: root, arrow, card", 100305, false, {100302, 100305}, {}, {true, false, false}, true, false, false, false, false, 35},
      {"a root with two branches", 100302, false, {100302, 100303, 100304}, {}, {true, true, false}, false, false, true, false, false, 35},
      {"the whole tree", 100304, true, {100302, 100303, 100304, 100305}, {}, {true, true, true}, false, false, true, true, true, 35},
      {"a tree card outside any tree shows alone", 100103, true, {100103}, {}, {true, false, false}, false, false, false, false, false, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TCardInfoData* card = td.Get_TCardInfo(c.card);
    ASSERT_NE(card, nullptr);
    auto* box = dynamic_cast<Msg_Unit_CardInfo*>(
        f.game.Ui().Set_MsgBox(PopupName::Msg_Unit_CardInfo, {}, {std::any(card), std::any(c.whole)}));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(f.Settle());
    std::vector<int> faces;
    for (const Item_Unit_CardInfo_CardList* face : box->Faces()) {
      faces.push_back(face->GetData()->Idx);
      EXPECT_EQ(face->Select->ActiveSelf(), face->GetData()->Idx == c.card) << face->GetData()->Idx;
      EXPECT_FALSE(face->Lock != nullptr && face->Lock->ActiveSelf()) << "shown unlocked";
      EXPECT_FLOAT_EQ(face->GetObject()->LocalScale().x, 0.8f);
    }
    EXPECT_EQ(faces, c.faces);
    ASSERT_EQ(box->RankCards().size(), c.ranks.size());
    for (std::size_t i = 0; i < c.ranks.size(); ++i) {
      const Item_Unit_CardInfo_CardList_OnlyUnit* rank = box->RankCards()[i];
      UUnit hero;
      hero.Idx = c.ranks[i].first;
      EXPECT_EQ(rank->GetObject()->Parent(), box->FirstLine_Parent) << i;
      EXPECT_EQ(rank->Icon->sprite, hero.GetIcon(td)) << i;
      EXPECT_EQ(rank->Rank->text, std::to_string(c.ranks[i].second)) << i;
    }
    EXPECT_EQ(box->FirstLine_Parent->ActiveSelf(), c.rows[0]);
    EXPECT_EQ(box->SecondLine_Parent->ActiveSelf(), c.rows[1]);
    EXPECT_EQ(box->ThirdLine_Parent->ActiveSelf(), c.rows[2]);
    EXPECT_EQ(box->FirstLine_Arrow->ActiveSelf(), c.firstArrow);
    EXPECT_EQ(box->FirstDonwArrow_Parent->ActiveSelf(), c.downArrow);
    EXPECT_EQ(box->UpArrow_Parent->ActiveSelf() && box->UpArrow_Connect->ActiveSelf(), c.upArrow);
    EXPECT_EQ(box->SecondDownArrow_Parent->ActiveSelf(), c.secondDown);
    EXPECT_EQ(box->SecondDownArrow_Connect->ActiveSelf(), c.secondDownLink);
    EXPECT_EQ(box->m_Title->text, td.GetString(c.title));
    // The rows shrink to the scaled cards: a 200-high rank card at 0.8 leaves about 20 above and
    // below, cut to a whole number (200 x (1 - 0.8) x 0.5 comes out just under 20).
    auto* layout = box->FirstLine_Parent->GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->padding.top, -19);
    EXPECT_EQ(layout->padding.bottom, -19);
    box->Close(0);
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
  }
}

}  // namespace
}  // namespace bunker_test
