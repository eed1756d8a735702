#include "user/util/msgpack_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "user/util/en_us_numbers.h"
#include "user/util/enum_names.h"

namespace {

using msgpack::type::object_type;

const msgpack::object* Obj(const void* raw) { return static_cast<const msgpack::object*>(raw); }

using detail::EqualsIgnoreCase;

std::string_view StrOf(const msgpack::object& object) {
  return std::string_view(object.via.str.ptr, object.via.str.size);
}

constexpr double kTwoTo63 = 9223372036854775808.0;

// A float rounded to the nearest integer, halves to even; nullopt when it does not fit.
std::optional<int64_t> RoundToInt64(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (rounded < -kTwoTo63 || rounded >= kTwoTo63) return std::nullopt;
  return static_cast<int64_t>(rounded);
}

bool IsFloat(object_type type) { return type == object_type::FLOAT32 || type == object_type::FLOAT64; }

// Every string and binary references the document's own copy of the bytes: no copies per field.
bool ReferenceAll(object_type /*type*/, std::size_t /*size*/, void* /*user*/) { return true; }

}  // namespace

// --- Node -----------------------------------------------------------------------------------------

MsgPackType MsgPackNode::GetType() const {
  if (!m_object) return MsgPackType::Missing;
  switch (Obj(m_object)->type) {
    case object_type::NIL: return MsgPackType::Nil;
    case object_type::BOOLEAN: return MsgPackType::Boolean;
    case object_type::POSITIVE_INTEGER:
      return Obj(m_object)->via.u64 > static_cast<uint64_t>(INT64_MAX) ? MsgPackType::UInteger : MsgPackType::Integer;
    case object_type::NEGATIVE_INTEGER: return MsgPackType::Integer;
    case object_type::FLOAT32: return MsgPackType::Float32;
    case object_type::FLOAT64: return MsgPackType::Float64;
    case object_type::STR: return MsgPackType::String;
    case object_type::BIN: return MsgPackType::Binary;
    case object_type::ARRAY: return MsgPackType::Array;
    case object_type::MAP: return MsgPackType::Map;
    default: return MsgPackType::Missing;  // extensions never survive decoding
  }
}

MsgPackNode MsgPackNode::FindObject(std::string_view name) const {
  if (!m_object || Obj(m_object)->type != object_type::MAP) return {};
  const msgpack::object_map& map = Obj(m_object)->via.map;
  for (uint32_t i = 0; i < map.size; ++i) {
    const std::string_view key = StrOf(map.ptr[i].key);  // keys are checked to be texts
    if (EqualsIgnoreCase(key, name)) return MsgPackNode(reinterpret_cast<const Raw*>(&map.ptr[i].val), key);
  }
  return {};
}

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
    if (Obj(node.m_object)->type == object_type::ARRAY) {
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

std::size_t MsgPackNode::Length() const {
  if (!m_object) return 0;
  const msgpack::object& object = *Obj(m_object);
  if (object.type == object_type::ARRAY) return object.via.array.size;
  if (object.type == object_type::MAP) return object.via.map.size;
  return 0;
}

MsgPackNode MsgPackNode::Item(std::size_t index) const {
  if (!m_object) return {};
  const msgpack::object& object = *Obj(m_object);
  if (object.type == object_type::ARRAY && index < object.via.array.size) {
    return MsgPackNode(reinterpret_cast<const Raw*>(&object.via.array.ptr[index]), {});
  }
  if (object.type == object_type::MAP && index < object.via.map.size) {
    const msgpack::object_kv& pair = object.via.map.ptr[index];
    return MsgPackNode(reinterpret_cast<const Raw*>(&pair.val), StrOf(pair.key));
  }
  return {};
}

std::vector<MsgPackNode> MsgPackNode::AsArray() const {
  std::vector<MsgPackNode> children;
  const std::size_t count = Length();
  children.reserve(count);
  for (std::size_t i = 0; i < count; ++i) children.push_back(Item(i));
  return children;
}

int64_t MsgPackNode::AsInteger() const {
  if (!m_object) return 0;
  const msgpack::object& object = *Obj(m_object);
  switch (object.type) {
    case object_type::POSITIVE_INTEGER:
      return object.via.u64 > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<int64_t>(object.via.u64);
    case object_type::NEGATIVE_INTEGER: return object.via.i64;
    case object_type::FLOAT32:
    case object_type::FLOAT64: return RoundToInt64(object.via.f64).value_or(0);
    case object_type::STR: return EnUsNumbers::TryParseInt64(StrOf(object)).value_or(0);
    default: return 0;
  }
}

double MsgPackNode::AsFloat() const {
  if (!m_object) return 0.0;
  const msgpack::object& object = *Obj(m_object);
  switch (object.type) {
    case object_type::POSITIVE_INTEGER: return static_cast<double>(object.via.u64);
    case object_type::NEGATIVE_INTEGER: return static_cast<double>(object.via.i64);
    case object_type::FLOAT32:
    case object_type::FLOAT64: return object.via.f64;
    case object_type::STR: return EnUsNumbers::TryParseDouble(StrOf(object)).value_or(0.0);
    default: return 0.0;
  }
}

bool MsgPackNode::AsBoolean() const {
  if (!m_object) return false;
  const msgpack::object& object = *Obj(m_object);
  switch (object.type) {
    case object_type::BOOLEAN: return object.via.boolean;
    case object_type::POSITIVE_INTEGER: return object.via.u64 != 0;
    case object_type::NEGATIVE_INTEGER: return object.via.i64 != 0;
    case object_type::STR: return EqualsIgnoreCase(StrOf(object), "true");
    default: return false;
  }
}

std::string MsgPackNode::AsString() const {
  if (!m_object) return {};
  const msgpack::object& object = *Obj(m_object);
  char buffer[64];
  auto written = [&buffer](std::to_chars_result result) { return std::string(buffer, result.ptr); };
  switch (object.type) {
    case object_type::STR: return std::string(StrOf(object));
    case object_type::BIN: return std::string(object.via.bin.ptr, object.via.bin.size);
    case object_type::BOOLEAN: return object.via.boolean ? "True" : "False";
    case object_type::POSITIVE_INTEGER: return written(std::to_chars(buffer, buffer + sizeof buffer, object.via.u64));
    case object_type::NEGATIVE_INTEGER: return written(std::to_chars(buffer, buffer + sizeof buffer, object.via.i64));
    case object_type::FLOAT32:
      return written(std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(object.via.f64)));
    case object_type::FLOAT64: return written(std::to_chars(buffer, buffer + sizeof buffer, object.via.f64));
    default: return {};
  }
}

