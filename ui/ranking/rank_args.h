#pragma once
// Reading the mixed argument arrays the ranking items take: each element is read as one type, and
// a wrong type or a short array reads as nothing.
#include <any>
#include <cstddef>
#include <vector>

namespace rank_args {

/// Element `i` of `args` as a `T`, or null when it is missing or of another type.
template <typename T>
const T* At(const std::vector<std::any>& args, std::size_t i) {
  return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

}  // namespace rank_args
