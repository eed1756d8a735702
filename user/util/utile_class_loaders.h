#pragma once
// Loaders of object templates into screens: lists of item rows grown or shrunk to a count.
namespace engine {
class Object;
class Template;
class Templates;
}  // namespace engine

/// Template-list members of `Utile_Class`.
struct Utile_Class_Loaders {
  /// Makes `list` hold exactly `count` children (a negative count counts as 0): surplus
  /// children are taken from the last down to index `count`, detached and destroyed; missing
  /// ones are added as instances of `item` under `list`. Nothing without a list.
  static void Load_Template_List(engine::Templates& templates, int count, engine::Object* list,
                                 const engine::Template& item);
};
