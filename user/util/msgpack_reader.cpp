#include "user/util/msgpack_reader.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "user/util/en_us_numbers.h"
#include "user/util/enum_names.h"

namespace {

using detail::EqualsIgnoreCase;
using detail::MsgPackPair;
using detail::MsgPackValue;

constexpr double kTwoTo63 = 9223372036854775808.0;

// A float rounded to the nearest integer, halves to even; nullopt when it does not fit.
std::optional<int64_t> RoundToInt64(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (rounded < -kTwoTo63 || rounded >= kTwoTo63) return std::nullopt;
  return static_cast<int64_t>(rounded);
}

std::string_view BytesOf(const MsgPackValue& value) { return std::string_view(value.bytes, value.size); }

}  // namespace

// --- Node -----------------------------------------------------------------------------------------

MsgPackNode MsgPackNode::ForcePathObject(std::string_view path) const {
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!path.empty() && isSpace(path.front())) path.remove_prefix(1);
  while (!path.empty() && isSpace(path.back())) path.remove_suffix(1);
  MsgPackNode node = *this;
  while (!path.empty()) {
    const std::size_t cut = path.find_first_of("./\\");
    const std::string_view step = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    if (step.empty()) continue;
    if (!node.Exists()) return {};
    if (node.m_value->type == MsgPackType::Array) {
      std::size_t index = 0;
      const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
      if (ec != std::errc() || end != step.data() + step.size()) return {};
      node = node.Item(index);
    } else {
      node = node.FindObject(step);
    }
  }
  return node;
}

std::vector<MsgPackNode> MsgPackNode::AsArray() const {
  std::vector<MsgPackNode> children;
  const std::size_t count = Length();
  children.reserve(count);
  for (std::size_t i = 0; i < count; ++i) children.push_back(Item(i));
  return children;
}

int64_t MsgPackNode::AsIntegerOther() const {
  if (!m_value) return 0;
  switch (m_value->type) {
    case MsgPackType::Integer: return m_value->i64;
    case MsgPackType::Float32:
    case MsgPackType::Float64: return RoundToInt64(m_value->f64).value_or(0);
    case MsgPackType::String: return EnUsNumbers::TryParseInt64(BytesOf(*m_value)).value_or(0);
    default: return 0;  // unsigned values past INT64_MAX do not fit
  }
}

double MsgPackNode::AsFloat() const {
  if (!m_value) return 0.0;
  switch (m_value->type) {
    case MsgPackType::Integer: return static_cast<double>(m_value->i64);
    case MsgPackType::UInteger: return static_cast<double>(m_value->u64);
    case MsgPackType::Float32:
    case MsgPackType::Float64: return m_value->f64;
    case MsgPackType::String: return EnUsNumbers::TryParseDouble(BytesOf(*m_value)).value_or(0.0);
    default: return 0.0;
  }
}

bool MsgPackNode::AsBoolean() const {
  if (!m_value) return false;
  switch (m_value->type) {
    case MsgPackType::Boolean: return m_value->boolean;
    case MsgPackType::Integer: return m_value->i64 != 0;
    case MsgPackType::UInteger: return true;
    case MsgPackType::String: return EqualsIgnoreCase(BytesOf(*m_value), "true");
    default: return false;
  }
}

std::string MsgPackNode::AsString() const {
  if (!m_value) return {};
  char buffer[64];
  auto written = [&buffer](std::to_chars_result result) { return std::string(buffer, result.ptr); };
  switch (m_value->type) {
    case MsgPackType::String:
    case MsgPackType::Binary: return std::string(BytesOf(*m_value));
    case MsgPackType::Boolean: return m_value->boolean ? "True" : "False";
    case MsgPackType::Integer: return written(std::to_chars(buffer, buffer + sizeof buffer, m_value->i64));
    case MsgPackType::UInteger: return written(std::to_chars(buffer, buffer + sizeof buffer, m_value->u64));
    case MsgPackType::Float32:
      return written(std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(m_value->f64)));
    case MsgPackType::Float64: return written(std::to_chars(buffer, buffer + sizeof buffer, m_value->f64));
    default: return {};
  }
}

std::span<const std::uint8_t> MsgPackNode::AsBinary() const {
  if (!m_value || (m_value->type != MsgPackType::Binary && m_value->type != MsgPackType::String)) return {};
  return {reinterpret_cast<const std::uint8_t*>(m_value->bytes), m_value->size};
}

