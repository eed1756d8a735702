// Fuzzes the server-answer reader: any bytes must either be refused or give a tree whose every
// node answers every accessor, without a crash, a huge allocation or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "user/util/msgpack_reader.h"

namespace {

void Visit(const MsgPackNode& node, int depth, volatile uint64_t& sink) {
  sink = sink + node.AsInteger() + static_cast<int64_t>(node.AsFloat() > 0) + node.AsBoolean() +
         static_cast<int64_t>(node.AsString().size()) + static_cast<int64_t>(node.AsBinary().size());
  int64_t i64 = 0;
  int32_t i32 = 0;
  uint64_t u64 = 0;
  double f64 = 0;
  float f32 = 0;
  bool flag = false;
  std::string text;
  sink = sink + static_cast<int>(node.Read(i64)) + static_cast<int>(node.Read(i32)) + static_cast<int>(node.Read(u64)) +
         static_cast<int>(node.Read(f64)) + static_cast<int>(node.Read(f32)) + static_cast<int>(node.Read(flag)) +
         static_cast<int>(node.Read(text));
  sink = sink + static_cast<int64_t>(node.FindObject("Result").Exists()) +
         static_cast<int64_t>(node.ForcePathObject("data/0/name").Exists());
  if (depth > 40) return;
  for (std::size_t i = 0; i <= node.Length(); ++i) Visit(node.Item(i), depth + 1, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MsgPackDocument document;  // reused across inputs, as the server link reuses it
  std::string error;
  volatile uint64_t sink = 0;
  if (document.DecodeFromBytes(std::span<const uint8_t>(data, size), &error)) Visit(document.Root(), 0, sink);
  (void)sink;
  return 0;
}
