#include "engine/data/settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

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

std::filesystem::path Settings::SecondCopyPath(const std::filesystem::path& file) {
  std::filesystem::path prev = file;
  prev += ".prev";
  return prev;
}

Settings::CopyState Settings::ReadCopy(const std::filesystem::path& file, std::string& why) {
  ReadResult read = ReadWholeFile(file, kMaxSettingsFileBytes);
  if (read.missing) return CopyState::Missing;
  if (!read.bytes) {
    why = read.error;
    return CopyState::Damaged;
  }
  std::optional<std::string> plain = *read.bytes;
  if (options_.sealer) plain = options_.sealer->Open(*read.bytes);
  if (!plain) {
    why = read.bytes->empty() ? "empty" : "cannot be opened (damaged, or sealed with another key)";
    return CopyState::Damaged;
  }
  if (!Parse(*plain)) {
    why = plain->empty() ? "empty" : "not a settings file (cut short or damaged)";
    return CopyState::Damaged;
  }
  return CopyState::Read;
}

bool Settings::Reload() {
  values_.clear();
  dirty_ = false;
  damaged_ = false;
  usedPrevious_ = false;
  damageNote_.clear();
  prevOnDisk_.reset();
  const std::filesystem::path prev = SecondCopyPath(options_.file);
  // A save that died before its rename leaves name.tmp behind; the real file is still whole.
  std::error_code ec;
  for (const auto& tmp : {AtomicFile::TempPath(options_.file), AtomicFile::TempPath(prev)})
    if (std::filesystem::exists(tmp, ec)) std::filesystem::remove(tmp, ec);

  std::string why;
  const CopyState current = ReadCopy(options_.file, why);
  if (current == CopyState::Read) return true;
  const std::string currentWhy = current == CopyState::Missing ? "missing" : why;
  why.clear();
  const CopyState previous = options_.keep_second_copy ? ReadCopy(prev, why) : CopyState::Missing;
  if (previous == CopyState::Read) {
    // The damaged file stays as it is until the next save replaces it.
    usedPrevious_ = true;
    damageNote_ = options_.file.filename().string() + " " + currentWhy;
    if (current == CopyState::Damaged) {
      Log::Error("[Settings] {} is damaged ({}): its second copy {} is used", options_.file.string(), currentWhy,
                 prev.filename().string());
    } else {
      Log::Warn("[Settings] {} is missing: its second copy {} is used", options_.file.string(),
                prev.filename().string());
    }
    return true;
  }
  values_.clear();
  if (current == CopyState::Missing && previous == CopyState::Missing) return true;  // a first start
  damaged_ = true;
  damageNote_ = options_.file.filename().string() + " " + currentWhy + ", " + prev.filename().string() + " " +
                (previous == CopyState::Missing ? "missing" : why);
  Log::Error("[Settings] no stored copy of {} can be read ({}): every value stored in it is lost and defaults "
             "are used; the files are left as they are",
             options_.file.string(), damageNote_);
  return false;
}

bool Settings::Flush() {
  if (!dirty_) return true;
  std::error_code ec;
  const auto dir = options_.file.parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string content = Serialize();
  if (options_.sealer) content = options_.sealer->Seal(content);
  if (content.size() > kMaxSettingsFileBytes) {
    // A file the next start would refuse to read is not written at all.
    Log::Error("[Settings] saving {} refused: {} bytes, over the cap of {} that a start reads",
               options_.file.string(), content.size(), kMaxSettingsFileBytes);
    return false;
  }
  if (options_.keep_second_copy && prevOnDisk_ != content) {
    // The second copy is written first and whole, so that whichever of the two a later damage
    // hits, the other holds the values.
    const auto prev = SecondCopyPath(options_.file);
    const SaveResult kept = AtomicFile::Write(prev, content, options_.file_mode, options_.save_hook);
    if (kept.killed) return false;
    if (kept.ok) {
      prevOnDisk_ = content;
    } else {
      prevOnDisk_.reset();
      Log::Error("[Settings] saving the second copy {} failed at {}: {}", prev.string(), SaveStepName(kept.failed_step),
                 kept.error);
    }
  }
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
