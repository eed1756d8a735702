#pragma once
// The limited deals screen: one tab per limited, refine, special refine or break deal on sale
// (a break deal on sale hides the refine ones), each tab with the deal's name and time left; the
// selected deal's title, price, sale mark, rewards and count-down. A deal never looked at shows
// its whole sale length until it is selected and its real window comes back. A deal that ends
// drops out of the tabs; the screen closes when none is left.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "tables/table_enums_shop.h"
#include "ui/shop/lobby_timedeal_base.h"

struct UTimeDealInfo;
class UserInfo;

class Lobby_Timedeal_LimitPack : public Lobby_Timedeal_Base {
  BUNKER_COMPONENT(Lobby_Timedeal_LimitPack)
public:
  /// UI text of the main count-down ({0} the time left).
  static constexpr int MAIN_TIME_STRING = 172039;
  /// The groups listed, in this order.
  static constexpr EShopCondGroup TAB_GROUPS[] = {EShopCondGroup::Limited, EShopCondGroup::Refine,
                                                  EShopCondGroup::RefineSpecial, EShopCondGroup::Break};

  engine::Object* TabPanel = nullptr;                         ///< the tabs are made in it
  std::string TabTemplate = "Item/Shop/Item_Timedeal_Tab";    ///< one tab: a button with a "Label" text
  std::string ButtonImage;                                    ///< tab background sprite; empty keeps the tab's
  engine::Vec2 TabLabelSize{190.0f, 70.0f};

  static void DescribeFields(auto& f) {
    Lobby_Timedeal_Base::DescribeFields(f);
    f.Field("TabPanel", &Lobby_Timedeal_LimitPack::TabPanel);
    f.Field("TabTemplate", &Lobby_Timedeal_LimitPack::TabTemplate);
    f.Field("ButtonImage", &Lobby_Timedeal_LimitPack::ButtonImage);
    f.Method("OnClick_Tab", &Lobby_Timedeal_LimitPack::OnClick_Tab);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Lists the deals on sale and selects one (the first new one when none is chosen yet); closes at
  /// once when there is none.
  void SetUI() override;
  void Update() override;
  void OnClick_Tab(int index);
  void OnClick_Buy() override;

  /// Milliseconds left of a deal: its whole sale length while unseen, else to its window's end.
  static int64_t GetRemainMilli(const UserInfo& user, const UTimeDealInfo& deal, int64_t now);

  /// Shop row indices of the listed deals, in tab order.
  const std::vector<int32_t>& GetDeals() const { return _deals; }
  int GetSelect() const { return _select; }

private:
  void RefreshDeals();
  void SetTabUI();
  void SetSelectUI();
  void SetTimeUI();
  void OnTimeEnd();
  void Scroll_TabItemChange(int offset, engine::Object* tab);

  std::vector<int32_t> _deals;
  int _select = -1;
  std::vector<engine::Ref<engine::Object>> _tabs;
};
