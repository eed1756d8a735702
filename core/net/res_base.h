#pragma once
// The answer envelope of the server link, decoded from one MessagePack map, with the granted
// items of "items" as reward records.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "user/util/msgpack_reader.h"

class RES_BASE;
/// A request's own result code from its answer.
using ResultCodeMaker = std::function<int32_t(const RES_BASE&)>;

/// One decoded answer. Its nodes view the link's document and live until the next answer.
class RES_BASE {
public:
  /// "retcd", low 16 bits (for messages and matching).
  int32_t retcd = 0;
  /// "retcd" at its full width: only 0 is success (65536 is not).
  int64_t retcdFull = 0;
  /// Not filled from the answer.
  std::string mode;
  /// The node under "data" (missing when absent).
  MsgPackNode data;
  /// Not filled.
  std::string pong;
  /// The elements of "sdata".
  std::vector<MsgPackNode> sdata;
  /// The granted items of "items", in order.
  std::vector<RewardInfo> Rewards;
  /// The node under "sync".
  MsgPackNode sync;
  /// Not filled.
  std::string error;
  /// "ban", low 16 bits.
  int32_t ban = 0;
  /// "ban" at its full width.
  int64_t banFull = 0;
  /// Element 0 of "sdata": server time, milliseconds since 1970 UTC.
  int64_t servertime = 0;
  /// The request's result-code maker, or none.
  ResultCodeMaker RusultCodeMaker;

  /// Decodes `root` into `out`; false with `why` when the answer is not an envelope (not a
  /// map, no server time, a field of the wrong kind, an item that is not an item).
  static bool Decode(const MsgPackNode& root, ResultCodeMaker maker, RES_BASE& out, std::string* why = nullptr);

  /// The maker's code when there is one, else the base code.
  int32_t GetResultCode() const { return RusultCodeMaker ? RusultCodeMaker(*this) : Get_BaseResultCode(); }
  /// Ban before return code: ban 1/2/9 give the ban codes; otherwise success only when the
  /// full-width "retcd" (and "ban", beyond its 16 bits) is 0, else `ERROR_RETCD_ERROR`.
  int32_t Get_BaseResultCode() const;
  /// The granted items.
  const std::vector<RewardInfo>& GetRewards() const { return Rewards; }

  /// The usual maker: the base code when not 0, else entry data[0] of `table` (entry 1 is
  /// SUCCESS), `fallback` for any value outside 1..size.
  static int32_t MakeCode(const RES_BASE& res, std::initializer_list<int32_t> table, int32_t fallback);
};
