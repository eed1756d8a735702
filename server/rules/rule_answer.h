#pragma once
// What a handler answers, and the pieces answers are built from.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <msgpack.hpp>

struct RewardInfo;

namespace bunker_server {

/// The packer every answer is written with.
using Packer = msgpack::packer<msgpack::sbuffer>;

/// Granted items [index, count], as the envelope's "items" lists them.
using GrantedItems = std::vector<std::pair<std::int64_t, std::int64_t>>;

/// What one handler answers: "retcd", the "data" writer and the granted items [index, count].
struct RuleAnswer {
  std::int64_t retcd = 0;
  std::function<void(Packer&)> data;  ///< none: an empty array
  GrantedItems items;
};

/// Return codes of the envelope's "retcd".
namespace retcd {
inline constexpr std::int64_t kSuccess = 0;
inline constexpr std::int64_t kErrorDb = 1;
inline constexpr std::int64_t kErrorParam = 2;
inline constexpr std::int64_t kErrorApi = 3;
inline constexpr std::int64_t kErrorNoUser = 5;
}  // namespace retcd

/// Writes a text.
void PackText(Packer& pk, std::string_view text);
/// An answer with no data and return code `code`.
RuleAnswer Retcd(std::int64_t code);
/// A successful answer whose data is [code]: the request's own outcome.
RuleAnswer Outcome(std::int64_t code, GrantedItems items = {});
/// The item entries of a reward list; other reward kinds are not kept by this server.
GrantedItems ItemsOf(const std::vector<RewardInfo>& rewards);
/// A reward list as the client writes it: "Item|idx|cnt" joined by '|'.
std::string RewardText(const GrantedItems& items);

}  // namespace bunker_server