MsgPackRead MsgPackNode::ReadOther(int64_t& out) const {
  if (!m_value) return MsgPackRead::Missing;
  switch (m_value->type) {
    case MsgPackType::Integer: out = m_value->i64; return MsgPackRead::Ok;
    case MsgPackType::UInteger: return MsgPackRead::OutOfRange;
    case MsgPackType::Float32:
    case MsgPackType::Float64: {
      // A whole number written as a float still counts as an integer.
      const double f = m_value->f64;
      if (std::isfinite(f) && std::trunc(f) != f) return MsgPackRead::WrongType;
      const auto value = RoundToInt64(f);
      if (!value) return MsgPackRead::OutOfRange;
      out = *value;
      return MsgPackRead::Ok;
    }
    default: return MsgPackRead::WrongType;
  }
}

MsgPackRead MsgPackNode::Read(uint64_t& out) const {
  if (m_value && m_value->type == MsgPackType::UInteger) {
    out = m_value->u64;
    return MsgPackRead::Ok;
  }
  int64_t wide = 0;
  const MsgPackRead result = Read(wide);
  if (result != MsgPackRead::Ok) return result;
  if (wide < 0) return MsgPackRead::OutOfRange;
  out = static_cast<uint64_t>(wide);
  return MsgPackRead::Ok;
}

MsgPackRead MsgPackNode::Read(float& out) const {
  double wide = 0.0;
  const MsgPackRead result = Read(wide);
  if (result != MsgPackRead::Ok) return result;
  if (std::isfinite(wide) && std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
    return MsgPackRead::OutOfRange;
  }
  out = static_cast<float>(wide);
  return MsgPackRead::Ok;
}

MsgPackRead MsgPackNode::Read(bool& out) const {
  if (!m_value) return MsgPackRead::Missing;
  if (m_value->type == MsgPackType::Boolean) {
    out = m_value->boolean;
    return MsgPackRead::Ok;
  }
  if (m_value->type == MsgPackType::Integer && (m_value->i64 == 0 || m_value->i64 == 1)) {
    out = m_value->i64 == 1;
    return MsgPackRead::Ok;
  }
  return MsgPackRead::WrongType;
}

MsgPackRead MsgPackNode::Read(std::string& out) const {
  if (!m_value) return MsgPackRead::Missing;
  if (m_value->type != MsgPackType::String) return MsgPackRead::WrongType;
  out.assign(BytesOf(*m_value));
  return MsgPackRead::Ok;
}

void MsgPackNode::LogBadField(std::string_view context, std::string_view field, MsgPackRead result) {
  const char* problem = result == MsgPackRead::Missing      ? "is missing"
                        : result == MsgPackRead::OutOfRange ? "is out of range"
                                                            : "has the wrong type";
  engine::Log::Warn("[MsgPack] {}: field {} {}; the old value is kept", context, field, problem);
}

// --- Document -------------------------------------------------------------------------------------

namespace {

// Storage of the decoded values. Its blocks are kept from one answer to the next, so that a
// steady stream of answers allocates nothing; a rare huge answer gives its blocks back at the
// next decode.
class ValueArena {
public:
  void Reset() {
    if (m_capacity > kKeptBytes) {
      m_blocks.clear();
      m_capacity = 0;
    }
    m_block = 0;
    m_used = 0;
  }

  template <typename T>
  T* Allocate(std::size_t count) {
    static_assert(std::is_trivially_default_constructible_v<T> && sizeof(T) % kAlign == 0 && alignof(T) <= kAlign);
    const std::size_t bytes = count * sizeof(T);
    if (m_block >= m_blocks.size() || m_blocks[m_block].size - m_used < bytes) NextBlock(bytes);
    std::byte* place = m_blocks[m_block].data.get() + m_used;
    m_used += bytes;
    T* values = reinterpret_cast<T*>(place);
    std::uninitialized_default_construct_n(values, count);  // starts their lifetime; no code
    return values;
  }

private:
  static constexpr std::size_t kAlign = 16;  // what operator new[] gives at least
  static constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
  static constexpr std::size_t kKeptBytes = std::size_t{4} << 20;

