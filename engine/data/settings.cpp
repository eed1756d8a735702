#include "engine/data/settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace

namespace {
SettingsOptions PlainOptions(std::filesystem::path file) {
  SettingsOptions options;
  options.file = std::move(file);
  return options;
}
}  // namespace

Settings::Settings(std::filesystem::path file) : Settings(PlainOptions(std::move(file))) {}

Settings::Settings(SettingsOptions options) : options_(std::move(options)) { Reload(); }

Settings::~Settings() {
  if (dirty_ && !Flush()) Log::Error("[Settings] unsaved changes lost at shutdown: {}", options_.file.string());
}

const Settings::Value* Settings::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::int32_t Settings::GetInt(std::string_view key, std::int32_t fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(fallback);
}

void Settings::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

void Settings::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

void Settings::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  dirty_ = true;
}

bool Settings::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Settings::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Settings::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::string Settings::Serialize() const {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json floats = nlohmann::json::object();
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      ints[key] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      // JSON has no NaN or infinity; they are kept as text markers.
      if (std::isfinite(*f)) floats[key] = *f;
      else floats[key] = std::isnan(*f) ? "nan" : (*f > 0 ? "inf" : "-inf");
    } else {
      texts[key] = std::get<std::string>(value);
    }
  }
  nlohmann::json doc = {{"version", kFormatVersion}, {"ints", ints}, {"floats", floats}, {"strings", texts}};
  // Invalid UTF-8 in a text must not make the save throw.
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Settings::Parse(std::string_view text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  std::map<std::string, Value, std::less<>> loaded;
  const auto section = [&doc](const char* name) -> const nlohmann::json* {
    const auto it = doc.find(name);
    if (it == doc.end()) return nullptr;
    return it->is_object() ? &*it : nullptr;
  };
  const nlohmann::json* ints = section("ints");
  const nlohmann::json* floats = section("floats");
  const nlohmann::json* texts = section("strings");
  if (!ints || !floats || !texts) return false;
  for (const auto& [key, v] : ints->items()) {
    if (!v.is_number_integer()) return false;
    const auto wide = v.get<std::int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return false;
    loaded.insert_or_assign(key, Value(static_cast<std::int32_t>(wide)));
  }
  for (const auto& [key, v] : floats->items()) {
    if (v.is_number()) {
      const double d = v.get<double>();
      if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
      loaded.insert_or_assign(key, Value(static_cast<float>(d)));
    } else if (v.is_string()) {
      const auto s = v.get<std::string>();
      if (s == "nan") loaded.insert_or_assign(key, Value(std::nanf("")));
      else if (s == "inf") loaded.insert_or_assign(key, Value(INFINITY));
      else if (s == "-inf") loaded.insert_or_assign(key, Value(-INFINITY));
      else return false;
    } else {
      return false;
    }
  }
  for (const auto& [key, v] : texts->items()) {
    if (!v.is_string()) return false;
    loaded.insert_or_assign(key, Value(v.get<std::string>()));
  }
  values_ = std::move(loaded);
  return true;
}

bool Settings::Reload() {
  values_.clear();
  dirty_ = false;
  damaged_ = false;
  // A save that died before its rename leaves name.tmp behind; the real file is still whole.
  std::error_code ec;
  const auto tmp = AtomicFile::TempPath(options_.file);
  if (std::filesystem::exists(tmp, ec)) std::filesystem::remove(tmp, ec);

  if (!std::filesystem::exists(options_.file, ec)) return true;
  std::optional<std::string> content = ReadWholeFile(options_.file);
  if (content && options_.sealer) content = options_.sealer->Open(*content);
  if (content && Parse(*content)) return true;

  // Keep the damaged file for inspection, then go on with defaults; the next Flush writes a
  // good file.
  values_.clear();
  damaged_ = true;
  auto keep = options_.file;
  keep += ".damaged";
  std::filesystem::rename(options_.file, keep, ec);
  Log::Error("[Settings] damaged settings file {} replaced by defaults{}", options_.file.string(),
             ec ? "" : " (kept as " + keep.filename().string() + ")");
  return false;
}

bool Settings::Flush() {
  if (!dirty_) return true;
  std::error_code ec;
  const auto dir = options_.file.parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string content = Serialize();
  if (options_.sealer) content = options_.sealer->Seal(content);
  const SaveResult result = AtomicFile::Write(options_.file, content, options_.file_mode, options_.save_hook);
  if (!result.ok) {
    Log::Error("[Settings] saving {} failed at {}: {}", options_.file.string(), SaveStepName(result.failed_step),
               result.error);
    return false;
  }
  dirty_ = false;
  return true;
}

SettingsOptions SecureStore::ProtectedOptions(std::filesystem::path file, std::shared_ptr<FileSealer> sealer) {
  SettingsOptions options;
  options.file = std::move(file);
  options.file_mode = 0600;
  options.sealer = std::move(sealer);
  return options;
}

SecureStore::SecureStore(std::filesystem::path file, std::shared_ptr<FileSealer> sealer)
    : Settings(ProtectedOptions(std::move(file), std::move(sealer))) {}

}  // namespace engine
