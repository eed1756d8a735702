#pragma once
// The holders around the level-up card faces: a small hero-rank card, a holder that shows the face
// of one card type (each face made on its first use and kept), and one rank row of a hero's card
// overview, which makes one face per card of its rank.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/vec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/table_enums_battle.h"

class TCardInfoData;
class Item_Unit_CardInfo_CardList;

/// Face templates by card type; a type without one takes the Normal face.
using DIC_CardInfoObj = std::map<ECardType, std::string>;

/// A hero's icon with a rank.
class Item_Unit_CardInfo_CardList_OnlyUnit : public ObjMng {
  BUNKER_COMPONENT(Item_Unit_CardInfo_CardList_OnlyUnit)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Rank = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Unit_CardInfo_CardList_OnlyUnit::Icon);
    f.Field("Rank", &Item_Unit_CardInfo_CardList_OnlyUnit::Rank);
  }

  void SetData(int unit, int rank);
};

/// Shows the face of one card type, making each face on its first use.
class Item_Unit_CardInfo_CardList_Var : public ObjMng {
  BUNKER_COMPONENT(Item_Unit_CardInfo_CardList_Var)
public:
  static void DescribeFields(auto&) {}

  /// Hides the face shown, then shows (making it first when needed) the face of `type`.
  void SetData(ECardType type);
  /// The face component of a type made before, or null.
  template <typename T>
  T* GetCard(ECardType type) {
    auto cached = _componentCache.find(type);
    if (cached != _componentCache.end())
      if (auto* c = dynamic_cast<T*>(cached->second)) return c;
    auto face = _cardDictionary.find(type);
    if (face == _cardDictionary.end() || face->second == nullptr) return nullptr;
    T* c = face->second->template GetComponent<T>();
    if (c != nullptr) _componentCache[type] = c;
    return c;
  }
  ECardType CurrentType() const { return _currentType; }
  /// The template a type's face is made from.
  static std::string FacePath(ECardType type);

private:
  std::map<ECardType, engine::Object*> _cardDictionary;
  std::map<ECardType, engine::Component*> _componentCache;
  ECardType _currentType = ECardType::END;
};

/// One rank of a hero's card overview: the rank and a face per card of that rank.
class Item_Unit_CardInfo_List : public ObjMng {
  BUNKER_COMPONENT(Item_Unit_CardInfo_List)
public:
  DIC_CardInfoObj Cards{{ECardType::Normal, "Item/Unit/Item_Unit_CardInfo_CardList_Normal"}};
  engine::ui::Text* _rankText = nullptr;
  engine::Object* _parent = nullptr;  ///< where the faces go; the row itself when unset

  static void DescribeFields(auto& f) {
    f.Field("Cards", &Item_Unit_CardInfo_List::Cards);
    f.Field("_rankText", &Item_Unit_CardInfo_List::_rankText);
    f.Field("_parent", &Item_Unit_CardInfo_List::_parent);
  }

  using BuffCB = std::function<void(const TCardInfoData&, engine::Vec2)>;
  /// The hero's (0: the bunker's) cards of `rank`, active skills left out.
  void SetData(int unit, int rank, BuffCB cb = {});
  /// Opens the card's information box.
  void OnClick_Card(const TCardInfoData& card);
  void OnClick_Buff(const TCardInfoData& card, engine::Vec2 position);
  const std::vector<Item_Unit_CardInfo_CardList*>& Faces() const { return m_Faces; }

private:
  BuffCB CB;
  std::vector<Item_Unit_CardInfo_CardList*> m_Faces;
};