  void NextBlock(std::size_t bytes) {
    // Blocks of the earlier answers first; a block too small for this request is skipped.
    while (m_block + 1 < m_blocks.size()) {
      ++m_block;
      m_used = 0;
      if (m_blocks[m_block].size >= bytes) return;
    }
    const std::size_t grown = m_blocks.empty() ? kFirstBlock : m_blocks.back().size * 2;
    const std::size_t size = std::max(bytes, grown);
    m_blocks.push_back(Block{std::make_unique_for_overwrite<std::byte[]>(size), size});
    m_capacity += size;
    m_block = m_blocks.size() - 1;
    m_used = 0;
  }

  struct Block {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
  };
  std::vector<Block> m_blocks;
  std::size_t m_block = 0;  // the block being filled
  std::size_t m_used = 0;   // bytes of it taken
  std::size_t m_capacity = 0;
};

// Builds the tree straight from the parser's events and refuses, as it goes, what the server
// never sends: extensions, keys that are not texts, counts and nesting past the limits. One
// pass over the bytes, nothing walked again afterwards. `slots` holds, per open array or map
// (and the root below them), where the next value goes; a map's pairs are walked as key,
// value, key, value.
static_assert(std::is_standard_layout_v<MsgPackPair> && offsetof(MsgPackPair, key) == 0);

class TreeBuilder : public msgpack::null_visitor {
public:
  TreeBuilder(ValueArena& arena, std::vector<MsgPackValue*>& slots, MsgPackValue& root, std::size_t maxArray,
              std::size_t maxMap, std::size_t maxDepth)
      : m_arena(arena), m_maxArray(maxArray), m_maxMap(maxMap), m_maxDepth(maxDepth) {
    slots.resize(maxDepth + 1);
    m_bottom = m_top = slots.data();
    *m_top = &root;
  }

  const char* Problem() const { return m_problem; }

  bool visit_nil() {
    Set(MsgPackType::Nil);
    return true;
  }
  bool visit_boolean(bool v) {
    Set(MsgPackType::Boolean)->boolean = v;
    return true;
  }
  bool visit_positive_integer(uint64_t v) {
    if (v > static_cast<uint64_t>(INT64_MAX)) {
      Set(MsgPackType::UInteger)->u64 = v;
    } else {
      Set(MsgPackType::Integer)->i64 = static_cast<int64_t>(v);
    }
    return true;
  }
  // The parser reports every signed format here, whatever the sign.
  bool visit_negative_integer(int64_t v) {
    Set(MsgPackType::Integer)->i64 = v;
    return true;
  }
  bool visit_float32(float v) {
    Set(MsgPackType::Float32)->f64 = v;
    return true;
  }
  bool visit_float64(double v) {
    Set(MsgPackType::Float64)->f64 = v;
    return true;
  }
  bool visit_str(const char* v, uint32_t size) {
    SetBytes(MsgPackType::String, v, size);
    return true;
  }
  bool visit_bin(const char* v, uint32_t size) {
    SetBytes(MsgPackType::Binary, v, size);
    return true;
  }
  // The fixed-size extensions (fixext 1, 2, 4, 8, 16: headers 0xd4-0xd8) are skipped and read as
  // nil; ext 8, 16 and 32 refuse the answer. The parser hands both the same way (the type byte
  // and the size), so the header is read back: for a fixext it stands just before the type
  // byte and fixes the size; before an ext's type byte stands its length, and a length whose
  // last byte looks like a fixext header is at least 212, never a fixext size.
  bool visit_ext(const char* v, uint32_t size) {
    const auto header = static_cast<unsigned char>(v[-1]);
    if (header >= 0xd4 && header <= 0xd8 && size == (1u << (header - 0xd4)) + 1) {
      Set(MsgPackType::Nil);
      return true;
    }
    return Refuse("ext 8, ext 16 and ext 32 are not accepted");
  }

