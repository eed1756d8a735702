#pragma once
// The box that explains one level-up card by drawing it beside its relatives: the hero ranks a mix
// card is made of, or the tree the card belongs to (its root, the branches and the next step).
// Opened from the card lists of the lobby, from the hero upgrade page (with the whole tree) and
// from the battle's card screens.
#include <map>
#include <string>
#include <vector>

#include "tables/table_enums_battle.h"
#include "ui/boxes/msg_box_base.h"

class TCardInfoData;
class TreeInfo;
class CardTrees;
class Item_Unit_CardInfo_CardList;
class Item_Unit_CardInfo_CardList_OnlyUnit;

class Msg_Unit_CardInfo : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Unit_CardInfo)
public:
  /// One row of cards: its layout and the arrow that leads along the row.
  struct SLine {
    engine::Object* Arrow = nullptr;
    engine::Object* Parent = nullptr;  ///< holds a horizontal layout
  };
  float _cardScale = 0.8f;
  /// Face templates by card type; a type without one takes the Normal face.
  std::map<ECardType, std::string> Cards{{ECardType::Normal, "Item/Unit/Item_Unit_CardInfo_CardList_Normal"}};
  std::string _unitRankObj = "Item/Unit/Item_Unit_CardInfo_CardList_OnlyUnit";
  /// The title's UI text by card type; a type without one takes the Normal entry's.
  std::map<ECardType, int> _titleDictioanry{
      {ECardType::Normal, 33}, {ECardType::RankUP, 34}, {ECardType::Tree, 35}, {ECardType::Mix, 36}};
  engine::Object* FirstLine_Arrow = nullptr;
  engine::Object* FirstLine_Parent = nullptr;
  engine::Object* SecondLine_Arrow = nullptr;
  engine::Object* SecondLine_Parent = nullptr;
  engine::Object* ThirdLine_Arrow = nullptr;
  engine::Object* ThirdLine_Parent = nullptr;
  engine::Object* FirstDonwArrow_Parent = nullptr;
  engine::Object* FirstDonwArrow_Connect = nullptr;
  engine::Object* FirstDonwArrow_Arrow = nullptr;
  engine::Object* UpArrow_Parent = nullptr;
  engine::Object* UpArrow_Connect = nullptr;
  engine::Object* UpArrow_Arrow = nullptr;
  engine::Object* SecondDownArrow_Parent = nullptr;
  engine::Object* SecondDownArrow_Connect = nullptr;
  engine::Object* SecondDownArrow_Arrow = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("_cardScale", &Msg_Unit_CardInfo::_cardScale);
    f.Field("Cards", &Msg_Unit_CardInfo::Cards);
    f.Field("_unitRankObj", &Msg_Unit_CardInfo::_unitRankObj);
    f.Field("FirstLine_Arrow", &Msg_Unit_CardInfo::FirstLine_Arrow);
    f.Field("FirstLine_Parent", &Msg_Unit_CardInfo::FirstLine_Parent);
    f.Field("SecondLine_Arrow", &Msg_Unit_CardInfo::SecondLine_Arrow);
    f.Field("SecondLine_Parent", &Msg_Unit_CardInfo::SecondLine_Parent);
    f.Field("ThirdLine_Arrow", &Msg_Unit_CardInfo::ThirdLine_Arrow);
    f.Field("ThirdLine_Parent", &Msg_Unit_CardInfo::ThirdLine_Parent);
    f.Field("FirstDonwArrow_Parent", &Msg_Unit_CardInfo::FirstDonwArrow_Parent);
    f.Field("FirstDonwArrow_Connect", &Msg_Unit_CardInfo::FirstDonwArrow_Connect);
    f.Field("FirstDonwArrow_Arrow", &Msg_Unit_CardInfo::FirstDonwArrow_Arrow);
    f.Field("UpArrow_Parent", &Msg_Unit_CardInfo::UpArrow_Parent);
    f.Field("UpArrow_Connect", &Msg_Unit_CardInfo::UpArrow_Connect);
    f.Field("UpArrow_Arrow", &Msg_Unit_CardInfo::UpArrow_Arrow);
    f.Field("SecondDownArrow_Parent", &Msg_Unit_CardInfo::SecondDownArrow_Parent);
    f.Field("SecondDownArrow_Connect", &Msg_Unit_CardInfo::SecondDownArrow_Connect);
    f.Field("SecondDownArrow_Arrow", &Msg_Unit_CardInfo::SecondDownArrow_Arrow);
    f.Method("OnClick_Buff", &Msg_Unit_CardInfo::OnClick_Buff);
  }

  /// Arguments: [the card (const TCardInfoData*), whole tree (bool)].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;

  void SetSingle();
  void SetMix();
  /// The card's own part of its tree.
  void SetTree();
  /// The whole tree the card belongs to.
  void SetTree_Full();
  /// A face of `card` under `parent`, shown unlocked, selected when it is the box's card, scaled.
  Item_Unit_CardInfo_CardList* SetCard(const TCardInfoData& card, engine::Object* parent);
  /// The buff words of the faces lead nowhere here.
  void OnClick_Buff() {}

  const TCardInfoData* Data() const { return _data; }
  /// Every face placed, row by row.
  const std::vector<Item_Unit_CardInfo_CardList*>& Faces() const { return m_Faces; }
  const std::vector<Item_Unit_CardInfo_CardList_OnlyUnit*>& RankCards() const { return m_RankCards; }

private:
  SLine FirstLine() const { return {FirstLine_Arrow, FirstLine_Parent}; }
  SLine SecondLine() const { return {SecondLine_Arrow, SecondLine_Parent}; }
  SLine ThirdLine() const { return {ThirdLine_Arrow, ThirdLine_Parent}; }

  /// Builds the card trees into `trees` and shows the first row; the root of the box card's tree,
  /// or none after placing the card alone on the first row (a card no tree reaches).
  const TreeInfo* TreeRoot(CardTrees& trees);
  /// The face of a tree node's card under `parent` (nothing for a node that is not a known card).
  void SetNode(const TreeInfo& node, engine::Object* parent);
  static void ShowLine(const SLine& line, bool arrow);
  static void StretchLine(const SLine& line);
  static void ShowArrow(engine::Object* parent, engine::Object* connect, engine::Object* arrow, bool link);

  const TCardInfoData* _data = nullptr;
  std::vector<Item_Unit_CardInfo_CardList*> m_Faces;
  std::vector<Item_Unit_CardInfo_CardList_OnlyUnit*> m_RankCards;
};
