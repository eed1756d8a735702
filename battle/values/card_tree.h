#pragma once
// Card trees: for each card, the chain of conditions (a hero's rank, other cards) that unlocks
// it and the cards it unlocks in turn, built once after the tables are loaded; and the weighted
// draw of a level-up offer.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/card_tables.h"
#include "engine/core/random.h"
#include "tables/table_enums_content.h"

class ToolData;

/// One node of a card tree: a hero rank (Type Rank, Idx the unit) or a card (Type ActiveCard).
class TreeInfo {
public:
  EConditionType Type = EConditionType::None;
  /// The unit for Rank nodes, the card for ActiveCard nodes.
  int Idx = 0;
  /// The required rank of a Rank node; 0 for card nodes.
  int Rank = 0;
  /// The card nodes that follow this one.
  std::vector<TreeInfo> Next;

  /// Fills Next with the cards this card unlocks, depth first. A card already on the path from
  /// the root (a ring in the condition data) is not added again, so the walk always ends.
  void SetNext(const ToolData& td);
  /// True when this node or any node below it is the card node of idx.
  bool IsMyCardTree(int idx) const;
  /// Appends "Type -> [Type, Idx, Rank, name]" lines with tab indents (diagnostics).
  void ToString(std::string& out, int indent, const ToolData& td) const;

private:
  void SetNext(const ToolData& td, std::vector<int>& path);
};

/// The card trees of the loaded card table (the store's after-load step builds them).
class CardTrees {
public:
  /// Rebuilds every tree from the card and condition tables.
  void CheckCardTree(const ToolData& td);
  /// The key under which card idx is found (idx itself when it has a tree of its own), or -1.
  int GetCardTreeFirstIdx(int idx) const;
  /// The entry list of the tree holding card idx, or null.
  const std::vector<TreeInfo>* GetCardTree(int idx) const;
  /// Trees by first card, in card-table order.
  const std::vector<std::pair<int, std::vector<TreeInfo>>>& GetTrees() const { return DIC_Tree; }

private:
  std::vector<std::pair<int, std::vector<TreeInfo>>> DIC_Tree;
  std::unordered_map<int, size_t> m_Index;
};

/// The weighted draw of a level-up offer.
class CardDraw {
public:
  /// A card's weight in an offer that already holds the given cards.
  using WeightFn = std::function<int(const TCardInfoData&, const std::vector<const TCardInfoData*>&)>;
  using UsedCheck = std::function<bool(const TCardInfoData&)>;
  using ListCheck = std::function<bool(const TCardInfoData&, const std::vector<const TCardInfoData*>&)>;

  /// At most cnt distinct cards (no active-skill cards, usedcheck passed, listcheck passed
  /// against the offer so far), each drawn by weight. Only positive weights take part; a pool
  /// with no positive weight ends the offer early, so the result may be shorter than cnt.
  static std::vector<const TCardInfoData*> Draw(const ToolData& td, const WeightFn& weight, int cnt,
                                                const UsedCheck& usedcheck, const ListCheck& listcheck,
                                                engine::Random& random);
};
