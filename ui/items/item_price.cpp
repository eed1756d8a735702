/*
 * Fills a price tag's icon and text from a price record, a held and needed count, or a shop offer
 * of the player. The forms that show a price end in the three-argument SetPrice, except
 * SetData_Bg, which writes the text itself and leaves the picture to BgIcon. A shop offer that
 * still has to wait stores its arguments in Timer through SetTimer. Update then redraws the time
 * left until none remains, and sends the stored arguments back through the shop form to show the
 * normal price.
 */
#include "ui/items/item_price.h"

#include <algorithm>
#include <cstdio>

#include "battle/values/game_value.h"
#include "battle/values/reward_values.h"
#include "core/managers/main_mng.h"
#include "engine/core/object.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"
#include "user/util/color.h"
#include "user/util/utile_class.h"
#include "user/util/utile_class_text.h"

namespace {

/// "#rrggbb" of a colour text such as "#ff772b" (the tag's colours are kept as written).
std::string HexOf(const std::string& color) {
  // The channels are fractions of 1, so each is scaled by 255 and rounded by adding 0.5 before the
  // cast cuts it off: 0x77 is 119/255, which comes back as 119 even when the float lands slightly
  // below.
  const Color c = Utile_Class_Color::GetColor(color);
  // Exactly '#', six hex digits and the closing null.
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                static_cast<int>(c.b * 255.0f + 0.5f));
  return out;
}

std::string Coloured(const std::string& color, int64_t value) {
  return "<color=" + color + ">" + std::to_string(value) + "</color>";
}

}  // namespace

// Leaves Timer alone, because Update draws each count-down text through this form; stopping the
// timer here would end a count-down at its first redraw.
void Item_Price::SetPrice(EPriceType type, int value, const std::string& text) {
  if (Icon != nullptr) {
    const ToolData* td = TDATA();
    // No table or no icon for this kind of price gives an empty optional, which hides the icon
    // instead of leaving the previous currency on show.
    const std::optional<std::string> sprite =
        td != nullptr ? GameValue::GetPriceIcon(*td, type, value, false) : std::optional<std::string>();
    // The panel is switched when there is one, so that whatever surrounds the icon disappears with
    // it.
    engine::Object* holder = IconPanel != nullptr ? IconPanel : Icon->GetObject();
    ItemLook::Show(holder, sprite.has_value());
    if (sprite) Icon->SetSprite(*sprite);
  }
  if (Price != nullptr) {
    // An empty text hides the text object, so callers pass an empty string for an icon-only tag.
    ItemLook::Show(Price->GetObject(), !text.empty());
    Price->SetText(text);
  }
}

void Item_Price::SetData(const PriceInfo& price) {
  const ToolData* td = TDATA();
  switch (price.Type) {
    case EPriceType::None:
      SetPrice(EPriceType::None, 0, td != nullptr ? GameValue::GetUIString(*td, 10) : std::string());
      break;
    case EPriceType::Item: {
      UserInfo* user = USER();
      // Without a user the player counts as holding 0.
      const int64_t held = user != nullptr ? user->GetItem(price.Value).GetCnt() : 0;
      // The 64-bit held count selects the have/need overload, which picks the colours and stops a
      // running count-down.
      SetPrice(EPriceType::Item, price.Value, held, price.Cnt);
      break;
    }
    case EPriceType::ADs: SetPrice(EPriceType::ADs, 0, std::string()); break;
    default: ItemLook::Show(GetObject(), false); break;
  }
}

void Item_Price::SetData_Bg(const PriceInfo& price, std::function<void(const RewardInfo&)> cb) {
  if (Icon != nullptr) ItemLook::Show(Icon->GetObject(), false);
  if (BgIcon != nullptr) ItemLook::Show(BgIcon->GetObject(), true);
  // Only item prices can be drawn as an item icon; any other kind hides the whole tag.
  if (price.Type != EPriceType::Item) {
    ItemLook::Show(GetObject(), false);
    return;
  }
  RewardInfo shown;
  shown.Type = ERewardType::Item;
  shown.Idx = price.Value;
  if (BgIcon != nullptr) BgIcon->SetData(shown, std::move(cb));
  UserInfo* user = USER();
  const int64_t held = user != nullptr ? user->GetItem(price.Value).GetCnt() : 0;
  const std::string low = HexOf(LowColor);
  // Only the held count is coloured; the needed count keeps the text's own colour. Holding 3 of 5
  // gives a 3 in LowColor followed by "/5", while holding exactly 5 already takes NormalColor.
  const std::string text = Coloured(held < price.Cnt ? low : HexOf(NormalColor), held) + "/" + std::to_string(price.Cnt);
  if (Price != nullptr) {
    ItemLook::Show(Price->GetObject(), true);
    Price->SetText(text);
  }
}

