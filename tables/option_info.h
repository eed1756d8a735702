#pragma once
// One stat option as the tables carry it: which unit and attack it applies to, the stat key
// and the value. Cards, chips, skins, item options and buff options all share it.
#include "tables/table_enums_battle.h"
#include "tables/table_enums_options.h"

/// A stat option (unit, attack, key, value, stacking); read-only once loaded.
struct OptionInfo {
  /// Unit the option applies to (`EUnitName`); -1 stands for every unit.
  int Unit = -1;
  /// Attack number of the unit; -1 stands for every attack.
  int Atk = -1;
  /// Stat key.
  EOptionType Type = EOptionType::Value;
  /// Value added under the key.
  float Value = 0.0f;
  /// How the value of a repeatedly picked card grows.
  ECardOpStack Stack = ECardOpStack::Add;
};
