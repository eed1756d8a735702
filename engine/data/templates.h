#pragma once
// Object templates: trees of objects described in JSON files under templates/ (content/templates
// in the source tree, res/templates at run time), loaded by path ("World/Eff/Hit",
// "UI/Lobby", "Popup/Msg_Ok") and copied into the scene.
//
// A template file:
//   {
//     "active": true, "layer": 5, "position": [0, 0], "rotation": 0, "scale": [1, 1],
//     "components": [
//       {"type": "Spinner", "enabled": true, "fields": {"speed": 90}}
//     ],
//     "children": [
//       {"name": "Top", "children": [...]},
//       {"name": "Card0", "template": "Item/Lobby/Item_Card"}   // a nested template
//     ]
//   }
// The copy is named after the last part of the path. Every component is named by its
// registered type and every field must be one the type declares; a mistake fails the whole
// template with a message naming the file and the field. A template found before the built-in
// resources (in the data folder or a downloaded pack) that does not build, or is larger than
// kMaxTemplateFileBytes, gives way to the built-in one, with a log line naming the file.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/fields.h"

namespace engine {

class Templates;

/// Largest template file read; a larger one is treated as damaged.
inline constexpr std::uint64_t kMaxTemplateFileBytes = 4 * 1024 * 1024;

/// One component of a template node.
struct TemplateComponent {
  std::string type;       ///< registered type name
  bool enabled = true;    ///< enabled flag of the copy
  Json fields;            ///< field values, {"name": value}
};

/// One object of a template.
struct TemplateNode {
  std::string name;                            ///< object name (the root takes the path's last part)
  std::string nested;                          ///< path of a nested template, or empty
  std::optional<bool> active;                  ///< active flag (default true)
  std::optional<int> layer;                    ///< layer number
  std::optional<int> sorting_order;            ///< drawing order
  std::optional<Vec3> position;                ///< local position
  std::optional<float> rotation;               ///< local rotation about z, degrees
  std::optional<Vec3> scale;                   ///< local scale
  std::vector<TemplateComponent> components;   ///< components in order
  std::vector<TemplateNode> children;          ///< children in order
};

/// A loaded, checked template.
class Template {
public:
  /// The path it was loaded by ("UI/Lobby").
  const std::string& Path() const { return path_; }
  /// The file it came from, for messages ("templates/UI/Lobby.json").
  const std::string& File() const { return file_; }
  /// The root node.
  const TemplateNode& Root() const { return root_; }
  /// Name a copy gets: the last part of the path.
  std::string CopyName() const;

private:
  friend class Templates;
  std::string path_;
  std::string file_;
  TemplateNode root_;
  bool builtin_ = false;  ///< made from the built-in resources: nothing to fall back to
};

/// A template read over several frames; poll it once a frame (a routine waits on IsDone).
class TemplateLoad {
public:
  /// Advances the read; true once finished (with a template or without).
  bool Poll();
  /// Whether the load has finished.
  bool IsDone() const { return done_; }
  /// The template once finished, or nothing when it was missing or broken.
  const std::shared_ptr<const Template>& Result() const { return result_; }

private:
  friend class Templates;
  Templates* owner_ = nullptr;
  std::string path_;
  std::shared_ptr<AssetLoad> read_;
  std::shared_ptr<const Template> result_;
  bool done_ = false;
};

/// Loads, checks, caches and copies templates. One per engine; the game registers its
/// component types here so that templates can make them and set their fields.
class Templates {
public:
  /// Finds the JSON text of a template path; nothing when there is none.
  using Source = std::function<std::optional<std::string>(std::string_view path)>;

  /// Templates of `engine`, read through `assets` from "templates/<path>.json".
  Templates(Engine& engine, Assets& assets);

  /// Registers a component type: its factory (in the engine's registry) and its fields.
  template <typename T>
  void Register() {
    engine_.Registry().Register<T>();
    fields_.Add<T>();
  }
  /// The field lists of the registered types.
  const FieldRegistry& Fields() const { return fields_; }
  /// The engine the copies are made in.
  Engine& GetEngine() { return engine_; }

  /// Replaces where template texts come from (the game looks in its downloaded packs first).
  void SetSource(Source source) {
    source_ = std::move(source);
    defaultSource_ = false;
  }
  /// The default source: Assets' "templates/<path>.json" (data folder, packs, built-in); a file
  /// over the cap is passed over for the built-in one.
  std::optional<std::string> ReadFromAssets(std::string_view path);
  /// The built-in text of a template path; nothing when there is none or it is over the cap.
  std::optional<std::string> ReadBuiltin(std::string_view path);

  /// The checked template at `path`; nothing (with a log line) when it is missing or broken.
  std::shared_ptr<const Template> Get(std::string_view path);
  /// Starts reading the template at `path` over frames (the default source reads its file in
  /// chunks; a replaced source answers at the first Poll). A cached template is ready at once.
  std::shared_ptr<TemplateLoad> GetAsync(std::string_view path);
  /// Parses and checks a template text; nothing with `error` naming the file and the field.
  std::shared_ptr<const Template> Parse(std::string_view path, std::string_view text, std::string& error);
  /// The message of the last failed Get, Load or Instantiate.
  const std::string& LastError() const { return lastError_; }
  /// Drops cached templates (after a download replaced some).
  void ClearCache() { cache_.clear(); }

  /// Copies a template under `parent` (nullptr: a root of the active scene), named after the
  /// template's last path part. Lifecycle hooks run after every field is set. Nothing when an
  /// object reference or a bound call cannot be resolved (logged, the partial copy destroyed).
  Object* Instantiate(const Template& source, Object* parent = nullptr);
  /// Get then Instantiate; nothing (callers skip) when the template is missing or broken.
  Object* Load(std::string_view path, Object* parent = nullptr);

private:
  friend class TemplateLoad;
  struct Build;
  /// Parses, caches and reports a text read for `path` from `origin` (None: not known); a text
  /// that does not build gives way to the built-in one when that differs.
  std::shared_ptr<const Template> Accept(std::string_view path, const std::string& text, AssetOrigin origin);
  /// Parses `text` (nested templates included; `stack` holds the paths being read, `path` last).
  std::shared_ptr<Template> ParseText(std::string_view path, std::string_view text, std::vector<std::string>& stack,
                                      std::string& error);
  /// ParseText, and when the text came from before the built-in resources and does not build, the
  /// built-in text instead (logged with the file).
  std::shared_ptr<Template> ParseOrBuiltin(std::string_view path, std::string_view text, AssetOrigin origin,
                                           std::vector<std::string>& stack, std::string& error);
  /// Where a text of `origin` came from, for the log.
  std::string Where(AssetOrigin origin, std::string_view path) const;
  bool defaultSource_ = true;
  bool ParseNode(const Json& j, TemplateNode& node, const std::string& file, const std::string& where,
                 std::string& error, int depth);
  bool CheckNested(const TemplateNode& node, const std::string& file, std::vector<std::string>& stack,
                   std::string& error);
  Object* BuildNode(const TemplateNode& node, Object* parent, const std::string& name, Build& build,
                    std::vector<std::string>& stack, Object* file_root);
  void Fail(std::string message);

  Engine& engine_;
  Assets& assets_;
  FieldRegistry fields_;
  Source source_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;
  std::string lastError_;
  AssetOrigin lastOrigin_ = AssetOrigin::None;  ///< where ReadFromAssets found its last text
};

}  // namespace engine