  bool start_array(uint32_t count) {
    if (count > m_maxArray) return Refuse("not a MessagePack answer: array size overflow");
    if (!CanOpen()) return false;
    MsgPackValue* array = *m_top;
    array->type = MsgPackType::Array;
    array->size = count;
    MsgPackValue* items = count > 0 ? m_arena.Allocate<MsgPackValue>(count) : nullptr;
    array->items = items;
    *++m_top = items;
    return true;
  }
  bool start_array_item() { return true; }
  bool end_array_item() {
    ++*m_top;
    return true;
  }
  bool end_array() {
    --m_top;
    return true;
  }
  bool start_map(uint32_t count) {
    if (count > m_maxMap) return Refuse("not a MessagePack answer: map size overflow");
    if (!CanOpen()) return false;
    MsgPackValue* map = *m_top;
    map->type = MsgPackType::Map;
    map->size = count;
    MsgPackPair* pairs = count > 0 ? m_arena.Allocate<MsgPackPair>(count) : nullptr;
    map->pairs = pairs;
    *++m_top = pairs ? &pairs->key : nullptr;
    return true;
  }
  bool start_map_key() { return true; }
  bool end_map_key() {
    if ((*m_top)->type != MsgPackType::String) return Refuse("map key is not a text");
    *m_top = &PairOfKey(*m_top)->value;
    return true;
  }
  bool start_map_value() { return true; }
  bool end_map_value() {
    *m_top = &(PairOfValue(*m_top) + 1)->key;
    return true;
  }
  bool end_map() {
    --m_top;
    return true;
  }
  void parse_error(size_t /*parsed*/, size_t /*error*/) { m_problem = "not a MessagePack answer: parse error"; }
  void insufficient_bytes(size_t /*parsed*/, size_t /*error*/) {
    m_problem = "not a MessagePack answer: insufficient bytes";
  }

private:
  static MsgPackPair* PairOfKey(MsgPackValue* key) { return reinterpret_cast<MsgPackPair*>(key); }
  static MsgPackPair* PairOfValue(MsgPackValue* value) {
    return reinterpret_cast<MsgPackPair*>(reinterpret_cast<std::byte*>(value) - offsetof(MsgPackPair, value));
  }
  bool Refuse(const char* problem) {
    m_problem = problem;
    return false;
  }
  MsgPackValue* Set(MsgPackType type) {
    MsgPackValue* value = *m_top;
    value->type = type;
    value->size = 0;
    return value;
  }
  void SetBytes(MsgPackType type, const char* bytes, uint32_t size) {
    MsgPackValue* value = Set(type);
    value->size = size;
    value->bytes = bytes;
  }
  bool CanOpen() {
    if (static_cast<std::size_t>(m_top - m_bottom) >= m_maxDepth) {
      return Refuse("not a MessagePack answer: depth size overflow");
    }
    return true;
  }

  ValueArena& m_arena;
  MsgPackValue** m_bottom;  // the root's slot
  MsgPackValue** m_top;     // the innermost open container's slot
  std::size_t m_maxArray;
  std::size_t m_maxMap;
  std::size_t m_maxDepth;
  const char* m_problem = nullptr;
};

// Every step of the parser and the builder inlined into one loop: left to itself, the compiler
// keeps the per-value steps as calls, which costs a quarter of the decode.
[[gnu::flatten]] msgpack::v2::parse_return Parse(const char* data, std::size_t length, std::size_t& offset,
                                                  TreeBuilder& builder) {
  return msgpack::v2::detail::parse_imp(data, length, offset, builder);
}

}  // namespace

struct MsgPackDocument::State {
  MsgPackLimits limits;
  ValueArena arena;
  std::vector<char> buffer;
  MsgPackValue root{};
  bool hasRoot = false;
  std::vector<MsgPackValue*> slots;  // the builder's stack, reused
};

MsgPackDocument::MsgPackDocument(MsgPackLimits limits) : m_state(std::make_unique<State>()) {
  m_state->limits = limits;
}
MsgPackDocument::~MsgPackDocument() = default;
MsgPackDocument::MsgPackDocument(MsgPackDocument&&) noexcept = default;
MsgPackDocument& MsgPackDocument::operator=(MsgPackDocument&&) noexcept = default;