std::string_view MsgPackNode::AsStringView() const {
  if (!m_object || Obj(m_object)->type != object_type::STR) return {};
  return StrOf(*Obj(m_object));
}

std::span<const std::uint8_t> MsgPackNode::AsBinary() const {
  if (!m_object) return {};
  const msgpack::object& object = *Obj(m_object);
  if (object.type == object_type::BIN) {
    return {reinterpret_cast<const std::uint8_t*>(object.via.bin.ptr), object.via.bin.size};
  }
  if (object.type == object_type::STR) {
    return {reinterpret_cast<const std::uint8_t*>(object.via.str.ptr), object.via.str.size};
  }
  return {};
}

MsgPackRead MsgPackNode::Read(int64_t& out) const {
  if (!m_object) return MsgPackRead::Missing;
  const msgpack::object& object = *Obj(m_object);
  switch (object.type) {
    case object_type::POSITIVE_INTEGER:
      if (object.via.u64 > static_cast<uint64_t>(INT64_MAX)) return MsgPackRead::OutOfRange;
      out = static_cast<int64_t>(object.via.u64);
      return MsgPackRead::Ok;
    case object_type::NEGATIVE_INTEGER:
      out = object.via.i64;
      return MsgPackRead::Ok;
    case object_type::FLOAT32:
    case object_type::FLOAT64: {
      // A whole number written as a float still counts as an integer.
      if (std::isfinite(object.via.f64) && std::trunc(object.via.f64) != object.via.f64) return MsgPackRead::WrongType;
      const auto value = RoundToInt64(object.via.f64);
      if (!value) return MsgPackRead::OutOfRange;
      out = *value;
      return MsgPackRead::Ok;
    }
    default: return MsgPackRead::WrongType;
  }
}

MsgPackRead MsgPackNode::Read(int32_t& out) const {
  int64_t wide = 0;
  const MsgPackRead result = Read(wide);
  if (result != MsgPackRead::Ok) return result;
  if (wide < INT32_MIN || wide > INT32_MAX) return MsgPackRead::OutOfRange;
  out = static_cast<int32_t>(wide);
  return MsgPackRead::Ok;
}

