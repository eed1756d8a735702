#include "engine/data/templates.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 64;

std::string Join(const std::string& where, const std::string& name) {
  return where.empty() ? name : where + "/" + name;
}

bool ReadVec3(const Json& j, Vec3& out, float default_z, std::string& error) {
  float f[3] = {0, 0, default_z};
  if (!detail::ReadFloats(j, {"x", "y", "z"}, f, 2, error)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

}  // namespace

struct Templates::Build {
  /// Deferred steps with the root their paths start from.
  std::vector<std::pair<Object*, FieldReadContext::Deferred>> deferred;
  std::string error;
  std::string file;
};

std::string Template::CopyName() const {
  const auto slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

Templates::Templates(Engine& engine, Assets& assets) : engine_(engine), assets_(assets) {
  source_ = [this](std::string_view path) { return ReadFromAssets(path); };
}

std::optional<std::string> Templates::ReadFromAssets(std::string_view path) {
  const std::string name = "templates/" + std::string(path) + ".json";
  AssetOrigin origin = AssetOrigin::None;
  const auto source = assets_.Find(name, &origin);
  lastOrigin_ = AssetOrigin::None;
  if (!source) return std::nullopt;
  if (origin != AssetOrigin::Builtin && source->size > kMaxTemplateFileBytes) {
    Log::Error("[Templates] {} ({}) is {} bytes, over the cap of {}: treated as damaged, the built-in one is used",
               source->file.string(), AssetOriginName(origin), source->size, kMaxTemplateFileBytes);
    if (auto builtin = ReadBuiltin(path)) {
      lastOrigin_ = AssetOrigin::Builtin;
      return builtin;
    }
    return std::nullopt;
  }
  if (source->size > kMaxTemplateFileBytes) {
    Log::Error("[Templates] {} is {} bytes, over the cap of {}: not read", source->file.string(), source->size,
               kMaxTemplateFileBytes);
    return std::nullopt;
  }
  auto bytes = ReadAssetSource(*source);
  if (!bytes) {
    Log::Error("[Templates] reading {} failed", source->file.string());
    return std::nullopt;
  }
  lastOrigin_ = origin;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> Templates::ReadBuiltin(std::string_view path) {
  const std::string name = "templates/" + std::string(path) + ".json";
  const auto source = assets_.LocateBuiltin(name);
  if (!source) return std::nullopt;
  if (source->size > kMaxTemplateFileBytes) {
    Log::Error("[Templates] built-in {} is {} bytes, over the cap of {}: not read", source->file.string(),
               source->size, kMaxTemplateFileBytes);
    return std::nullopt;
  }
  auto bytes = ReadAssetSource(*source);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void Templates::Fail(std::string message) {
  lastError_ = std::move(message);
  Log::Error("[Templates] {}", lastError_);
}

std::shared_ptr<const Template> Templates::Get(std::string_view path) {
  if (const auto it = cache_.find(path); it != cache_.end()) return it->second;
  if (!IsSafeAssetName(path)) {
    Fail("template path \"" + std::string(path) + "\" is not a plain relative path");
    return nullptr;
  }
  lastOrigin_ = AssetOrigin::None;
  const auto text = source_ ? source_(path) : std::nullopt;
  if (!text) {
    // Callers skip a missing template; the line tells which one.
    lastError_ = "template \"" + std::string(path) + "\" not found";
    Log::Warn("[Templates] {}", lastError_);
    return nullptr;
  }
  return Accept(path, *text, lastOrigin_);
}

std::shared_ptr<const Template> Templates::Accept(std::string_view path, const std::string& text, AssetOrigin origin) {
  if (const auto it = cache_.find(path); it != cache_.end()) return it->second;
  std::string error;
  std::vector<std::string> stack = {std::string(path)};
  std::shared_ptr<const Template> parsed = ParseOrBuiltin(path, text, origin, stack, error);
  if (!parsed) {
    Fail(error);
    return nullptr;
  }
  cache_.insert_or_assign(std::string(path), parsed);
  return parsed;
}

std::string Templates::Where(AssetOrigin origin, std::string_view path) const {
  switch (origin) {
    case AssetOrigin::DataFolder:
      return "the data folder's " + (assets_.DataDir() / ("templates/" + std::string(path) + ".json")).string();
    case AssetOrigin::Pack: return "a downloaded pack";
    case AssetOrigin::Builtin: return "the built-in resources";
    case AssetOrigin::None: break;
  }
  return "the template source";
}

std::shared_ptr<Template> Templates::ParseOrBuiltin(std::string_view path, std::string_view text, AssetOrigin origin,
                                                    std::vector<std::string>& stack, std::string& error) {
  std::shared_ptr<Template> parsed = ParseText(path, text, stack, error);
  if (parsed) {
    parsed->builtin_ = origin == AssetOrigin::Builtin;
    return parsed;
  }
  if (origin == AssetOrigin::Builtin) return nullptr;
  const std::optional<std::string> builtin = ReadBuiltin(path);
  if (!builtin || *builtin == text) return nullptr;
  std::string builtinError;
  std::vector<std::string> again = stack;
  parsed = ParseText(path, *builtin, again, builtinError);
  if (!parsed) {
    Log::Error("[Templates] {} does not build ({}), nor does the built-in one ({})", Where(origin, path), error,
               builtinError);
    return nullptr;
  }
  parsed->builtin_ = true;
  Log::Error("[Templates] {} does not build ({}): the built-in one is used instead", Where(origin, path), error);
  error.clear();
  return parsed;
}

std::shared_ptr<TemplateLoad> Templates::GetAsync(std::string_view path) {
  auto load = std::make_shared<TemplateLoad>();
  load->owner_ = this;
  load->path_ = std::string(path);
  if (const auto it = cache_.find(path); it != cache_.end()) {
    load->result_ = it->second;
    load->done_ = true;
  } else if (defaultSource_ && IsSafeAssetName(path)) {
    const std::string name = "templates/" + std::string(path) + ".json";
    AssetOrigin origin = AssetOrigin::None;
    if (const auto source = assets_.Find(name, &origin)) {
      if (source->size <= kMaxTemplateFileBytes) {
        load->read_ = assets_.LoadAsync(name);
      } else if (const auto builtin = assets_.LocateBuiltin(name);
                 origin != AssetOrigin::Builtin && builtin && builtin->size <= kMaxTemplateFileBytes) {
        Log::Error("[Templates] {} ({}) is {} bytes, over the cap of {}: treated as damaged, the built-in one is used",
                   source->file.string(), AssetOriginName(origin), source->size, kMaxTemplateFileBytes);
        load->read_ = std::make_shared<AssetLoad>(*builtin, AssetOrigin::Builtin);
      } else {
        lastError_ = source->file.string() + " is " + std::to_string(source->size) + " bytes, over the cap of " +
                     std::to_string(kMaxTemplateFileBytes);
        Log::Error("[Templates] {}", lastError_);
        load->done_ = true;
      }
    } else {
      lastError_ = "template \"" + std::string(path) + "\" not found";
      Log::Warn("[Templates] {}", lastError_);
      load->done_ = true;
    }
  }
  return load;
}

bool TemplateLoad::Poll() {
  if (done_) return true;
  if (!read_) {
    // A replaced source (or an unsafe path) is answered at once.
    result_ = owner_->Get(path_);
    done_ = true;
    return true;
  }
  if (!read_->Poll()) return false;
  done_ = true;
  if (read_->HasResult()) result_ = owner_->Accept(path_, read_->Text(), read_->Origin());
  read_.reset();
  return true;
}

std::shared_ptr<const Template> Templates::Parse(std::string_view path, std::string_view text, std::string& error) {
  std::vector<std::string> stack = {std::string(path)};
  return ParseText(path, text, stack, error);
}

std::shared_ptr<Template> Templates::ParseText(std::string_view path, std::string_view text,
                                               std::vector<std::string>& stack, std::string& error) {
  auto tpl = std::make_shared<Template>();
  tpl->path_ = std::string(path);
  tpl->file_ = "templates/" + tpl->path_ + ".json";
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = tpl->file_ + ": not valid JSON";
    return nullptr;
  }
  if (!ParseNode(doc, tpl->root_, tpl->file_, tpl->CopyName(), error, 0)) return nullptr;
  tpl->root_.name = tpl->CopyName();
  if (!CheckNested(tpl->root_, tpl->file_, stack, error)) return nullptr;
  return tpl;
}

bool Templates::ParseNode(const Json& j, TemplateNode& node, const std::string& file, const std::string& where,
                          std::string& error, int depth) {
  const auto fail = [&](const std::string& message) {
    error = file + ": " + where + ": " + message;
    return false;
  };
  if (depth > kMaxDepth) return fail("objects nested too deep");
  if (!j.is_object()) return fail("an object must be a JSON object, got " + detail::JsonKind(j));
  for (const auto& [key, value] : j.items()) {
    std::string e;
    if (key == "name") {
      if (!value.is_string()) return fail("\"name\" must be a text");
      node.name = value.get<std::string>();
    } else if (key == "template") {
      if (!value.is_string() || !IsSafeAssetName(value.get<std::string>())) {
        return fail("\"template\" must be a relative template path");
      }
      node.nested = value.get<std::string>();
    } else if (key == "active") {
      if (!value.is_boolean()) return fail("\"active\" must be true or false");
      node.active = value.get<bool>();
    } else if (key == "layer" || key == "sortingOrder") {
      if (!value.is_number_integer()) return fail("\"" + key + "\" must be an integer");
      (key == "layer" ? node.layer : node.sorting_order) = value.get<int>();
    } else if (key == "position") {
      Vec3 v;
      if (!ReadVec3(value, v, 0.0f, e)) return fail("position: " + e);
      node.position = v;
    } else if (key == "scale") {
      Vec3 v;
      if (!ReadVec3(value, v, 1.0f, e)) return fail("scale: " + e);
      node.scale = v;
    } else if (key == "rotation") {
      float degrees = 0;
      if (!detail::ToFloat(value, degrees)) return fail("\"rotation\" must be a number of degrees");
      node.rotation = degrees;
    } else if (key == "components" || key == "children") {
      if (!value.is_array()) return fail("\"" + key + "\" must be a list");
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  if (const auto it = j.find("components"); it != j.end()) {
    for (const auto& cj : *it) {
      if (!cj.is_object()) return fail("a component must be a JSON object");
      TemplateComponent component;
      for (const auto& [key, value] : cj.items()) {
        if (key == "type") {
          if (!value.is_string()) return fail("component \"type\" must be a text");
          component.type = value.get<std::string>();
        } else if (key == "enabled") {
          if (!value.is_boolean()) return fail("component \"enabled\" must be true or false");
          component.enabled = value.get<bool>();
        } else if (key == "fields") {
          if (!value.is_object()) return fail("component \"fields\" must be an object");
          component.fields = value;
        } else {
          return fail("unknown component key \"" + key + "\"");
        }
      }
      if (component.type.empty()) return fail("a component has no \"type\"");
      const TypeFields* type = fields_.Find(component.type);
      if (type == nullptr || !engine_.Registry().Contains(component.type)) {
        return fail("unknown component \"" + component.type + "\"");
      }
      if (component.fields.is_null()) component.fields = Json::object();
      // Check every value on a scratch copy of the component; references and bound calls are
      // checked for form here and resolved when the template is copied.
      std::unique_ptr<Component> scratch = engine_.Registry().Create(component.type);
      FieldReadContext ctx{&fields_, nullptr};
      for (const auto& [name, value] : component.fields.items()) {
        const FieldInfo* field = type->FindField(name);
        if (field == nullptr) return fail(component.type + " has no field \"" + name + "\"");
        std::string e;
        if (scratch && !field->read(*scratch, value, ctx, e)) {
          return fail("field " + component.type + "." + name + ": " + e);
        }
      }
      node.components.push_back(std::move(component));
    }
  }
  if (const auto it = j.find("children"); it != j.end()) {
    for (const auto& cj : *it) {
      TemplateNode child;
      const std::string child_name =
          cj.is_object() && cj.contains("name") && cj["name"].is_string() ? cj["name"].get<std::string>() : "?";
      if (!ParseNode(cj, child, file, Join(where, child_name), error, depth + 1)) return false;
      if (child.name.empty() && child.nested.empty()) return fail("a child has no \"name\"");
      node.children.push_back(std::move(child));
    }
  }
  return true;
}

bool Templates::CheckNested(const TemplateNode& node, const std::string& file, std::vector<std::string>& stack,
                            std::string& error) {
  if (!node.nested.empty()) {
    if (std::find(stack.begin(), stack.end(), node.nested) != stack.end()) {
      error = file + ": " + node.name + ": template \"" + node.nested + "\" contains itself";
      return false;
    }
    if (cache_.find(node.nested) == cache_.end()) {
      lastOrigin_ = AssetOrigin::None;
      const auto text = source_ ? source_(node.nested) : std::nullopt;
      const AssetOrigin origin = lastOrigin_;
      if (!text) {
        error = file + ": " + node.name + ": nested template \"" + node.nested + "\" not found";
        return false;
      }
      stack.push_back(node.nested);
      std::shared_ptr<Template> nested = ParseOrBuiltin(node.nested, *text, origin, stack, error);
      if (!nested) return false;
      stack.pop_back();
      cache_.emplace(node.nested, std::move(nested));
    }
  }
  for (const auto& child : node.children) {
    if (!CheckNested(child, file, stack, error)) return false;
  }
  return true;
}

Object* Templates::BuildNode(const TemplateNode& node, Object* parent, const std::string& name, Build& build,
                             std::vector<std::string>& stack, Object* file_root) {
  Object* object = nullptr;
  if (!node.nested.empty()) {
    const auto it = cache_.find(node.nested);
    if (it == cache_.end() || std::find(stack.begin(), stack.end(), node.nested) != stack.end()) {
      build.error = build.file + ": " + name + ": nested template \"" + node.nested + "\" unavailable";
      return nullptr;
    }
    const Template& nested = *it->second;
    stack.push_back(node.nested);
    const std::string saved_file = build.file;
    build.file = nested.File();
    object = BuildNode(nested.Root(), parent, node.name.empty() ? nested.CopyName() : name, build, stack, nullptr);
    build.file = saved_file;
    stack.pop_back();
    if (object == nullptr) return nullptr;
  } else {
    object = engine_.CreateObject(name, parent);
  }
  // Paths in this node's fields start at the root of the file that wrote the node.
  if (file_root == nullptr) file_root = object;

  if (node.layer) object->SetLayer(*node.layer);
  if (node.sorting_order) object->SetSortingOrder(*node.sorting_order);
  if (node.position) object->SetLocalPosition(*node.position);
  if (node.rotation) object->SetLocalRotation(*node.rotation);
  if (node.scale) object->SetLocalScale(*node.scale);

  for (const auto& tc : node.components) {
    std::unique_ptr<Component> component = engine_.Registry().Create(tc.type);
    const TypeFields* type = fields_.Find(tc.type);
    if (!component || type == nullptr) {
      build.error = build.file + ": " + object->Name() + ": unknown component \"" + tc.type + "\"";
      return object;
    }
    std::vector<FieldReadContext::Deferred> deferred;
    FieldReadContext ctx{&fields_, &deferred};
    for (const auto& [field_name, value] : tc.fields.items()) {
      const FieldInfo* field = type->FindField(field_name);
      std::string e;
      if (field == nullptr || !field->read(*component, value, ctx, e)) {
        build.error = build.file + ": " + object->Name() + ": field " + tc.type + "." + field_name + ": " +
                      (field == nullptr ? "unknown field" : e);
        return object;
      }
    }
    for (auto& step : deferred) {
      const std::string where = build.file + ": " + object->Name() + ": " + tc.type;
      build.deferred.emplace_back(file_root, [step = std::move(step), where](Object& r, std::string& e) {
        if (step(r, e)) return true;
        e = where + ": " + e;
        return false;
      });
    }
    Component* added = object->AddComponent(std::move(component));
    if (!tc.enabled && added != nullptr) added->SetEnabled(false);
  }

  for (const auto& child : node.children) {
    Object* made = BuildNode(child, object, child.name, build, stack, file_root);
    if (made == nullptr || !build.error.empty()) return object;
  }
  if (node.active.has_value() && !*node.active) object->SetActive(false);
  return object;
}

Object* Templates::Instantiate(const Template& source, Object* parent) {
  Build build;
  build.file = source.File();
  std::vector<std::string> stack = {source.Path()};
  engine_.BeginActivationBatch();
  Object* root = BuildNode(source.Root(), parent, source.CopyName(), build, stack, nullptr);
  if (root != nullptr && build.error.empty()) {
    for (auto& [base, step] : build.deferred) {
      std::string e;
      if (!step(*base, e)) {
        build.error = e;
        break;
      }
    }
  }
  if (!build.error.empty()) {
    // Nothing of a broken copy may run: it is switched off before its hooks are due.
    if (root != nullptr) root->SetActive(false);
    engine_.EndActivationBatch();
    if (root != nullptr) root->Destroy();
    Fail(build.error);
    return nullptr;
  }
  engine_.EndActivationBatch();
  return root;
}

Object* Templates::Load(std::string_view path, Object* parent) {
  const auto tpl = Get(path);
  if (!tpl) return nullptr;
  if (Object* made = Instantiate(*tpl, parent)) return made;
  if (tpl->builtin_) return nullptr;
  // A template that parsed but cannot be made (an object path or a call it names is not there).
  const std::optional<std::string> builtin = ReadBuiltin(path);
  std::string error;
  std::vector<std::string> stack = {std::string(path)};
  std::shared_ptr<Template> fallback = builtin ? ParseText(path, *builtin, stack, error) : nullptr;
  if (!fallback) return nullptr;
  fallback->builtin_ = true;
  Log::Error("[Templates] {} as found first cannot be made: the built-in one is used instead", tpl->File());
  cache_.insert_or_assign(std::string(path), fallback);
  return Instantiate(*fallback, parent);
}

}  // namespace engine