bool MsgPackDocument::DecodeFromBytes(std::string_view bytes, std::string* error) {
  return DecodeFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

bool MsgPackDocument::DecodeFromBytes(std::span<const std::uint8_t> bytes, std::string* error) {
  State& state = *m_state;
  state.hasRoot = false;
  state.arena.Reset();
  auto fail = [error](std::string_view text) {
    if (error) *error = text;
    return false;
  };
  if (bytes.empty()) return fail("empty answer");
  if (bytes.size() > state.limits.maxBytes) return fail("answer larger than the limit");
  // The nodes view their texts in this copy, which lives as long as they do.
  state.buffer.assign(bytes.begin(), bytes.end());
  const std::size_t length = bytes.size();
  // Every element takes at least one byte, so no count can exceed the input: the limits stop
  // a 5-byte header from reserving gigabytes before its elements are read.
  TreeBuilder builder(state.arena, state.slots, state.root, std::min(length, state.limits.maxArray),
                      std::min(length / 2, state.limits.maxMap), std::min(length, state.limits.maxDepth));
  std::size_t offset = 0;
  msgpack::v2::parse_return parsed = msgpack::v2::PARSE_PARSE_ERROR;
  try {
    // The parser of msgpack::unpack itself (the newer one of msgpack::parse runs slower here).
    parsed = Parse(state.buffer.data(), length, offset, builder);
  } catch (const std::exception& e) {
    return fail(std::string("not a MessagePack answer: ") + e.what());
  }
  if (parsed == msgpack::v2::PARSE_EXTRA_BYTES) return fail("trailing bytes after the answer");
  if (parsed != msgpack::v2::PARSE_SUCCESS || offset != length) {
    return fail(builder.Problem() ? builder.Problem() : "not a MessagePack answer");
  }
  state.hasRoot = true;
  return true;
}

MsgPackNode MsgPackDocument::Root() const {
  if (!m_state || !m_state->hasRoot) return {};
  return MsgPackNode(&m_state->root, {});
}

// --- Writer ---------------------------------------------------------------------------------------

namespace {

bool PackJson(const nlohmann::ordered_json& value, msgpack::packer<msgpack::sbuffer>& packer) {
  switch (value.type()) {
    case nlohmann::detail::value_t::null: packer.pack_nil(); return true;
    case nlohmann::detail::value_t::boolean: value.get<bool>() ? packer.pack_true() : packer.pack_false(); return true;
    case nlohmann::detail::value_t::number_integer: packer.pack_int64(value.get<int64_t>()); return true;
    case nlohmann::detail::value_t::number_unsigned: packer.pack_uint64(value.get<uint64_t>()); return true;
    case nlohmann::detail::value_t::number_float: packer.pack_double(value.get<double>()); return true;
    case nlohmann::detail::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      if (text.rfind("f32:", 0) == 0) {
        const auto number = EnUsNumbers::TryParseFloat(std::string_view(text).substr(4));
        if (!number) return false;
        packer.pack_float(*number);
      } else if (text.rfind("u64:", 0) == 0) {
        const auto number = EnUsNumbers::TryParseUInt64(std::string_view(text).substr(4));
        if (!number) return false;
        packer.pack_uint64(*number);
      } else if (text.rfind("bin:", 0) == 0) {
        const std::string_view hex = std::string_view(text).substr(4);
        if (hex.size() % 2 != 0) return false;
        std::string bytes;
        for (std::size_t i = 0; i < hex.size(); i += 2) {
          unsigned byte = 0;
          const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
          if (ec != std::errc() || end != hex.data() + i + 2) return false;
          bytes.push_back(static_cast<char>(byte));
        }
        packer.pack_bin(static_cast<uint32_t>(bytes.size()));
        packer.pack_bin_body(bytes.data(), static_cast<uint32_t>(bytes.size()));
      } else {
        packer.pack_str(static_cast<uint32_t>(text.size()));
        packer.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
      }
      return true;
    }
    case nlohmann::detail::value_t::array:
      packer.pack_array(static_cast<uint32_t>(value.size()));
      for (const auto& item : value) {
        if (!PackJson(item, packer)) return false;
      }
      return true;
    case nlohmann::detail::value_t::object:
      packer.pack_map(static_cast<uint32_t>(value.size()));
      for (const auto& [key, item] : value.items()) {
        packer.pack_str(static_cast<uint32_t>(key.size()));
        packer.pack_str_body(key.data(), static_cast<uint32_t>(key.size()));
        if (!PackJson(item, packer)) return false;
      }
      return true;
    default: return false;
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> MsgPackWriter::FromDescription(std::string_view description) {
  // Keys keep the order they are written in, as the server writes them.
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(description, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  if (!PackJson(parsed, packer)) return std::nullopt;
  return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
}
