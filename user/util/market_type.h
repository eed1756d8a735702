#pragma once
// The stores the game is sold in: read from table lines, sent to the server as a number.
#include <cstdint>

#include "user/util/enum_names.h"

/// Store a shop line, an install or an analytics entry belongs to.
enum class EMarketType : int32_t { All = 0, Apple = 1, Google = 2, OneStore = 3, END = 4 };

/// Names by which table lines give a store (END is a count, not a store).
template <>
struct EnumNames<EMarketType> {
  static constexpr EnumEntry<EMarketType> entries[] = {
      {EMarketType::All, "All"},
      {EMarketType::Apple, "Apple"},
      {EMarketType::Google, "Google"},
      {EMarketType::OneStore, "OneStore"},
  };
};
