/*
 * Turns one MessagePack answer into a RES_BASE and later derives its base outcome code. Decoding
 * works from the envelope down to the item records: small readers refuse a node of the wrong kind
 * or range, and the first refusal ends the whole decode with a reason. The target object is used
 * again for the next answer, so its reward records are overwritten in place. A ban or a failed
 * return code is still a valid envelope and decodes with true.
 */
#include "core/net/res_base.h"

#include <cmath>
#include <limits>

#include "core/net/result_codes.h"

namespace {

// A text passes only as an optional sign followed by decimal digits: "-12" and "+7" do, "1.5" and
// "0x10" do not.
bool IsNumber(const MsgPackNode& node) {
  switch (node.GetType()) {
    case MsgPackType::Integer:
    case MsgPackType::UInteger:
    case MsgPackType::Float32:
    case MsgPackType::Float64:
      return true;
    case MsgPackType::String: {
      // A decimal text is a number the server may send; anything else is not.
      const auto text = node.AsStringView();
      if (text.empty()) return false;
      std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
      // A lone sign would otherwise pass, because the loop below would not run.
      if (i == text.size()) return false;
      for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
      return true;
    }
    default:
      return false;
  }
}

// An optional integer field: absent or nil reads as 0, another kind fails the answer.
bool ReadOptionalInteger(const MsgPackNode& map, std::string_view name, int64_t& out, std::string* why) {
  const MsgPackNode node = map.FindObject(name);
  // Zeroed before the tests, so that a reused object does not keep the last answer's value when
  // the field is absent or refused.
  out = 0;
  if (!node.Exists() || node.GetType() == MsgPackType::Nil) return true;
  if (!IsNumber(node)) {
    if (why) *why = "field " + std::string(name) + " is not a number";
    return false;
  }
  out = node.AsInteger();
  return true;
}

// The general road of ReadInt32: texts and fractions, and integers of other widths.
[[gnu::noinline]] bool ReadInt32Other(const MsgPackNode& node, int32_t& out) {
  switch (node.Read(out)) {
    case MsgPackRead::Ok: return true;
    case MsgPackRead::OutOfRange: return false;
    default: break;
  }
  if (!IsNumber(node)) return false;
  const int64_t v = node.AsInteger();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Integers, the usual case, in one inline step.
inline bool ReadInt32(const MsgPackNode& node, int32_t& out) {
  if (node.GetType() != MsgPackType::Integer) return ReadInt32Other(node, out);
  const int64_t v = node.AsInteger();
  // Out of range fails instead of wrapping: 2147483648 is refused, not stored as a negative
  // number.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Reads the nested [Idx, Cnt] array and ignores elements past the second. The new record is
// attached only once both numbers are read.
bool ReadChange(const MsgPackNode& c, RewardInfo& reward) {
  if (c.GetType() != MsgPackType::Array || c.Length() < 2) return false;
  // The record of an earlier answer is reused when nobody else holds it.
  std::shared_ptr<RewardInfo> change =
      reward.Change && reward.Change.use_count() == 1 ? std::move(reward.Change) : std::make_shared<RewardInfo>();
  change->Type = ERewardType::Item;
  change->Idx = change->Cnt = 0;
  change->SEQ = 0;
  change->Change.reset();
  change->Options.clear();
  if (!ReadInt32(c.Item(0), change->Idx) || !ReadInt32(c.Item(1), change->Cnt)) return false;
  reward.Change = std::move(change);
  return true;
}

// Reads one item by position: Idx, Cnt, SEQ, Options, change, of which the first two are required.
// A map is read by the order of its entries too; only a last entry named "Change" is recognised by
// name. The caller has zeroed SEQ and emptied Options, and a short element leaves them so.
bool ReadItem(const MsgPackNode& element, RewardInfo& reward) {
  const bool isMap = element.GetType() == MsgPackType::Map;
  if (!isMap && element.GetType() != MsgPackType::Array) return false;
  std::size_t count = element.Length();
  MsgPackNode change;
  if (isMap && count > 0 && element.Item(count - 1).name() == "Change") {
    change = element.Item(count - 1);
    // Taken off the count so that the change is not read as a serial: a map of two numbers and a
    // Change counts 2, and SEQ stays 0.
    --count;
  }
  if (count < 2) return false;
  reward.Type = ERewardType::Item;
  if (!ReadInt32(element.Item(0), reward.Idx) || !ReadInt32(element.Item(1), reward.Cnt)) return false;
  if (count > 2) {
    // Serials are 64-bit everywhere else in the player state; reading 32 bits would cut them.
    const MsgPackNode seq = element.Item(2);
    if (seq.Read(reward.SEQ) != MsgPackRead::Ok) {
      if (!IsNumber(seq)) return false;
      reward.SEQ = seq.AsInteger();
    }
  }
  if (count > 3) {
    const MsgPackNode options = element.Item(3);
    if (options.GetType() != MsgPackType::Array) return false;
    for (std::size_t i = 0; i < options.Length(); ++i) {
      const MsgPackNode pair = options.Item(i);
      int32_t a = 0;
      if (pair.GetType() != MsgPackType::Array || pair.Length() < 2 || !ReadInt32(pair.Item(0), a)) return false;
      // Option values are read as floats and truncated toward zero.
      const MsgPackNode value = pair.Item(1);
      double raw = 0.0;
      if (value.Read(raw) != MsgPackRead::Ok) {
        if (!IsNumber(value)) return false;
        raw = value.AsFloat();
      }
      // The cast truncates; the bounds are those of the truncated value (NaN fails both).
      if (!(raw > -2147483649.0 && raw < 2147483648.0)) return false;
      reward.Options.emplace_back(a, static_cast<int32_t>(raw));
    }
  }
  // In an array the change has no name and is looked for only at a length of exactly five.
  if (!isMap && count == 5) change = element.Item(4);
  if (change.Exists()) return ReadChange(change, reward);
  // Drops the change that a reused record may still hold from the last answer.
  reward.Change.reset();
  return true;
}

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

namespace {
bool DecodeEnvelope(const MsgPackNode& root, ResultCodeMaker maker, RES_BASE& out, std::string* why);
}  // namespace

// After false the other fields can mix this answer with the last one (a root that is not a map
// leaves ban and retcd untouched), so a caller must go by the result alone.
bool RES_BASE::Decode(const MsgPackNode& root, ResultCodeMaker maker, RES_BASE& out, std::string* why) {
  const bool ok = DecodeEnvelope(root, std::move(maker), out, why);
  if (!ok) out.Rewards.clear();  // a refused answer grants nothing
  return ok;
}

namespace {
bool DecodeEnvelope(const MsgPackNode& root, ResultCodeMaker maker, RES_BASE& out, std::string* why) {
  std::size_t rewardCount = 0;
  out.sdata.clear();
  out.data = {};
  out.sync = {};
  out.RusultCodeMaker = std::move(maker);
  if (root.GetType() != MsgPackType::Map) {
    out.Rewards.clear();
    return Fail(why, "answer is not a map");
  }
  if (!ReadOptionalInteger(root, "ban", out.banFull, why)) return false;
  if (!ReadOptionalInteger(root, "retcd", out.retcdFull, why)) return false;
  // The mask works on the unsigned value: 65536 gives 0 and -1 gives 65535.
  out.ban = static_cast<int32_t>(static_cast<uint64_t>(out.banFull) & 0xFFFFU);
  out.retcd = static_cast<int32_t>(static_cast<uint64_t>(out.retcdFull) & 0xFFFFU);

  const MsgPackNode sdata = root.FindObject("sdata");
  if (sdata.GetType() != MsgPackType::Array || sdata.Length() == 0) return Fail(why, "no server time in sdata");
  if (sdata.Item(0).GetType() != MsgPackType::Integer && sdata.Item(0).GetType() != MsgPackType::UInteger &&
      !IsNumber(sdata.Item(0)))
    return Fail(why, "server time is not a number");
  out.sdata.reserve(sdata.Length());
  for (std::size_t i = 0; i < sdata.Length(); ++i) out.sdata.push_back(sdata.Item(i));
  out.servertime = out.sdata[0].AsInteger();

  out.data = root.FindObject("data");
  const MsgPackNode items = root.FindObject("items");
  if (items.Exists() && items.GetType() != MsgPackType::Nil) {
    if (items.GetType() != MsgPackType::Array) return Fail(why, "items is not an array");
    // The records of the last answer are overwritten in place, so that a steady stream of
    // answers reuses their option lists instead of allocating afresh.
    if (out.Rewards.size() < items.Length()) out.Rewards.resize(items.Length());
    for (std::size_t i = 0; i < items.Length(); ++i) {
      RewardInfo& reward = out.Rewards[i];
      // Change is not reset here, because ReadChange may use its record again.
      reward.Type = ERewardType::None;
      reward.Idx = reward.Cnt = 0;
      reward.SEQ = 0;
      reward.Options.clear();
      if (!ReadItem(items.Item(i), reward)) {
        out.Rewards.clear();
        return Fail(why, "item " + std::to_string(i) + " is malformed");
      }
    }
    rewardCount = items.Length();
  }
  // Drops the surplus of a longer last answer: five old records and three new items leave three.
  // Without items nothing is left.
  out.Rewards.resize(rewardCount);
  out.sync = root.FindObject("sync");
  return true;
}

}  // namespace

// Bans are matched on the low 16 bits, so 65537 counts as 1. Another ban that fits in 16 bits does
// not prevent success: ban 3 with retcd 0 gives SUCCESS, ban 65536 does not.
int32_t RES_BASE::Get_BaseResultCode() const {
  switch (ban) {
    case EBanResultCode::SERVER_CHECK:
      return EResultCode::ERROR_BAN_SERVER_CHECK;
    case EBanResultCode::BLOCK:
      return EResultCode::ERROR_BAN_USER_BLOCK;
    case EBanResultCode::REMOVE:
      return EResultCode::ERROR_BAN_REMOVE_USER;
    default:
      break;
  }
  // Only the full values count: a "retcd" of 65536 is not a success.
  if (retcdFull == 0 && banFull == ban) return EResultCode::SUCCESS;
  return EResultCode::ERROR_RETCD_ERROR;
}

int32_t RES_BASE::MakeCode(const RES_BASE& res, std::initializer_list<int32_t> table, int32_t fallback) {
  const int32_t base = res.Get_BaseResultCode();
  if (base != EResultCode::SUCCESS) return base;
  const int64_t r = res.data.Item(0).AsInteger();
  // With a table of three entries, 2 picks the second, while 0 and 4 give the fallback.
  if (r >= 1 && r <= static_cast<int64_t>(table.size())) return *(table.begin() + (r - 1));
  return fallback;
}
