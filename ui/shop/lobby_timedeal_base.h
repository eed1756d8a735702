#pragma once
// What the time-deal screens share: the offered row's title, price and sale mark, its rewards in
// a row of cells (a touch opens the item's detail box), a count-down text rebuilt once a second
// of the server clock, and the notice shown when a deal has ended.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "ui/popup_base.h"

class TShopInfoData;
class ToolData;

class Lobby_Timedeal_Base : public PopupBase {
  BUNKER_COMPONENT(Lobby_Timedeal_Base)
public:
  /// UI text of the sale mark ({0} the sale percentage), of a count-down of a day or more ({0}
  /// days, {1} the rest), and the notice of an ended deal.
  static constexpr int VALUE_BAND_STRING = 500047;
  static constexpr int DAY_TIME_STRING = 172040;
  static constexpr int TIME_END_MSG = 30200;

  engine::ui::Text* TitleText = nullptr;
  engine::Object* SaleMark = nullptr;  ///< shown while the row is on sale
  engine::ui::Text* SaleText = nullptr;
  engine::ui::Text* TimeText = nullptr;
  engine::Object* RewardPanel = nullptr;                          ///< the reward cells are made in it
  std::string RewardTemplate = "Item/Shop/Item_Timedeal_Reward";  ///< one reward (an Item_Info_Reward)
  Item_Info_Reward* MainIcon = nullptr;                           ///< the leading reward, when laid out
  Item_Price* Price = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TitleText", &Lobby_Timedeal_Base::TitleText);
    f.Field("SaleMark", &Lobby_Timedeal_Base::SaleMark);
    f.Field("SaleText", &Lobby_Timedeal_Base::SaleText);
    f.Field("TimeText", &Lobby_Timedeal_Base::TimeText);
    f.Field("RewardPanel", &Lobby_Timedeal_Base::RewardPanel);
    f.Field("RewardTemplate", &Lobby_Timedeal_Base::RewardTemplate);
    f.Field("MainIcon", &Lobby_Timedeal_Base::MainIcon);
    f.Field("Price", &Lobby_Timedeal_Base::Price);
    f.Method("OnClick_Buy", &Lobby_Timedeal_Base::OnClick_Buy);
  }

  /// "hh:mm:ss" of `seconds` (below 0 counts as 0); from a day on, UI text 172040 with the days
  /// and that text.
  static std::string GetRemainString(const ToolData& td, int64_t seconds);
  virtual void OnClick_Buy() {}
  /// Opens the item detail box of a reward; a jump made from it closes this screen too.
  void ItemDescCB(const RewardInfo& reward);

  const TShopInfoData* GetShop() const { return _tshop; }
  const std::vector<RewardInfo>& GetRewards() const { return _rewards; }

protected:
  /// Title, price and sale mark of `row`; the reward cells; `_tshop` = row.
  void SetShopUI(const TShopInfoData* row);
  /// The reward cells of `_tshop` (the panel hidden when it has none).
  void SetRewardUI();
  /// Shows `reward` in MainIcon, which is hidden without one.
  void SetMainIcon(const RewardInfo* reward);
  /// Whether the whole second of `nowMs` differs from the last one shown (and takes it).
  bool IsNewSecond(int64_t nowMs);
  void ResetSecond() { _lastSec = -1; }
  void SetTimeText(const std::string& text);
  /// Tells the player the deal has ended.
  static void ShowTimeEndNotice();

  const TShopInfoData* _tshop = nullptr;
  std::vector<RewardInfo> _rewards;

private:
  int64_t _lastSec = -1;
  std::vector<engine::Ref<engine::Object>> _cells;
};
