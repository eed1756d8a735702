#pragma once
// The reader of the game server's answers: one MessagePack document decoded into a tree of
// nodes. Map children are found by name without regard to letter case, top-level fields by
// path ("a/b/0"); a missing field reads as 0, the empty text or an empty array, and the typed
// readers say whether a field was there and of the right type, so that the user-state readers
// can log it and keep their old value. Decoding refuses what the server never sends: the byte
// 0xc1, extension types, non-text map keys, trailing bytes, sizes past the limits.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "user/util/enum_names.h"

/// Kinds of MessagePack values.
enum class MsgPackType : int32_t {
  Missing = 0,   ///< no such node (a look-up that found nothing)
  Nil = 1,
  Boolean = 2,
  Integer = 3,   ///< every integer width that fits a signed 64-bit value
  UInteger = 4,  ///< unsigned 64-bit values above INT64_MAX
  Float32 = 5,
  Float64 = 6,
  String = 7,
  Binary = 8,
  Array = 9,
  Map = 10,
};

template <>
struct EnumNames<MsgPackType> {
  static constexpr EnumEntry<MsgPackType> entries[] = {
      {MsgPackType::Missing, "Missing"}, {MsgPackType::Nil, "Nil"},         {MsgPackType::Boolean, "Boolean"},
      {MsgPackType::Integer, "Integer"}, {MsgPackType::UInteger, "UInteger"}, {MsgPackType::Float32, "Float32"},
      {MsgPackType::Float64, "Float64"}, {MsgPackType::String, "String"},   {MsgPackType::Binary, "Binary"},
      {MsgPackType::Array, "Array"},     {MsgPackType::Map, "Map"}};
};

/// Outcome of a typed read.
enum class MsgPackRead : int32_t {
  Ok = 0,
  Missing = 1,     ///< the field is not there
  WrongType = 2,   ///< the field holds another kind of value
  OutOfRange = 3,  ///< a number that does not fit the target type
};

template <>
struct EnumNames<MsgPackRead> {
  static constexpr EnumEntry<MsgPackRead> entries[] = {{MsgPackRead::Ok, "Ok"},
                                                       {MsgPackRead::Missing, "Missing"},
                                                       {MsgPackRead::WrongType, "WrongType"},
                                                       {MsgPackRead::OutOfRange, "OutOfRange"}};
};

namespace detail {

struct MsgPackPair;

/// One decoded value as the document stores it (in its own arena): small and flat, so that
/// the node accessors below can be inline. Texts and binaries view the document's bytes.
struct MsgPackValue {
  MsgPackType type;
  std::uint32_t size;  ///< elements of an array, pairs of a map, bytes of a text or binary
  union {
    bool boolean;
    std::int64_t i64;   ///< Integer
    std::uint64_t u64;  ///< UInteger
    double f64;         ///< Float32 (widened) and Float64
    const char* bytes;  ///< String and Binary
    const MsgPackValue* items;
    const MsgPackPair* pairs;
  };
};

/// A map entry: its key is always a text (decoding refuses other keys).
struct MsgPackPair {
  MsgPackValue key;
  MsgPackValue value;

  std::string_view Key() const { return std::string_view(key.bytes, key.size); }
};

}  // namespace detail

/// One node of a decoded document: a view, valid while its document lives and is not decoded
/// again. Copying a node is cheap.
class MsgPackNode {
public:
  /// A missing node: reads as 0, the empty text, an empty array.
  MsgPackNode() = default;

  /// The kind of value; Missing for a look-up that found nothing.
  MsgPackType GetType() const { return m_value ? m_value->type : MsgPackType::Missing; }
  /// True unless this is a missing node.
  bool Exists() const { return m_value != nullptr; }
  /// The node's name within its map (empty for array elements and the root).
  std::string_view name() const { return m_name; }

