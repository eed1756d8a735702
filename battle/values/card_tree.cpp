/*
 * Builds trees of which cards open which further cards, and draws random cards by weight.
 * CheckCardTree first lists the root nodes of each tree and then expands them through SetNext; the
 * lookups search the finished trees and are valid only after it has run. CardDraw works apart from
 * the trees: it picks cards one at a time, and its callbacks see what has been picked so far.
 */
#include "battle/values/card_tree.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "user/util/enum_names.h"

void TreeInfo::SetNext(const ToolData& td) {
  std::vector<int> path;
  SetNext(td, path);
}

void TreeInfo::SetNext(const ToolData& td, std::vector<int>& path) {
  Next.clear();
  // Rank nodes stay leaves; only cards lead on to further cards.
  if (Type != EConditionType::ActiveCard) return;
  path.push_back(Idx);
  for (const TActiveConditionData* cond : td.GetActiveCondition_BaseDatas(EConditionType::ActiveCard, Idx, 0, false)) {
    const int card = cond->Content.Value;
    // The path holds just the ancestors of this node, so a card may still appear in several
    // branches. With 10 opening 20 and 20 opening 10, the tree is 10 -> 20 and ends there.
    if (std::find(path.begin(), path.end(), card) != path.end()) continue;  // a ring: stop here
    TreeInfo node;
    node.Type = EConditionType::ActiveCard;
    node.Idx = card;
    Next.push_back(std::move(node));
    Next.back().SetNext(td, path);
  }
  // Takes this node off again so that its siblings do not see it as an ancestor.
  path.pop_back();
}

bool TreeInfo::IsMyCardTree(int idx) const {
  // The type is compared too, since a Rank node's Idx is a hero number that may equal a card
  // number.
  if (Type == EConditionType::ActiveCard && Idx == idx) return true;
  for (const TreeInfo& n : Next) {
    if (n.IsMyCardTree(idx)) return true;
  }
  return false;
}

void TreeInfo::ToString(std::string& out, int indent, const ToolData& td) const {
  std::string name;
  if (Type == EConditionType::ActiveCard) {
    const TCardInfoData* card = td.Get_TCardInfo(Idx);
    name = card ? card->GetName(td) : std::string{};
  } else if (Idx == 0) {
    name = "벙커";
  } else {
    const TUnitInfoData* unit = td.Get_TUnitInfo(Idx);
    name = unit ? unit->GetName(td) : std::string{"유닛 정보 없음"};
  }
  out.append(static_cast<size_t>(indent), '\t');
  const std::string type{EnumToName(Type)};
  out += type + " -> [" + type + ", " + std::to_string(Idx) + ", " + std::to_string(Rank) + ", " + name + "]\n";
  for (const TreeInfo& n : Next) n.ToString(out, indent + 1, td);
}

namespace {
// Rank is not compared: a hero already listed with one rank is not added again with another.
bool HasNode(const std::vector<TreeInfo>& list, EConditionType type, int idx) {
  return std::any_of(list.begin(), list.end(), [&](const TreeInfo& n) { return n.Type == type && n.Idx == idx; });
}
}  // namespace

