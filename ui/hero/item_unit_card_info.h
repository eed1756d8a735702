#pragma once
// A level-up card's face outside a battle: icon, rank, name, and a description whose first
// bracketed word is a tappable buff link; a lock cover while the card's hero (or the bunker) is
// below the card's level. The description's tap handler tells a tap on the link from a tap on the
// rest of the card.
#include <functional>
#include <map>
#include <string>

#include "core/managers/obj_mng.h"
#include "engine/core/vec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/text.h"
#include "tables/table_enums_battle.h"

class TCardInfoData;

/// The description label's tap handler.
class Item_Unit_CardInfo_List_Text : public ObjMng, public engine::ui::PointerClickHandler {
  BUNKER_COMPONENT(Item_Unit_CardInfo_List_Text)
public:
  engine::ui::Text* _thisText = nullptr;  ///< own object's when unset

  static void DescribeFields(auto& f) { f.Field("_thisText", &Item_Unit_CardInfo_List_Text::_thisText); }

  /// Replaces both handlers.
  void SetData(std::function<void(engine::Vec2)> buff, std::function<void()> card);
  void OnPointerClick(engine::ui::PointerEventData& data) override;

private:
  std::function<void(engine::Vec2)> OnBuffClicked;
  std::function<void()> OnCardClicked;
};

class Item_Unit_CardInfo_CardList : public ObjMng {
  BUNKER_COMPONENT(Item_Unit_CardInfo_CardList)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Rank = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Desc = nullptr;
  Item_Unit_CardInfo_List_Text* DescCompo = nullptr;
  engine::Object* Select = nullptr;
  engine::Object* Lock = nullptr;
  engine::ui::Text* LockText = nullptr;

  static constexpr int kUiLockLevel = 3013;  // opens at level {0}

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Unit_CardInfo_CardList::Icon);
    f.Field("Rank", &Item_Unit_CardInfo_CardList::Rank);
    f.Field("Name", &Item_Unit_CardInfo_CardList::Name);
    f.Field("Desc", &Item_Unit_CardInfo_CardList::Desc);
    f.Field("DescCompo", &Item_Unit_CardInfo_CardList::DescCompo);
    f.Field("Select", &Item_Unit_CardInfo_CardList::Select);
    f.Field("Lock", &Item_Unit_CardInfo_CardList::Lock);
    f.Field("LockText", &Item_Unit_CardInfo_CardList::LockText);
  }

  using CardCB = std::function<void(const TCardInfoData&)>;
  using BuffCB = std::function<void(const TCardInfoData&, engine::Vec2)>;
  void SetData(const TCardInfoData& card, CardCB cardCB = {}, BuffCB buffCB = {});
  void ActiveLock(bool active);
  void ActiveSelect(bool active);
  void OnClick_Card();
  void OnClick_Buff(engine::Vec2 position);
  const TCardInfoData* GetData() const { return _data; }

  /// The description with its first "[...]" wrapped in a "Buff" link, unless it holds a link
  /// already or has no closing bracket after the first opening one.
  static std::string WrapBuffLink(const std::string& desc);

private:
  const TCardInfoData* _data = nullptr;
  CardCB _cardClickCB;
  BuffCB _buffClickCB;
};

namespace engine {
class Templates;
}

/// A face of `card` made from `faces` (templates by card type; a type without one takes the
/// Normal face) under `parent`; none for an active skill card, and none (logged) when the face's
/// template is missing. The caller fills it.
Item_Unit_CardInfo_CardList* MakeCardFace(engine::Templates& templates, const std::map<ECardType, std::string>& faces,
                                          const TCardInfoData& card, engine::Object* parent);