  // --- Look-up ---------------------------------------------------------------------------
  /// The child of a map with that name (letter case ignored; the first match); missing when none.
  MsgPackNode FindObject(std::string_view name) const;
  /// The node at a path of names and array positions separated by ".", "/" or "\" (the path is
  /// trimmed, empty steps skipped); a missing step gives a missing node, which reads as empty.
  MsgPackNode ForcePathObject(std::string_view path) const;
  /// Number of children of an array or map (0 for other kinds).
  std::size_t Length() const;
  /// Child i of an array or map in order; missing past the end.
  MsgPackNode Item(std::size_t index) const;
  /// The children in order (arrays and maps alike).
  std::vector<MsgPackNode> AsArray() const;

  // --- Values with the readers' conversions --------------------------------------------------
  /// Signed 64-bit: integers as they are, floats rounded to nearest (halves to even), texts
  /// holding a decimal integer; 0 for anything else and for values that do not fit.
  int64_t AsInteger() const;
  /// Floating value: floats, integers, texts holding a number; 0 otherwise.
  double AsFloat() const;
  /// True for true, a non-zero integer or the text "true"; false otherwise.
  bool AsBoolean() const;
  /// Text: texts as they are, numbers written out, booleans "True"/"False", binary as UTF-8;
  /// the empty text for missing, nil, array and map nodes.
  std::string AsString() const;
  /// A text node's bytes without a copy (empty for other kinds).
  std::string_view AsStringView() const;
  /// A binary or text node's bytes (empty for other kinds).
  std::span<const std::uint8_t> AsBinary() const;

  // --- Typed reads that report presence and type -----------------------------------------------
  /// Integer of the target's range: integer nodes, and floats that are whole numbers. `out` is
  /// unchanged unless Ok.
  MsgPackRead Read(int64_t& out) const;
  MsgPackRead Read(int32_t& out) const;
  MsgPackRead Read(uint64_t& out) const;
  /// Number (integer or float node). `out` is unchanged unless Ok.
  MsgPackRead Read(double& out) const;
  MsgPackRead Read(float& out) const;
  /// Boolean node (or integer 0/1). `out` is unchanged unless Ok.
  MsgPackRead Read(bool& out) const;
  /// Text node. `out` is unchanged unless Ok.
  MsgPackRead Read(std::string& out) const;

  /// Read of child `name` that logs "[MsgPack] <context>: field <name> <problem>" and keeps
  /// `out` when the field is missing or mistyped; true when `out` was set.
  template <typename T>
  bool ReadField(std::string_view fieldName, T& out, std::string_view context) const {
    const MsgPackRead result = FindObject(fieldName).Read(out);
    if (result != MsgPackRead::Ok) LogBadField(context, fieldName, result);
    return result == MsgPackRead::Ok;
  }
  /// Read of element `index` with the same logging.
  template <typename T>
  bool ReadItem(std::size_t index, T& out, std::string_view context) const {
    const MsgPackRead result = Item(index).Read(out);
    if (result != MsgPackRead::Ok) LogBadField(context, std::to_string(index), result);
    return result == MsgPackRead::Ok;
  }

private:
  friend class MsgPackDocument;
  MsgPackNode(const detail::MsgPackValue* value, std::string_view name) : m_value(value), m_name(name) {}
  static void LogBadField(std::string_view context, std::string_view field, MsgPackRead result);
  // The less common kinds of the inline reads.
  int64_t AsIntegerOther() const;
  MsgPackRead ReadOther(int64_t& out) const;

  const detail::MsgPackValue* m_value = nullptr;
  std::string_view m_name;
};

// The reads the answer decoders make for every field, inline: a call per field costs more
// than the read itself.

inline MsgPackNode MsgPackNode::FindObject(std::string_view name) const {
  if (!m_value || m_value->type != MsgPackType::Map) return {};
  for (std::uint32_t i = 0; i < m_value->size; ++i) {
    const detail::MsgPackPair& pair = m_value->pairs[i];
    const std::string_view key = pair.Key();
    if (detail::EqualsIgnoreCase(key, name)) return MsgPackNode(&pair.value, key);
  }
  return {};
}

