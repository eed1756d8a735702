#pragma once
// Loaders of object templates into screens: a template by name (downloaded packs first, then
// the built-in templates), and lists of item rows grown or shrunk to a count.
#include <memory>
#include <string_view>

class Utile_Class_Files;

namespace engine {
class Object;
class Template;
class Templates;
}  // namespace engine

/// Template-list members of `Utile_Class`.
struct Utile_Class_Loaders {
  /// A template and, when asked, the instance made of it.
  struct LoadedTemplate {
    std::shared_ptr<const engine::Template> source;  ///< nullptr when found nowhere or broken
    engine::Object* instance = nullptr;              ///< set when instantiated
  };
  /// The template `name` from the downloaded packs ("json" files of kind Templates), else the
  /// built-in one; with `instantiate` an instance named after the file-name part of `name` is
  /// made under `parent` (the scene root without one). A broken pack copy is logged and the
  /// built-in template used instead.
  static LoadedTemplate LoadTemplate(const Utile_Class_Files& files, engine::Templates& templates,
                                     std::string_view name, bool instantiate = false,
                                     engine::Object* parent = nullptr);

  /// Makes `list` hold exactly `count` children (a negative count counts as 0): surplus
  /// children are taken from the last down to index `count`, detached and destroyed; missing
  /// ones are added as instances of `item` under `list`. Nothing without a list.
  static void Load_Template_List(engine::Templates& templates, int count, engine::Object* list,
                                 const engine::Template& item);
};
