#pragma once
// The skin status box: the stat bonus of every owned skin of one kind, summed per (hero, attack,
// option type) and listed in the order each triple first appears.
#include <map>
#include <string>
#include <vector>

#include "tables/table_enums_items.h"
#include "tables/table_enums_options.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/scroll_view_item_controller.h"

class Msg_Lobby_Skin_Status : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Skin_Status)
public:
  struct SSkinData {
    int Unit = -1;
    int Atk = -1;
    EOptionType Option = EOptionType::Value;
    bool operator==(const SSkinData&) const = default;
  };

  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string RowTemplate = "Item/Unit/Item_Before_AfterText";

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Scroll", &Msg_Lobby_Skin_Status::Scroll);
    f.Field("RowTemplate", &Msg_Lobby_Skin_Status::RowTemplate);
  }

  /// Arguments: [ESkinType] (a missing kind lists the hero skins).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);

  const std::vector<SSkinData>& Entries() const { return _skinData; }
  /// The summed value of one entry (0 for an entry not listed).
  float Value(const SSkinData& key) const;

private:
  using Key = std::tuple<int, int, EOptionType>;
  std::map<Key, float> _stat;
  std::map<Key, std::string> _name;
  std::vector<SSkinData> _skinData;
  bool _listBound = false;
};