void Item_Price::SetPrice(EPriceType type, int value, int64_t cnt, int64_t price, std::string lowcolor,
                          std::string normalcolor, PriceFormat format) {
  // A count-down left running would overwrite this price at the next Update.
  StopTimer();
  if (type == EPriceType::ADs) {
    SetPrice(EPriceType::ADs, 0, "<color=" + normalcolor + ">" + std::to_string(cnt) + "</color>/" + std::to_string(price));
    return;
  }
  // Empty colours fall back to the tag's own, so a caller may override just one of the two.
  if (lowcolor.empty()) lowcolor = HexOf(LowColor);
  if (normalcolor.empty()) normalcolor = HexOf(NormalColor);
  const ToolData* td = TDATA();
  std::string text;
  // A price of 0 takes the same text as no price at all, whatever the type, and is tested before
  // the store case. The type is still passed on below, so the icon continues to follow it.
  if (type == EPriceType::None || price == 0) {
    text = td != nullptr ? GameValue::GetUIString(*td, 11) : std::string();
  } else if (type == EPriceType::IAP) {
    text = td != nullptr ? GameValue::GetMsgString(*td, 2) : std::string();
  } else if (format == PriceFormat::Price) {
    // This format shows just the needed amount and marks it only when the player is short: with a
    // price of 5, holding 3 colours the 5, and holding 7 leaves it plain.
    text = cnt < price ? Coloured(lowcolor, price) : std::to_string(price);
  } else {
    // Reached by the default format too: the held count in its colour, then the needed one.
    text = Coloured(cnt < price ? lowcolor : normalcolor, cnt) + "/" + std::to_string(price);
  }
  SetPrice(type, value, text);
}

void Item_Price::SetPrice(int32_t shopIdx, PriceFormat format, EndFormat eFormat, TimeStyle RTimeType,
                          std::function<void()> endCallback) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  ShopBuyInfo& buyInfo = user->GetBuyInfo(shopIdx);
  const TShopInfoData* shop = buyInfo.TData(*user);
  StopTimer();
  const bool maxed = buyInfo.IsMaxBuy(*user);
  // Icon_Time counts down even when the purchases are used up; a time style alone does so only
  // while some are left. In both cases at least 1 ms must remain, so the call Update makes once
  // the wait is over falls through to the normal price.
  if ((eFormat == EndFormat::Icon_Time || (RTimeType != TimeStyle::None && !maxed)) && buyInfo.GetRemainingTime(*user) >= 1) {
    // SetTimer draws the first time text at once. The callback is kept only on this path; without
    // a wait it is dropped and never called.
    SetTimer(shopIdx, format, eFormat, RTimeType, std::move(endCallback));
    return;
  }
  // An offer without a table row gets an empty price, and GetFormatString returns an empty text
  // for it, which hides the text.
  const PriceInfo price = shop != nullptr ? shop->m_Price : PriceInfo{};
  if (!buyInfo.GetPID(*user).empty()) {
    // No store price is known on this build: the offer reads like every store product.
    SetPrice(EPriceType::IAP, 0, GameValue::GetMsgString(*td, 2));
  } else {
    // GetFormatString only ever clears this flag, so it has to start as true.
    bool IsViewIcon = true;
    const std::string text = GetFormatString(buyInfo, IsViewIcon, format, eFormat);
    SetPrice(IsViewIcon ? price.Type : EPriceType::None, price.Value, text);
  }
  // The counter is refreshed only while its object is already active; this method does not switch
  // it on. With a limit of 5 and 2 bought it reads "3/5".
  if (sCntActive != nullptr && sCntActive->ActiveSelf() && sCntCnt != nullptr && shop != nullptr) {
    // Purchases left, never below 0 (more counted than the limit, after a limit was lowered).
    const int left = std::max(0, shop->Limit - buyInfo.GetBuyCnt(*user));
    sCntCnt->SetText(std::to_string(left) + "/" + std::to_string(shop->Limit));
  }
}

