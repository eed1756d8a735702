#pragma once
// The item information box: one item with its name, count, grade and a detail piece for its kind
// (equipment, chip, chip box or any other item), loaded under LoadPos. Opened from reward lists
// all over the game; a source row of the piece closes the box with the content it jumps to.
#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/boxes/msg_box_base.h"

class Item_Info_Icon;
class Item_ItemDetail_Base;
class TItemInfoData;
class UItem;

class Msg_ItemDetail_Info : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_ItemDetail_Info)
public:
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* CntText = nullptr;
  Item_Info_Icon* Icon = nullptr;
  engine::ui::Image* Grade = nullptr;
  engine::ui::Text* GradeText = nullptr;
  engine::Object* LoadPos = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Title", &Msg_ItemDetail_Info::Title);
    f.Field("CntText", &Msg_ItemDetail_Info::CntText);
    f.Field("Icon", &Msg_ItemDetail_Info::Icon);
    f.Field("Grade", &Msg_ItemDetail_Info::Grade);
    f.Field("GradeText", &Msg_ItemDetail_Info::GradeText);
    f.Field("LoadPos", &Msg_ItemDetail_Info::LoadPos);
  }

  /// Arguments: the item (a reward, an item record, an item of the player or a price) and
  /// whether to show the held count against the needed one (false when absent).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// The colour text for `current` against `target`: UI text 9 when enough, else UI text 8.
  static std::string GetColor(int64_t current, int64_t target);
  /// The piece's close request: closes with `content` as the result, then runs `action`.
  void CloseCB(std::function<void()> action, int content);
  /// The suffix of the piece for an item ("Equip", "Chip", "Gacha_Chip", "Default"; empty for a
  /// draw box of anything but chips).
  static std::string DetailSuffix(const TItemInfoData& item);

  const RewardInfo& Reward() const { return _rewardInfo; }
  /// The loaded piece, or nothing.
  Item_ItemDetail_Base* Detail() const { return m_Detail; }

private:
  RewardInfo _rewardInfo;
  bool _isNeedCnt = false;
  Item_ItemDetail_Base* m_Detail = nullptr;
};
