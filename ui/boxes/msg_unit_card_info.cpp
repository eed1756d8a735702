/*
 * Lays out a card and its relations on up to three lines joined by arrows. SetData picks the
 * layout by card type: the card alone, the parts of a mix above their result, or a card tree in a
 * short or a whole form. The layouts read _data, so it has to be set first, and they place their
 * nodes through SetNode, which makes either a hero-rank card or a card face. The tree layouts get
 * their starting node from TreeRoot, which also handles a card without a tree.
 */
#include "ui/boxes/msg_unit_card_info.h"

#include <any>
#include <cmath>

#include "battle/values/card_tree.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/hero/item_unit_card_info_list.h"
#include "ui/items/item_info.h"

namespace {

engine::Templates* GetTemplates() {
  MainMng* main = ObjMng::MAIN();
  return main != nullptr ? main->GetContext().templates : nullptr;
}

engine::ui::HorizontalOrVerticalLayoutGroup* LayoutOf(engine::Object* parent) {
  // Null for a missing parent as well as for one without a layout group, so callers need a single
  // check.
  return parent != nullptr ? parent->GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>() : nullptr;
}

void Scale(engine::Object* object, float scale) {
  if (object != nullptr) object->SetLocalScale({scale, scale, 1.0f});
}

/// The first card node of a tree's entry list: the root of a card tree.
const TreeInfo* FindCardNode(const std::vector<TreeInfo>& tree) {
  // Entries of other types, such as hero ranks, are passed over.
  for (const TreeInfo& node : tree)
    if (node.Type == EConditionType::ActiveCard) return &node;
  return nullptr;
}

}  // namespace

// With `arrow` false the line's arrow is left as it is, not hidden.
void Msg_Unit_CardInfo::ShowLine(const SLine& line, bool arrow) {
  ItemLook::Show(line.Parent, true);
  if (arrow) ItemLook::Show(line.Arrow, true);
}

void Msg_Unit_CardInfo::StretchLine(const SLine& line) {
  if (auto* layout = LayoutOf(line.Parent)) layout->childForceExpandWidth = true;
}

// `link` adds the connecting piece; when it is false, `connect` is not touched and may be null.
void Msg_Unit_CardInfo::ShowArrow(engine::Object* parent, engine::Object* connect, engine::Object* arrow, bool link) {
  ItemLook::Show(parent, true);
  ItemLook::Show(arrow, true);
  if (link) ItemLook::Show(connect, true);
}

