#pragma once
// The pieces the item information box loads into its body, one per kind of item: a chip's
// effect and the heroes it applies to, an equipment piece's base power and extra stats, a chip
// box's odds, and for ordinary items the places they come from, each with a shortcut there.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/option_info.h"
#include "tables/reward_info.h"
#include "tables/table_enums_content.h"

class Item_Info_Icon;
#include "ui/scroll_view_item_controller.h"
class TGachaData;

/// The box's close request: closes the box with the content as its result, then runs the action.
using DetailCloseCB = std::function<void(std::function<void()> action, EContentType content)>;

/// Base of the detail pieces.
class Item_ItemDetail_Base : public ObjMng {
  BUNKER_COMPONENT(Item_ItemDetail_Base)
public:
  virtual void SetData(const RewardInfo& reward, DetailCloseCB closeCB);
};

/// A source row: the place's name and, when it can be reached, an arrow that goes there.
class Item_Source_List : public ObjMng {
  BUNKER_COMPONENT(Item_Source_List)
public:
  engine::ui::Text* _title = nullptr;
  engine::Object* _arrow = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("_title", &Item_Source_List::_title);
    f.Field("_arrow", &Item_Source_List::_arrow);
    f.Method("OnClick_Arrow", &Item_Source_List::OnClick_Arrow);
  }

  void SetData(EContentType type, DetailCloseCB closeCB);
  /// In the lobby: a locked place shows the lock notice instead; in a battle the row only
  /// closes the box. Then the box closes with the content and the action runs.
  void OnClick_Arrow();
  EContentType Content() const { return _content; }
  bool HasAction() const { return static_cast<bool>(_action); }

private:
  EContentType _content = EContentType::None;
  std::function<void()> _action;
  DetailCloseCB _cb;
};

/// The heroes a chip's options name, each once, in the options' order.
std::vector<int> ChipApplyUnits(const std::vector<OptionInfo>& options);

/// A hero a chip applies to.
class Item_ApplyUnit_List : public ObjMng {
  BUNKER_COMPONENT(Item_ApplyUnit_List)
public:
  engine::ui::Image* Icon = nullptr;
  static void DescribeFields(auto& f) { f.Field("Icon", &Item_ApplyUnit_List::Icon); }
  void SetData(int unitIdx);
};

/// A chip box's prize and its chance.
class Item_GachaChipProb_List : public ObjMng {
  BUNKER_COMPONENT(Item_GachaChipProb_List)
public:
  Item_Info_Icon* Icon = nullptr;
  engine::ui::Text* ProbText = nullptr;
  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_GachaChipProb_List::Icon);
    f.Field("ProbText", &Item_GachaChipProb_List::ProbText);
  }
  void SetData(const TGachaData& gacha, double prob);
  /// A chance as "50.00%" (two or three decimals, en-US).
  static std::string ProbString(double prob);
};

/// An ordinary item: its description and where it comes from.
class Item_ItemDetail_Default : public Item_ItemDetail_Base {
  BUNKER_COMPONENT(Item_ItemDetail_Default)
public:
  engine::ui::Text* ItemDesc = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Prefab = "Item/ItemDetail/Item_Source_List";
  engine::Object* SourceObj = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("ItemDesc", &Item_ItemDetail_Default::ItemDesc);
    f.Field("Scroll", &Item_ItemDetail_Default::Scroll);
    f.Field("Prefab", &Item_ItemDetail_Default::Prefab);
    f.Field("SourceObj", &Item_ItemDetail_Default::SourceObj);
  }
  void SetData(const RewardInfo& reward, DetailCloseCB closeCB) override;
  const std::vector<EContentType>& Sources() const { return _sourceList; }

protected:
  /// Fills the source list (hidden without sources).
  void SetSources(const RewardInfo& reward, ScrollRect_ViewItemController* scroll, const std::string& prefab,
                  engine::Object* group);
  std::vector<EContentType> _sourceList;
  DetailCloseCB _closeCB;
};

/// A chip: its effect and the heroes it applies to.
class Item_ItemDetail_Chip : public Item_ItemDetail_Base {
  BUNKER_COMPONENT(Item_ItemDetail_Chip)
public:
  engine::ui::Text* EffectDesc = nullptr;
  engine::Object* Unit = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Prefab = "Item/ItemDetail/Item_ApplyUnit_List";

  static void DescribeFields(auto& f) {
    f.Field("EffectDesc", &Item_ItemDetail_Chip::EffectDesc);
    f.Field("Unit", &Item_ItemDetail_Chip::Unit);
    f.Field("Scroll", &Item_ItemDetail_Chip::Scroll);
    f.Field("Prefab", &Item_ItemDetail_Chip::Prefab);
  }
  void SetData(const RewardInfo& reward, DetailCloseCB closeCB) override;
  const std::vector<int>& Units() const { return _unitList; }

private:
  std::vector<int> _unitList;
};

/// An equipment piece: its base power and its extra stats (or how many it can get).
class Item_ItemDetail_Equip : public Item_ItemDetail_Base {
  BUNKER_COMPONENT(Item_ItemDetail_Equip)
public:
  engine::ui::Text* DefaultPowerLabel = nullptr;
  engine::ui::Text* DefaultPowerValue = nullptr;
  engine::Object* AddStat = nullptr;
  engine::Object* AddStatHave = nullptr;
  std::vector<engine::ui::Text*> AddStats;  ///< one row per option the piece has
  engine::Object* CanAddStatObbj = nullptr;
  engine::ui::Text* CanAddStatText = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("DefaultPowerLabel", &Item_ItemDetail_Equip::DefaultPowerLabel);
    f.Field("DefaultPowerValue", &Item_ItemDetail_Equip::DefaultPowerValue);
    f.Field("AddStat", &Item_ItemDetail_Equip::AddStat);
    f.Field("AddStatHave", &Item_ItemDetail_Equip::AddStatHave);
    f.Field("AddStats", &Item_ItemDetail_Equip::AddStats);
    f.Field("CanAddStatObbj", &Item_ItemDetail_Equip::CanAddStatObbj);
    f.Field("CanAddStatText", &Item_ItemDetail_Equip::CanAddStatText);
  }
  void SetData(const RewardInfo& reward, DetailCloseCB closeCB) override;
};

/// A chip box: its prizes' chances, highest first, and where it comes from.
class Item_ItemDetail_Gacha_Chip : public Item_ItemDetail_Default {
  BUNKER_COMPONENT(Item_ItemDetail_Gacha_Chip)
public:
  engine::Object* ProbParent = nullptr;
  std::string ProbPrefab = "Item/ItemDetail/Item_GachaChipProb_List";

  static void DescribeFields(auto& f) {
    Item_ItemDetail_Default::DescribeFields(f);
    f.Field("ProbParent", &Item_ItemDetail_Gacha_Chip::ProbParent);
    f.Field("ProbPrefab", &Item_ItemDetail_Gacha_Chip::ProbPrefab);
  }
  void SetData(const RewardInfo& reward, DetailCloseCB closeCB) override;
  /// Prizes with their chances, highest first, ties by the higher index; odds that add up to
  /// nothing give every prize 0.
  static std::vector<std::pair<const TGachaData*, double>> Odds(std::vector<const TGachaData*> prizes);
  /// The prizes in the order shown.
  const std::vector<const TGachaData*>& Prizes() const { return _prizes; }

private:
  std::vector<const TGachaData*> _prizes;
};
