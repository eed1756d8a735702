#pragma once
// The bunker's stat box: a row per stat the bunker shows (its attack worked out from the deck in
// use, the others from the bunker's upgrade options) and a row per card its training levels have
// unlocked so far (cards of level 1 are everyone's and not listed).
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"

class Item_Before_AfterText;
class UserInfo;
class ToolData;

class Msg_Training_Upgrade_StatInfo : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Training_Upgrade_StatInfo)
public:
  engine::Object* StatusParent = nullptr;
  engine::ui::Text* StatText = nullptr;
  engine::Object* StatEffectParent = nullptr;
  std::string RowTemplate = "Item/Unit/Item_Before_AfterText";

  static constexpr int kUiCardUnlocked = 2205;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("StatusParent", &Msg_Training_Upgrade_StatInfo::StatusParent);
    f.Field("StatText", &Msg_Training_Upgrade_StatInfo::StatText);
    f.Field("StatEffectParent", &Msg_Training_Upgrade_StatInfo::StatEffectParent);
    f.Field("RowTemplate", &Msg_Training_Upgrade_StatInfo::RowTemplate);
  }

  /// No arguments.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  const std::vector<Item_Before_AfterText*>& StatRows() const { return m_Stats; }
  const std::vector<Item_Before_AfterText*>& CardRows() const { return m_Cards; }

  /// The bunker's attack with the deck in use: equipment and chip power on the base power, times
  /// the bunker's multiplier, raised by the attack shares of equipment, chips and upgrades.
  static double BunkerDmg(UserInfo& user, const ToolData& td);

private:
  Item_Before_AfterText* AddRow(engine::Object* parent);
  std::vector<Item_Before_AfterText*> m_Stats;
  std::vector<Item_Before_AfterText*> m_Cards;
};
