#pragma once
// A price tag: a currency icon and a text that shows a price, a have/need count, a free or
// advert state, a sale price, the purchases left, or a count-down until an offer can be bought
// again. Every screen's buy buttons use it, so prices read alike everywhere.
#include <cstdint>
#include <functional>
#include <string>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "tables/table_enums_shop.h"
#include "user/util/utile_class_time.h"

class Item_Info_Icon;
struct ShopBuyInfo;

class Item_Price : public ObjMng {
  BUNKER_COMPONENT(Item_Price)
public:
  enum class PriceFormat : int32_t { None = 0, Auto = 1, Price = 2, xPrice = 3, Cnt = 4, Price_SALE = 5, Name_Cnt = 6, Name = 7 };
  enum class EndFormat : int32_t { None = 0, GetEnd = 1, Icon_Time = 2 };
  using TimeStyle = Utile_Class_Time::TimeStyle;

  /// The counter of purchases left.
  struct SCnt {
    engine::Object* Active = nullptr;
    engine::ui::Text* Cnt = nullptr;
  };
  /// A running count-down.
  struct TimerInfo {
    bool Use = false;
    int32_t ShopIdx = 0;
    PriceFormat Format = PriceFormat::None;
    EndFormat eFormat = EndFormat::None;
    TimeStyle RTimeType = TimeStyle::None;
    std::function<void()> TimerEndCB;
  };

  Item_Info_Icon* BgIcon = nullptr;
  engine::Object* IconPanel = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Price = nullptr;
  engine::Object* sCntActive = nullptr;
  engine::ui::Text* sCntCnt = nullptr;
  std::string LowColor = "#ff772b";
  std::string NormalColor = "#9ae03b";

  static void DescribeFields(auto& f) {
    f.Field("BgIcon", &Item_Price::BgIcon);
    f.Field("IconPanel", &Item_Price::IconPanel);
    f.Field("Icon", &Item_Price::Icon);
    f.Field("Price", &Item_Price::Price);
    f.Field("sCntActive", &Item_Price::sCntActive);
    f.Field("sCntCnt", &Item_Price::sCntCnt);
    f.Field("LowColor", &Item_Price::LowColor);
    f.Field("NormalColor", &Item_Price::NormalColor);
  }

  /// A price record: free (UI text 10), an item's have/need, an advert; any other kind hides the tag.
  void SetData(const PriceInfo& price);
  /// An item price as the item's icon with a have/need count.
  void SetData_Bg(const PriceInfo& price, std::function<void(const RewardInfo&)> cb = {});
  /// The base form every other ends in: the currency icon of (type, value) and the text.
  void SetPrice(EPriceType type, int value, const std::string& text);
  /// A have/need price: `cnt` held against `price` needed (empty colours: the tag's own).
  void SetPrice(EPriceType type, int value, int64_t cnt, int64_t price, std::string lowcolor = {},
                std::string normalcolor = {}, PriceFormat format = PriceFormat::None);
  /// A shop offer of the player (its purchase record is made when missing).
  void SetPrice(int32_t shopIdx, PriceFormat format, EndFormat eFormat = EndFormat::None,
                TimeStyle RTimeType = TimeStyle::None, std::function<void()> endCallback = {});
  /// Starts a count-down to when the offer can be bought again.
  void SetTimer(int32_t shopIdx, PriceFormat format, EndFormat eFormat, TimeStyle RTimeType,
                std::function<void()> endCallback);
  void StopTimer() { Timer.Use = false; }
  /// The price text of a shop offer; clears `IsViewIcon` when no currency icon goes with it.
  std::string GetFormatString(const ShopBuyInfo& buyInfo, bool& IsViewIcon, PriceFormat format, EndFormat eFormat) const;

  const TimerInfo& GetTimer() const { return Timer; }

protected:
  void Update() override;

private:
  TimerInfo Timer;
};
