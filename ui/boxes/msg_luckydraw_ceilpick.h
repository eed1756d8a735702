#pragma once
// The choice of a lucky draw's guaranteed reward among its skins: one row per choosable reward
// with the player's state for it and a mark on the chosen one. OK sends the pick (nothing when it
// is the current one) and closes with 1 once the server has taken it. The same box chooses the
// contents of a skin box bought in the shop: the box's draw group is listed, and OK closes with 1
// and the choice, which the shop keeps.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"

class Event_LuckyDraw;
class TItemInfoData;

/// One choosable reward: its icon, name, the player's state for its skin and the chosen mark.
class Item_LuckyDraw_CeilPick_List : public ObjMng {
  BUNKER_COMPONENT(Item_LuckyDraw_CeilPick_List)
public:
  Item_Info_Item* Item = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* State = nullptr;
  engine::Object* Mark = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Item", &Item_LuckyDraw_CeilPick_List::Item);
    f.Field("Name", &Item_LuckyDraw_CeilPick_List::Name);
    f.Field("State", &Item_LuckyDraw_CeilPick_List::State);
    f.Field("Mark", &Item_LuckyDraw_CeilPick_List::Mark);
    f.Method("OnClick_Select", &Item_LuckyDraw_CeilPick_List::OnClick_Select);
  }

  void SetData(const RewardInfo& reward, bool selected, std::function<void(const RewardInfo&)> cb);
  /// Not a skin item: empty; a skin not owned, at its top level, or its level.
  std::string GetState() const;
  void OnClick_Select();

private:
  RewardInfo m_Reward;
  std::function<void(const RewardInfo&)> m_CB;
};

class Msg_LuckyDraw_CeilPick : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_LuckyDraw_CeilPick)
public:
  engine::Object* Content = nullptr;
  Item_Content* OKBtn = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Content", &Msg_LuckyDraw_CeilPick::Content);
    f.Field("OKBtn", &Msg_LuckyDraw_CeilPick::OKBtn);
    f.Method("OnClick_OK", &Msg_LuckyDraw_CeilPick::OnClick_OK);
  }

  /// Event mode: [0] the event. Box mode: [0] the skin box's item record (const TItemInfoData*),
  /// [1] (optional) the current choice (int32_t), [2] (optional) where the accepted choice is
  /// written (std::shared_ptr<int32_t>).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SelectCB(const RewardInfo& reward);
  void OnClick_OK();
  int32_t Select() const { return _select; }
  /// The skin box chosen for (box mode), or none.
  const TItemInfoData* GetBox() const;
  const std::vector<Item_LuckyDraw_CeilPick_List*>& GetRows() const { return m_Rows; }

private:
  void SetList();
  void SetOKBtnUI();
  void CheckResultCode(int32_t code, bool isAppCheck);
  const Event_LuckyDraw* GetEvent() const;
  void Accept();
  int64_t m_EUID = 0;
  int32_t m_BoxIdx = 0;  ///< the skin box's item index; 0 in event mode
  std::shared_ptr<int32_t> m_SelectOut;
  std::vector<RewardInfo> _list;
  int32_t _select = 0;
  std::vector<Item_LuckyDraw_CeilPick_List*> m_Rows;
};
