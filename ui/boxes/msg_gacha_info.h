#pragma once
// The odds of a shop draw. `Msg_GachaInfo` lists what one draw of the offer's draw tables gives,
// grouped by display name with each group's share, one tab per table; pressing a group opens
// `Msg_GachaInfo_Chip`, the single chips of the group's sub-tables under one header per
// equipment type, each with its true share of the group: the sub-table's weight over the group's
// weight times the chip's weight over its sub-table's.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tables/table_enums_items.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_content.h"
#include "ui/items/item_widgets.h"

struct ShopBuyInfo;
class TGachaData;
class TGachaGroupData;
class ToolData;

class Msg_GachaInfo : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_GachaInfo)
public:
  /// The group rows, filled from the top; rows past the groups are hidden.
  std::vector<Item_GachaInfo_List*> Gacha;
  /// One tab button per draw table.
  std::vector<Item_Content*> Tab;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Gacha", &Msg_GachaInfo::Gacha);
    f.Field("Tab", &Msg_GachaInfo::Tab);
    f.Method("OnClick_GachaTab0", &Msg_GachaInfo::OnClick_GachaTab0);
    f.Method("OnClick_GachaTab1", &Msg_GachaInfo::OnClick_GachaTab1);
  }

  /// One row: the entries sharing a display name, in table order.
  using Group = std::vector<const TGachaData*>;

  /// Arguments: [ShopBuyInfo*] the offer whose odds are shown.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Shows table `i`, limited to the tables there are.
  void SetIndex(int i);
  void OnClick_GachaTab(int i) { SetIndex(i); }
  void OnClick_GachaTab0() { OnClick_GachaTab(0); }
  void OnClick_GachaTab1() { OnClick_GachaTab(1); }
  /// Opens the chip box of one group.
  void OnClick_GachaChipInfo(const Group& group);

  /// The entries of `table` grouped by display name, the groups by summed weight, largest first
  /// (equal sums keep the order of their first entry).
  static std::vector<Group> GroupByName(const TGachaGroupData& table);

  const std::vector<Group>& GetDatas() const { return Datas; }
  int GetIndex() const { return curIdx; }
  int64_t GetTotalProb() const { return totalProb; }

private:
  void SetGachaUI();
  void SetTabUI();

  std::vector<const TGachaGroupData*> GachaDatas;
  std::vector<Group> Datas;
  int64_t totalProb = 0;
  int curIdx = 0;
};

class Msg_GachaInfo_Chip : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_GachaInfo_Chip)
public:
  /// The scrolled content the rows stand in.
  engine::Object* Content = nullptr;
  /// One header per equipment type, Shield to Booster in that order; its rows go under its parent
  /// right after it.
  std::vector<engine::Object*> Headers;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Content", &Msg_GachaInfo_Chip::Content);
    f.Field("Headers", &Msg_GachaInfo_Chip::Headers);
    f.Method("OnClick_Header1", &Msg_GachaInfo_Chip::OnClick_Header1);
    f.Method("OnClick_Header2", &Msg_GachaInfo_Chip::OnClick_Header2);
    f.Method("OnClick_Header3", &Msg_GachaInfo_Chip::OnClick_Header3);
    f.Method("OnClick_Header4", &Msg_GachaInfo_Chip::OnClick_Header4);
    f.Method("OnClick_Header5", &Msg_GachaInfo_Chip::OnClick_Header5);
    f.Method("OnClick_Header6", &Msg_GachaInfo_Chip::OnClick_Header6);
  }

  /// One chip row's content.
  struct ChipShare {
    const TGachaData* entry = nullptr;
    double share = 0.0;  ///< of one draw of the group, 0 .. 1
  };

  /// Arguments: [Msg_GachaInfo::Group] the entries of one display group.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Opens or closes the rows of one equipment type; an opened type's header then scrolls to the
  /// top of the list over `scrollTime` seconds.
  void OnClick_Header(EEquipType type);
  float scrollTime = 0.5f;
  void OnClick_Header1() { OnClick_Header(EEquipType::Shield); }
  void OnClick_Header2() { OnClick_Header(EEquipType::Radar); }
  void OnClick_Header3() { OnClick_Header(EEquipType::Mount); }
  void OnClick_Header4() { OnClick_Header(EEquipType::Weapon); }
  void OnClick_Header5() { OnClick_Header(EEquipType::Core); }
  void OnClick_Header6() { OnClick_Header(EEquipType::Booster); }

  /// The chips of the group's sub-tables by equipment type (that of each sub-table's first chip,
  /// each type once), with their true shares; entries that are no sub-table are left out.
  static std::map<EEquipType, std::vector<ChipShare>> ChipShares(const ToolData& td, const Msg_GachaInfo::Group& group);

  const std::map<EEquipType, std::vector<ChipShare>>& GetDatas() const { return DIC_Datas; }
  const std::vector<Item_GachaInfo_List*>& GetRows(EEquipType type) const;

private:
  engine::Routine ScrollToHeader(engine::Object* header);
  engine::RoutineId m_Scroll = 0;
  std::map<EEquipType, std::vector<ChipShare>> DIC_Datas;
  std::map<EEquipType, std::vector<Item_GachaInfo_List*>> m_Rows;
};