void CardTrees::CheckCardTree(const ToolData& td) {
  DIC_Tree.clear();
  m_Index.clear();
  for (const TCardInfoData* card : td.Get_TCardInfos(false)) {
    if (m_Index.count(card->Idx) != 0) continue;
    const TActiveConditionGroupData* group = td.GetActiveCondition(EContentType::Card, card->Idx);
    std::vector<TreeInfo> list;
    if (card->Type == ECardType::Mix) {
      // A Mix card's tree starts with its own hero and rank, followed by its conditions as further
      // roots.
      list.push_back(TreeInfo{EConditionType::Rank, card->Unit, card->Rank, {}});
      if (group != nullptr) {
        for (const auto& [groupNo, conds] : group->Conditions) {
          (void)groupNo;
          for (const ActiveCondition& c : conds) {
            if (c.Condition == EConditionType::Rank) {
              // For a Rank condition Value[1] is the hero and Value[0] the rank; for an ActiveCard
              // condition Value[0] is the card.
              if (td.Get_TUnitInfo(c.Value[1]) == nullptr) continue;
              if (HasNode(list, EConditionType::Rank, c.Value[1])) continue;
              list.push_back(TreeInfo{EConditionType::Rank, c.Value[1], c.Value[0], {}});
            } else if (c.Condition == EConditionType::ActiveCard) {
              if (HasNode(list, EConditionType::ActiveCard, c.Value[0])) continue;
              list.push_back(TreeInfo{EConditionType::ActiveCard, c.Value[0], 0, {}});
            }
          }
        }
      }
    } else {
      if (group != nullptr) continue;  // reached through the cards that unlock it
      list.push_back(TreeInfo{EConditionType::ActiveCard, card->Idx, 0, {}});
    }
    // Taken before the append, so the size is the position the new tree gets: 0 for the first one.
    m_Index.emplace(card->Idx, DIC_Tree.size());
    DIC_Tree.emplace_back(card->Idx, std::move(list));
  }
  for (auto& [key, list] : DIC_Tree) {
    (void)key;
    for (TreeInfo& node : list) node.SetNext(td);
  }
}

// A card with its own tree is its own key. Otherwise the first tree in build order that contains
// it wins, even if later ones do too; -1 means none does.
int CardTrees::GetCardTreeFirstIdx(int idx) const {
  if (m_Index.count(idx) != 0) return idx;
  for (const auto& [key, list] : DIC_Tree) {
    for (const TreeInfo& node : list) {
      if (node.IsMyCardTree(idx)) return key;
    }
  }
  return -1;
}

// The pointer leads into DIC_Tree and is valid until CheckCardTree rebuilds it.
const std::vector<TreeInfo>* CardTrees::GetCardTree(int idx) const {
  const int key = GetCardTreeFirstIdx(idx);
  if (key < 0) return nullptr;
  auto it = m_Index.find(key);
  return it == m_Index.end() ? nullptr : &DIC_Tree[it->second].second;
}

// Draws up to cnt different cards. usedcheck filters once at the start, while listcheck and weight
// are asked again for each pick because their answers may depend on the cards already drawn. The
// result is shorter than cnt when the pool runs dry.
std::vector<const TCardInfoData*> CardDraw::Draw(const ToolData& td, const WeightFn& weight, int cnt,
                                                 const UsedCheck& usedcheck, const ListCheck& listcheck,
                                                 engine::Random& random) {
  std::vector<const TCardInfoData*> candidates;
  for (const TCardInfoData* card : td.Get_TCardInfos(false)) {
    if (!usedcheck || usedcheck(*card)) candidates.push_back(card);
  }
  std::vector<const TCardInfoData*> result;
  std::vector<const TCardInfoData*> pool;
  std::vector<int> weights;
  for (int pick = 0; pick < cnt; ++pick) {
    pool.clear();
    weights.clear();
    for (const TCardInfoData* card : candidates) {
      if (std::find(result.begin(), result.end(), card) != result.end()) continue;
      if (listcheck && !listcheck(*card, result)) continue;
      pool.push_back(card);
    }
    if (pool.empty()) break;
    long long sum = 0;
    for (const TCardInfoData* card : pool) {
      const int w = weight(*card, result);
      weights.push_back(w);
      // Only positive weights count: a negative weight in the sum would make the last cards
      // of the walk unreachable.
      if (w > 0) sum += w;
    }
    // Nothing drawable: later picks would see the same pool and weights, so stop here.
    if (sum <= 0) break;
    // The sum is kept in 64 bits and capped here to fit the int range of the random call.
    const int clamped = static_cast<int>(std::min<long long>(sum, 0x7fffffff));
    int r = random.Range(0, clamped);
    for (size_t i = 0; i < pool.size(); ++i) {
      if (weights[i] <= 0) continue;
      // Weights 5, 0 and 3 sum to 8. A roll of 6 passes the first card, leaving 1, skips the
      // second and picks the third, as 1 is below 3.
      if (r < weights[i]) {
        result.push_back(pool[i]);
        break;
      }
      r -= weights[i];
    }
  }
  return result;
}
