#pragma once
// One post of the player's mailbox: gifts with rewards, notices with texts in several languages,
// a partner's product recommendation or a reward advert.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "user/util/msgpack_reader.h"
#include "user/util/utile_class_device.h"

/// Kinds of post.
enum class PostType : int32_t {
  Normal = 0,
  URL = 1,
  Coupang = 2,
  ADReward = 3,
  ShopBuy = 9,
  MembershipDaily = 10,
  CouponReward = 20,
};

class UPost {
public:
  int64_t UID = 0;
  /// 0 ordinary, 2 partner product, 3 reward advert (PostType).
  int32_t Type = 0;
  std::vector<RewardInfo> Rewards;
  /// Per language: [0] body, [1] title.
  std::map<LanguageCode, std::array<std::string, 2>> Msg;
  bool IsRead = false;
  bool IsGet = false;
  /// Expiry and send time, server milliseconds.
  int64_t ETime = 0;
  int64_t STime = 0;
  /// Link of a partner or advert post.
  std::string URL;

  /// Reads one post of the list answer: [uid, rewards, texts, etime, read, got, stime], or with
  /// [kind, link] after the uid when element 1 is not a list. False when a field does not read.
  bool Read(const MsgPackNode& e);
  /// The body and the title in `lang`, else in English, else empty.
  std::string GetMsg(LanguageCode lang) const { return Text(lang, 0); }
  std::string GetTitle(LanguageCode lang) const { return Text(lang, 1); }

private:
  std::string Text(LanguageCode lang, std::size_t part) const;
};
