#pragma once
// The rewards of a lucky draw: the won prizes (a skin's first piece marked new, the pick-up
// marked), the event's name and draw count, and two buttons that draw again through the board.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_price.h"
#include "ui/screens/result_reward_list.h"

class Event_LuckyDraw;
class Item_LuckyDraw_Base;

class LuckyDraw_Result : public Result_RewardList {
  BUNKER_COMPONENT(LuckyDraw_Result)
public:
  engine::ui::Text* SubTitle = nullptr;
  engine::ui::Image* Flash = nullptr;
  /// The flash's colour when a pick-up was drawn (its own alpha kept).
  engine::ui::Color PickupFlashColor{1.f, 0.82f, 0.25f, 1.f};
  Item_Price* OneBuy = nullptr;
  Item_Price* MultiBuy = nullptr;

  static void DescribeFields(auto& f) {
    Result_RewardList::DescribeFields(f);
    f.Field("SubTitle", &LuckyDraw_Result::SubTitle);
    f.Field("Flash", &LuckyDraw_Result::Flash);
    f.Field("PickupFlashColor", &LuckyDraw_Result::PickupFlashColor);
    f.Field("OneBuy", &LuckyDraw_Result::OneBuy);
    f.Field("MultiBuy", &LuckyDraw_Result::MultiBuy);
    f.Method("OnClick_OneBuy", &LuckyDraw_Result::OnClick_OneBuy);
    f.Method("OnClick_MultiBuy", &LuckyDraw_Result::OnClick_MultiBuy);
  }

  /// [0] the rewards, [1] the board (engine::Ref<Item_LuckyDraw_Base>), [2] (optional) skip the opening.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void Close(int result) override { PopupBase::Close(result); }
  void OnClick_OneBuy();
  void OnClick_MultiBuy();
  const std::vector<bool>& GetNewFlags() const { return isNew; }
  bool IsOpeningSkipped() const { return m_Skipped; }

protected:
  engine::Object* BindItem(engine::Object* view, int index) override;
  bool CentresShortLists() const override { return false; }

private:
  const Event_LuckyDraw* GetEvent() const;
  void SetPriceUI();
  engine::Ref<Item_LuckyDraw_Base> Item;
  std::vector<bool> isNew;
  bool forceSkip = false;
  bool m_Skipped = false;
};