std::string Item_Price::GetFormatString(const ShopBuyInfo& buyInfo, bool& IsViewIcon, PriceFormat format,
                                        EndFormat eFormat) const {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return {};
  const TShopInfoData* shop = buyInfo.TData(*user);
  if (shop == nullptr) return {};
  const PriceInfo& price = shop->m_Price;
  // Tested before the price kinds, so a used-up offer shows the end text even when it is free or
  // paid by advert.
  if (eFormat == EndFormat::GetEnd && buyInfo.IsMaxBuy(*user)) {
    IsViewIcon = false;
    return GameValue::GetUIString(*td, 43);
  }
  if (price.Type == EPriceType::None || price.Type == EPriceType::ADs) return GameValue::GetUIString(*td, 10);
  if (price.Type == EPriceType::IAP) return "Not Set";
  const int32_t buys = buyInfo.GetBuyCnt(*user);
  // The price of one purchase at the player's present count, so it is worked out again after each
  // buy.
  const std::string current = std::to_string(PriceRules::GetPrice(price, buys, 1));
  const int left = std::max(0, shop->Limit - buys);
  switch (format) {
    case PriceFormat::Auto:
    case PriceFormat::Price: return current;
    case PriceFormat::xPrice: return "x " + current;
    case PriceFormat::Cnt: return std::to_string(left) + "/" + std::to_string(shop->Limit);
    case PriceFormat::Price_SALE:
      if (price.Sale > 0) {
        // Two lines: the amount from GetSalePrice, small, grey and struck through, above the
        // current price.
        return "<color=#A6A6A6><s><size=30>" + std::to_string(PriceRules::GetSalePrice(price, buys)) + "</size></s></color>\n" +
               current;
      }
      return current;
    case PriceFormat::Name_Cnt:
      return shop->GetName(*td) + " (" + std::to_string(left) + "/" + std::to_string(shop->Limit) + ")";
    case PriceFormat::Name: return shop->GetName(*td);
    // An empty text makes the base form hide the text object.
    default: return {};
  }
}

void Item_Price::SetTimer(int32_t shopIdx, PriceFormat format, EndFormat eFormat, TimeStyle RTimeType,
                          std::function<void()> endCallback) {
  // Replaces the whole record, so a count-down already running is dropped without its callback
  // being called.
  Timer = TimerInfo{true, shopIdx, format, eFormat, RTimeType, std::move(endCallback)};
  // Draws now instead of at the next frame. If no time is left, the count-down ends inside this
  // call and the callback runs before it returns.
  Update();
}

void Item_Price::Update() {
  if (!Timer.Use) return;
  UserInfo* user = USER();
  const Utile_Class* utile = UTILE();
  // The timer stays in use, so the count-down resumes once there is a user.
  if (user == nullptr) return;
  ShopBuyInfo& buyInfo = user->GetBuyInfo(Timer.ShopIdx);
  const TShopInfoData* shop = buyInfo.TData(*user);
  const int64_t remaining = buyInfo.GetRemainingTime(*user);
  if (remaining > 0) {
    // Icon_Time keeps the offer's currency icon beside the time; the other formats pass no price
    // type.
    const EPriceType type = Timer.eFormat == EndFormat::Icon_Time && shop != nullptr ? shop->m_Price.Type : EPriceType::None;
    const std::string text =
        utile != nullptr ? utile->GetTimeString(Timer.RTimeType, static_cast<double>(remaining) * 0.001) : std::string();
    SetPrice(type, shop != nullptr ? shop->m_Price.Value : 0, text);
    return;
  }
  // The offer can be bought again: its normal price in this same frame, then the end callback once.
  TimerInfo ended = std::move(Timer);
  // Cleared before the price and the callback run, so a count-down that the callback starts is not
  // wiped afterwards.
  Timer = TimerInfo{};
  // The callback is copied here, not moved, because the next line still needs it.
  SetPrice(ended.ShopIdx, ended.Format, ended.eFormat, ended.RTimeType, ended.TimerEndCB);
  if (ended.TimerEndCB) ended.TimerEndCB();
}
