#pragma once
// Extension helpers used across the game: the value readers in their short form, enumeration
// parsing, and copies of records (a member-wise copy, and a deep copy through JSON text).
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "user/util/enum_names.h"
#include "user/util/utile_class_engine.h"
#include "user/util/utile_class_values.h"

/// Static extension helpers of the game (readers as `Utile_Class` gives them, enum parsing, copies).
struct Utile_Class_EM {
  /// See Utile_Class_Values: 0 or false for an empty or unreadable text.
  static bool Get_Boolean(std::string_view text) { return Utile_Class_Values::Get_Boolean(text); }
  static int8_t Get_Int8(std::string_view text) { return Utile_Class_Values::Get_Int8(text); }
  static uint8_t Get_UInt8(std::string_view text) { return Utile_Class_Values::Get_UInt8(text); }
  static int16_t Get_Int16(std::string_view text) { return Utile_Class_Values::Get_Int16(text); }
  static uint16_t Get_UInt16(std::string_view text) { return Utile_Class_Values::Get_UInt16(text); }
  static int32_t Get_Int32(std::string_view text) { return Utile_Class_Values::Get_Int32(text); }
  static uint32_t Get_UInt32(std::string_view text) { return Utile_Class_Values::Get_UInt32(text); }
  static int64_t Get_Int64(std::string_view text) { return Utile_Class_Values::Get_Int64(text); }
  static uint64_t Get_UInt64(std::string_view text) { return Utile_Class_Values::Get_UInt64(text); }
  static float Get_Float(std::string_view text) { return Utile_Class_Values::Get_Float(text); }
  static double Get_Double(std::string_view text) { return Utile_Class_Values::Get_Double(text); }

  /// Whether the animator's controller has a parameter (of any kind) with that name or hash;
  /// false without an animator or parameters.
  static bool HasTrigger(const engine::anim::Animator* animator, std::string_view name) {
    return Utile_Class_Engine::HasTrigger(animator, name);
  }
  static bool HasTrigger(const engine::anim::Animator* animator, int nameHash) {
    return Utile_Class_Engine::HasTrigger(animator, nameHash);
  }

  /// The member of E named by the text (any case) or its number; member 0 otherwise.
  template <NamedEnum E>
  static E Get_Enum(std::string_view value) {
    return EnumParse<E>(value);
  }

  /// A member-wise copy: fields that are shared pointers stay shared with the source. Nothing
  /// for a missing source.
  template <typename T>
  static std::unique_ptr<T> Clone(const T* source) {
    static_assert(std::is_copy_constructible_v<T>, "Clone needs a copyable record");
    if (source == nullptr) return nullptr;
    return std::make_unique<T>(*source);
  }

  /// A deep copy made through JSON text (the record's to_json / from_json): only what those
  /// write survives. Nothing for a missing source or when either step fails (logged).
  template <typename T>
  static std::optional<T> DeepCloneJson(const T* source) {
    if (source == nullptr) return std::nullopt;
    try {
      const std::string text = nlohmann::json(*source).dump();
      return nlohmann::json::parse(text).template get<T>();
    } catch (const std::exception& error) {
      engine::Log::Warn("[Utile_Class_EM] deep copy failed: {}", error.what());
      return std::nullopt;
    }
  }
};