inline std::size_t MsgPackNode::Length() const {
  if (!m_value) return 0;
  return m_value->type == MsgPackType::Array || m_value->type == MsgPackType::Map ? m_value->size : 0;
}

inline MsgPackNode MsgPackNode::Item(std::size_t index) const {
  if (!m_value || index >= m_value->size) return {};
  if (m_value->type == MsgPackType::Array) return MsgPackNode(&m_value->items[index], {});
  if (m_value->type == MsgPackType::Map) {
    const detail::MsgPackPair& pair = m_value->pairs[index];
    return MsgPackNode(&pair.value, pair.Key());
  }
  return {};
}

inline int64_t MsgPackNode::AsInteger() const {
  if (m_value && m_value->type == MsgPackType::Integer) return m_value->i64;
  return AsIntegerOther();
}

inline std::string_view MsgPackNode::AsStringView() const {
  if (!m_value || m_value->type != MsgPackType::String) return {};
  return std::string_view(m_value->bytes, m_value->size);
}

inline MsgPackRead MsgPackNode::Read(int64_t& out) const {
  if (m_value && m_value->type == MsgPackType::Integer) {
    out = m_value->i64;
    return MsgPackRead::Ok;
  }
  return ReadOther(out);
}

inline MsgPackRead MsgPackNode::Read(int32_t& out) const {
  int64_t wide = 0;
  const MsgPackRead result = Read(wide);
  if (result != MsgPackRead::Ok) return result;
  if (wide < INT32_MIN || wide > INT32_MAX) return MsgPackRead::OutOfRange;
  out = static_cast<int32_t>(wide);
  return MsgPackRead::Ok;
}

inline MsgPackRead MsgPackNode::Read(double& out) const {
  if (!m_value) return MsgPackRead::Missing;
  switch (m_value->type) {
    case MsgPackType::Integer: out = static_cast<double>(m_value->i64); return MsgPackRead::Ok;
    case MsgPackType::UInteger: out = static_cast<double>(m_value->u64); return MsgPackRead::Ok;
    case MsgPackType::Float32:
    case MsgPackType::Float64: out = m_value->f64; return MsgPackRead::Ok;
    default: return MsgPackRead::WrongType;
  }
}

/// Limits of one answer; the defaults fit every answer the game expects with room to spare.
struct MsgPackLimits {
  std::size_t maxBytes = std::size_t{64} << 20;  ///< whole document
  std::size_t maxArray = 262144;                 ///< elements of one array
  std::size_t maxMap = 65536;                    ///< pairs of one map
  std::size_t maxDepth = 32;                     ///< nesting of arrays and maps
};

/// A decoded answer. Decoding again reuses the buffers of the last one (and invalidates its nodes).
class MsgPackDocument {
public:
  /// An empty document (its root is missing).
  explicit MsgPackDocument(MsgPackLimits limits = {});
  ~MsgPackDocument();
  MsgPackDocument(MsgPackDocument&&) noexcept;
  MsgPackDocument& operator=(MsgPackDocument&&) noexcept;
  MsgPackDocument(const MsgPackDocument&) = delete;
  MsgPackDocument& operator=(const MsgPackDocument&) = delete;

  /// Decodes one whole document; false with `error` (and a missing root) when it is not one.
  bool DecodeFromBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  /// Text form of DecodeFromBytes.
  bool DecodeFromBytes(std::string_view bytes, std::string* error = nullptr);
  /// The document's root node.
  MsgPackNode Root() const;

private:
  struct State;
  std::unique_ptr<State> m_state;
};

/// Builds MessagePack bytes for tests and fixtures.
struct MsgPackWriter {
  /// From a JSON-like description: JSON values, where numbers with a point or exponent become
  /// 64-bit floats, and the strings "f32:<number>", "bin:<hex>" and "u64:<digits>" become a
  /// 32-bit float, binary and an unsigned 64-bit integer. nullopt when the description is not JSON.
  static std::optional<std::vector<std::uint8_t>> FromDescription(std::string_view description);
};