MsgPackRead MsgPackNode::Read(uint64_t& out) const {
  if (m_object && Obj(m_object)->type == object_type::POSITIVE_INTEGER) {
    out = Obj(m_object)->via.u64;
    return MsgPackRead::Ok;
  }
  int64_t wide = 0;
  const MsgPackRead result = Read(wide);
  if (result != MsgPackRead::Ok) return result;
  if (wide < 0) return MsgPackRead::OutOfRange;
  out = static_cast<uint64_t>(wide);
  return MsgPackRead::Ok;
}

MsgPackRead MsgPackNode::Read(double& out) const {
  if (!m_object) return MsgPackRead::Missing;
  const object_type type = Obj(m_object)->type;
  if (!IsFloat(type) && type != object_type::POSITIVE_INTEGER && type != object_type::NEGATIVE_INTEGER) {
    return MsgPackRead::WrongType;
  }
  out = AsFloat();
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
  if (!m_object) return MsgPackRead::Missing;
  const msgpack::object& object = *Obj(m_object);
  if (object.type == object_type::BOOLEAN) {
    out = object.via.boolean;
    return MsgPackRead::Ok;
  }
  if (object.type == object_type::POSITIVE_INTEGER && object.via.u64 <= 1) {
    out = object.via.u64 == 1;
    return MsgPackRead::Ok;
  }
  return MsgPackRead::WrongType;
}

MsgPackRead MsgPackNode::Read(std::string& out) const {
  if (!m_object) return MsgPackRead::Missing;
  if (Obj(m_object)->type != object_type::STR) return MsgPackRead::WrongType;
  out.assign(StrOf(*Obj(m_object)));
  return MsgPackRead::Ok;
}

void MsgPackNode::LogBadField(std::string_view context, std::string_view field, MsgPackRead result) {
  const char* problem = result == MsgPackRead::Missing      ? "is missing"
                        : result == MsgPackRead::OutOfRange ? "is out of range"
                                                            : "has the wrong type";
  engine::Log::Warn("[MsgPack] {}: field {} {}; the old value is kept", context, field, problem);
}

// --- Document -------------------------------------------------------------------------------------

struct MsgPackDocument::State {
  MsgPackLimits limits;
  msgpack::zone zone;
  std::vector<char> buffer;
  msgpack::object root;
  bool hasRoot = false;
  std::vector<const msgpack::object*> stack;  // the validation walk's work list, reused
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
  state.zone.clear();
  auto fail = [error](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (bytes.empty()) return fail("empty answer");
  if (bytes.size() > state.limits.maxBytes) return fail("answer larger than the limit");
  state.buffer.assign(bytes.begin(), bytes.end());
  const std::size_t length = bytes.size();
  // Every element takes at least one byte, so no count can exceed the input: the limits stop
  // a 5-byte header from reserving gigabytes before its elements are read.
  const msgpack::unpack_limit limit(std::min(length, state.limits.maxArray), std::min(length / 2, state.limits.maxMap),
                                    length, length, 0, state.limits.maxDepth);
  std::size_t offset = 0;
  try {
    state.root = msgpack::unpack(state.zone, state.buffer.data(), length, offset, ReferenceAll, nullptr, limit);
  } catch (const std::exception& e) {
    state.zone.clear();
    return fail(std::string("not a MessagePack answer: ") + e.what());
  }
  if (offset != length) {
    state.zone.clear();
    return fail("trailing bytes after the answer");
  }
  // Walk once: no extension anywhere, every map key a text.
  state.stack.clear();
  state.stack.push_back(&state.root);
  while (!state.stack.empty()) {
    const msgpack::object* object = state.stack.back();
    state.stack.pop_back();
    switch (object->type) {
      case object_type::EXT:
        state.zone.clear();
        return fail("extension types are not accepted");
      case object_type::ARRAY:
        for (uint32_t i = 0; i < object->via.array.size; ++i) state.stack.push_back(&object->via.array.ptr[i]);
        break;
      case object_type::MAP:
        for (uint32_t i = 0; i < object->via.map.size; ++i) {
          if (object->via.map.ptr[i].key.type != object_type::STR) {
            state.zone.clear();
            return fail("map key is not a text");
          }
          state.stack.push_back(&object->via.map.ptr[i].val);
        }
        break;
      default:
        break;
    }
  }
  state.hasRoot = true;
  return true;
}

MsgPackNode MsgPackDocument::Root() const {
  if (!m_state || !m_state->hasRoot) return {};
  return MsgPackNode(reinterpret_cast<const MsgPackNode::Raw*>(&m_state->root), {});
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