void Msg_Unit_CardInfo::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Forgets the card of an earlier opening, so a call without a card ends in the error below.
  _data = nullptr;
  bool whole = false;
  if (!aobjValue.empty())
    if (const auto* card = std::any_cast<const TCardInfoData*>(&aobjValue[0])) _data = *card;
  if (aobjValue.size() > 1)
    if (const auto* flag = std::any_cast<bool>(&aobjValue[1])) whole = *flag;

  // The rows shrink to the scaled cards: their top and bottom margins take back what the scale
  // leaves free around a hero-rank card.
  if (engine::Templates* templates = GetTemplates()) {
    // The card's height is known only from a loaded object, so one is made, measured and destroyed
    // again.
    if (engine::Object* probe = templates->Load(_unitRankObj, GetObject())) {
      float h = 0.0f;
      if (auto* rect = probe->GetComponent<engine::ui::RectTransform>()) h = rect->sizeDelta.y;
      probe->Destroy();
      // The scale frees h * (1 - scale), half of it at each edge: a height of 200 at scale 0.75
      // frees 50, which gives a margin of -25 at top and bottom.
      const int margin = -static_cast<int>(std::trunc(h * (1.0f - _cardScale) * 0.5f));
      for (engine::Object* parent : {FirstLine_Parent, SecondLine_Parent, ThirdLine_Parent})
        if (auto* layout = LayoutOf(parent)) layout->padding = {0, 0, margin, margin};
    }
  }

  if (_data != nullptr) {
    switch (_data->Type) {
      case ECardType::RankUP:
      case ECardType::ActiveSkill:
      case ECardType::Normal: SetSingle(); break;
      case ECardType::Mix: SetMix(); break;
      // Only these tree types look at `whole`; for the types above the flag has no effect.
      default: whole ? SetTree_Full() : SetTree(); break;
    }
    if (const ToolData* td = TDATA(); td != nullptr && m_Title != nullptr) {
      auto it = _titleDictioanry.find(_data->Type);
      // A type without a title of its own takes the normal card's title.
      if (it == _titleDictioanry.end()) it = _titleDictioanry.find(ECardType::Normal);
      if (it != _titleDictioanry.end()) m_Title->SetText(td->GetString(it->second));
    }
  } else {
    engine::Log::Error("[Card] the card box opened without a card");
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

Item_Unit_CardInfo_CardList* Msg_Unit_CardInfo::SetCard(const TCardInfoData& card, engine::Object* parent) {
  engine::Templates* templates = GetTemplates();
  if (templates == nullptr) return nullptr;
  // A missing parent puts the face directly under the box.
  Item_Unit_CardInfo_CardList* face = MakeCardFace(*templates, Cards, card, parent != nullptr ? parent : GetObject());
  if (face == nullptr) return nullptr;
  face->SetData(card, {}, [this](const TCardInfoData&, engine::Vec2) { OnClick_Buff(); });
  face->ActiveLock(false);
  // Marks the card the box was opened for among its relatives.
  face->ActiveSelect(_data != nullptr && card.Idx == _data->Idx);
  Scale(face->GetObject(), _cardScale);
  m_Faces.push_back(face);
  return face;
}

void Msg_Unit_CardInfo::SetNode(const TreeInfo& node, engine::Object* parent) {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  // A rank node's Idx goes to the hero-rank card and is not looked up in the card table.
  if (node.Type == EConditionType::Rank) {
    engine::Templates* templates = GetTemplates();
    engine::Object* object = templates != nullptr ? templates->Load(_unitRankObj, parent) : nullptr;
    auto* rank = object != nullptr ? object->GetComponent<Item_Unit_CardInfo_CardList_OnlyUnit>() : nullptr;
    if (rank == nullptr) {
      engine::Log::Error("[Card] the hero-rank card \"{}\" is missing", _unitRankObj);
      return;
    }
    rank->SetData(node.Idx, node.Rank);
    Scale(object, _cardScale);
    m_RankCards.push_back(rank);
    return;
  }
  // A card index the table does not know draws nothing.
  if (const TCardInfoData* card = td->Get_TCardInfo(node.Idx)) SetCard(*card, parent);
}

// Needs _data to be set; SetData calls it only inside that check.
void Msg_Unit_CardInfo::SetSingle() {
  ShowLine(FirstLine(), false);
  SetCard(*_data, FirstLine_Parent);
}

void Msg_Unit_CardInfo::SetMix() {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  ShowLine(FirstLine(), false);
  CardTrees trees;
  // The trees have to be built from the tables before GetCardTree can find one.
  trees.CheckCardTree(*td);
  // Each part is drawn without its own followers, so the first line holds only the direct parts of
  // the mix.
  if (const std::vector<TreeInfo>* tree = trees.GetCardTree(_data->Idx))
    for (const TreeInfo& node : *tree) SetNode(TreeInfo{node.Type, node.Idx, node.Rank, {}}, FirstLine_Parent);
  // The arrow with its connecting piece leads from the parts down to the resulting card on the
  // second line.
  ShowArrow(FirstDonwArrow_Parent, FirstDonwArrow_Connect, FirstDonwArrow_Arrow, true);
  StretchLine(FirstLine());
  ShowLine(SecondLine(), false);
  SetCard(*_data, SecondLine_Parent);
}

// The returned node lies inside `trees`, so the caller owns that object and must keep it alive
// while it uses the node.
const TreeInfo* Msg_Unit_CardInfo::TreeRoot(CardTrees& trees) {
  const ToolData* td = TDATA();
  if (td == nullptr) return nullptr;
  trees.CheckCardTree(*td);
  const std::vector<TreeInfo>* tree = trees.GetCardTree(_data->Idx);
  const TreeInfo* root = tree != nullptr ? FindCardNode(*tree) : nullptr;
  // The first line is needed in either case, for the root or for the card alone.
  ShowLine(FirstLine(), false);
  // A tree card with no tree rows: the card alone.
  if (root == nullptr) SetCard(*_data, FirstLine_Parent);
  return root;
}

void Msg_Unit_CardInfo::SetTree() {
  CardTrees trees;
  const TreeInfo* root = TreeRoot(trees);
  // TreeRoot has already drawn the lone card, so nothing is left to do.
  if (root == nullptr) return;
  SetNode(*root, FirstLine_Parent);
  // When the box's card is not the root, only the pair of root and card is shown; the root's other
  // branches are left out.
  if (root->Idx != _data->Idx) {
    ShowLine(FirstLine(), true);
    SetCard(*_data, FirstLine_Parent);
    return;
  }
  // A single follower fits beside the root with an arrow between them; several go to a line of
  // their own.
  if (root->Next.size() == 1) {
    ShowLine(FirstLine(), true);
    SetNode(root->Next[0], FirstLine_Parent);
  } else if (root->Next.size() > 1) {
    ShowArrow(UpArrow_Parent, UpArrow_Connect, UpArrow_Arrow, true);
    StretchLine(SecondLine());
    ShowLine(SecondLine(), false);
    for (const TreeInfo& next : root->Next) SetNode(next, SecondLine_Parent);
  }
}

// Unlike SetTree, this starts from the root whichever card was opened, and goes one level deeper.
void Msg_Unit_CardInfo::SetTree_Full() {
  CardTrees trees;
  const TreeInfo* root = TreeRoot(trees);
  if (root == nullptr) return;
  SetNode(*root, FirstLine_Parent);
  const std::vector<TreeInfo>& next = root->Next;
  if (next.empty()) return;
  // A chain that ends after one follower stays on the first line.
  if (next.size() == 1 && next[0].Next.empty()) {
    ShowLine(FirstLine(), true);
    SetNode(next[0], FirstLine_Parent);
    return;
  }
  // A single follower that has followers of its own goes below the root, joined by a plain arrow
  // without the connecting piece.
  if (next.size() == 1) {
    ShowArrow(FirstDonwArrow_Parent, nullptr, FirstDonwArrow_Arrow, false);
    ShowLine(SecondLine(), false);
    SetNode(next[0], SecondLine_Parent);
  } else {
    ShowArrow(UpArrow_Parent, UpArrow_Connect, UpArrow_Arrow, true);
    StretchLine(SecondLine());
    ShowLine(SecondLine(), false);
    for (const TreeInfo& node : next) SetNode(node, SecondLine_Parent);
  }
  // The third line follows the first branch only and takes its first follower: for a root A
  // leading to B and C, with B leading to D, the lines read A, then B and C, then D.
  if (!next[0].Next.empty()) {
    // The connecting piece appears only when the line above holds several cards.
    ShowArrow(SecondDownArrow_Parent, SecondDownArrow_Connect, SecondDownArrow_Arrow, next.size() > 1);
    ShowLine(ThirdLine(), false);
    SetNode(next[0].Next[0], ThirdLine_Parent);
  }
}
