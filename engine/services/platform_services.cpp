/*
 * Converts the stored remote-configuration value of a key to the type the caller asks for. Each
 * typed read calls the virtual Value once, returns the fallback when there is no value, and
 * otherwise visits the variant with one lambda per alternative. A text that does not convert as a
 * whole to a number or a truth also gives the fallback. Nothing is cached here, so a read reflects
 * what Value returns at that moment.
 */
#include "engine/services/platform_services.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/services/name_table.h"

namespace engine::services {

namespace {
// The using-declaration joins the lambdas' call operators into one overload set; without it a call
// would be ambiguous. Each variant alternative then picks the lambda that takes exactly its type.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

std::string IRemoteConfig::GetString(const std::string& key, std::string fallback) const {
  const auto value = Value(key);
  if (!value) return fallback;
  return std::visit(Overloaded{[](const std::string& s) { return s; },
                               [](std::int64_t i) { return std::to_string(i); },
                               [](double d) { return fmt::format("{}", d); },
                               [](bool b) { return std::string(b ? "true" : "false"); }},
                    *value);
}

std::int64_t IRemoteConfig::GetInt(const std::string& key, std::int64_t fallback) const {
  const auto value = Value(key);
  if (!value) return fallback;
  return std::visit(Overloaded{[&](const std::string& s) {
                                 std::int64_t out = 0;
                                 // from_chars takes no leading space or plus sign, and the end
                                 // test below refuses trailing text: "42" gives 42, while "42px",
                                 // "" and numbers out of range give the fallback.
                                 const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
                                 return ec == std::errc{} && end == s.data() + s.size() ? out : fallback;
                               },
                               [](std::int64_t i) { return i; },
                               [&](double d) {
                                 // Casting a double outside the 64-bit range is undefined, so NaN,
                                 // infinities and magnitudes from 9.2e18 up (just under 2^63) give
                                 // the fallback. The cast drops the fraction: -2.7 becomes -2.
                                 return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<std::int64_t>(d)
                                                                                   : fallback;
                               },
                               [](bool b) { return static_cast<std::int64_t>(b ? 1 : 0); }},
                    *value);
}

double IRemoteConfig::GetDouble(const std::string& key, double fallback) const {
  const auto value = Value(key);
  if (!value) return fallback;
  return std::visit(Overloaded{[&](const std::string& s) {
                                 double out = 0.0;
                                 const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
                                 return ec == std::errc{} && end == s.data() + s.size() ? out : fallback;
                               },
                               [](std::int64_t i) { return static_cast<double>(i); }, [](double d) { return d; },
                               [](bool b) { return b ? 1.0 : 0.0; }},
                    *value);
}

bool IRemoteConfig::GetBool(const std::string& key, bool fallback) const {
  const auto value = Value(key);
  if (!value) return fallback;
  return std::visit(Overloaded{[&](const std::string& s) {
                                 for (const char* t : {"1", "true", "t", "yes", "y", "on"}) {
                                   if (detail::EqualsIgnoreCase(s, t)) return true;
                                 }
                                 // An empty text counts as false, not as unknown. The text "2" is
                                 // in neither list and gives the fallback, though the integer 2
                                 // reads as true.
                                 for (const char* f : {"0", "false", "f", "no", "n", "off", ""}) {
                                   if (detail::EqualsIgnoreCase(s, f)) return false;
                                 }
                                 return fallback;
                               },
                               [](std::int64_t i) { return i != 0; }, [](double d) { return d != 0.0; },
                               [](bool b) { return b; }},
                    *value);
}

}  // namespace engine::services
