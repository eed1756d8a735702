/*
 * Builds effect template paths; a value without a name gives an empty path.
 */
#include "battle/field/eff_name.h"

std::string EffTemplatePath(EEffName eff) {
  const std::string_view name = EnumToName(eff);
  if (name.empty()) return {};
  return "World/Eff/" + std::string(name);
}
