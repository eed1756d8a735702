#pragma once
// The cash package screen: the gem pack of the chain now on offer, its price, sale mark and
// rewards, and a count-down to the end of its window on the server clock. A pack bought moves on
// to the next of the chain; a window that ends closes the screen with a notice.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/popup_base.h"

class Item_Price;
class TShopInfoData;
class ToolData;

class Lobby_Timedeal_DiaPack : public PopupBase {
  BUNKER_COMPONENT(Lobby_Timedeal_DiaPack)
public:
  /// UI text of the sale mark ({0} the sale percentage), of a count-down of a day or more ({0}
  /// days, {1} the rest), and the notice of an ended window.
  static constexpr int VALUE_BAND_STRING = 500047;
  static constexpr int DAY_TIME_STRING = 172040;
  static constexpr int TIME_END_MSG = 30200;

  engine::ui::Text* TitleText = nullptr;
  engine::Object* SaleMark = nullptr;  ///< shown while the pack is on sale
  engine::ui::Text* SaleText = nullptr;
  engine::ui::Text* TimeText = nullptr;
  engine::Object* RewardPanel = nullptr;                      ///< the rewards are made in it
  std::string RewardTemplate = "Item/Shop/Item_Timedeal_Reward";  ///< one reward (an Item_Info_Reward)
  Item_Price* Price = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TitleText", &Lobby_Timedeal_DiaPack::TitleText);
    f.Field("SaleMark", &Lobby_Timedeal_DiaPack::SaleMark);
    f.Field("SaleText", &Lobby_Timedeal_DiaPack::SaleText);
    f.Field("TimeText", &Lobby_Timedeal_DiaPack::TimeText);
    f.Field("RewardPanel", &Lobby_Timedeal_DiaPack::RewardPanel);
    f.Field("RewardTemplate", &Lobby_Timedeal_DiaPack::RewardTemplate);
    f.Field("Price", &Lobby_Timedeal_DiaPack::Price);
    f.Method("OnClick_Buy", &Lobby_Timedeal_DiaPack::OnClick_Buy);
  }

  /// Fills the screen from the cash package on offer; closes at once when there is none.
  void SetUI() override;
  void Update() override;
  /// "hh:mm:ss" of `seconds`; from a day on, UI text 172040 with the days and that text.
  static std::string GetRemainString(const ToolData& td, int64_t seconds);
  void OnClick_Buy();

  const TShopInfoData* GetShop() const { return _tshop; }
  const std::vector<RewardInfo>& GetRewards() const { return _rewards; }

private:
  void SetRewardUI();
  void SetTimeUI();
  void OnTimeEnd();

  const TShopInfoData* _tshop = nullptr;
  int64_t _etime = 0;
  std::vector<RewardInfo> _rewards;
  int64_t _lastSec = -1;
  std::vector<engine::Ref<engine::Object>> _cells;
};
