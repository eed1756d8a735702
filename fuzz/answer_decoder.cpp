// Fuzz target of the server link's answer decoder: any body the network hands over goes
// through the MessagePack reader into the answer envelope and its granted items. No input may
// crash, leak or trip the sanitizers; an unreadable body is simply refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/net/res_base.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  // One document and envelope reused across inputs, as the link does.
  static MsgPackDocument doc;
  static RES_BASE res;
  if (!doc.DecodeFromBytes(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  if (!RES_BASE::Decode(doc.Root(), {}, res)) return 0;
  (void)res.GetResultCode();
  for (const RewardInfo& reward : res.GetRewards()) {
    if (reward.Change) (void)reward.Change->Cnt;
  }
  return 0;
}
