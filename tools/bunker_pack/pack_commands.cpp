/*
 * Converts tables between plain text and their stored form, and checks or packs whole folders of
 * them. PackText enciphers a text and UnpackText reverses it; the functions that accept stored
 * tables go through UnpackText with default options. CheckFolder looks at each table by itself,
 * while CheckFolderReferences gathers the texts of a folder and passes them on to the reference
 * checker. The two checks carry on after a bad file so one run lists as much as possible, whereas
 * PackFolder stops at its first failure.
 */
#include "tools/bunker_pack/pack_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tables/table_registry.h"
#include "tools/bunker_pack/reference_check.h"
#include "engine/crypto/base64.h"
#include "user/util/csv_result.h"
#include "user/util/utile_class_files.h"

namespace fs = std::filesystem;

namespace bunker_pack {
namespace {
bool ReadFile(const fs::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *out = buffer.str();
  return true;
}

// Writes beside the target under an added ".tmp" and then renames, so a failed write leaves the
// previous file in place and a reader does not meet half a file.
bool WriteFile(const fs::path& path, const std::string& data) {
  std::error_code ec;
  // The error code is not looked at here: if the folder could not be made, opening the temporary
  // file fails and reports it.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  {
    // The inner scope closes the stream before the rename, as Windows does not rename a file that
    // is open this way.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out.flush()) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}
}  // namespace

bool PackText(const BuildSettings& settings, const std::string& text, const StoredOptions& options, std::string* out,
              std::string* error) {
  // `error` may be null here and in UnpackText, so it is tested before it is written to.
  if (options.keySlot < 0 || options.keySlot > 1) {
    if (error) *error = "key slot must be 0 or 1";
    return false;
  }
  Utile_Class_Files files({}, settings);
  if (!options.compressed) {
    *out = files.EncryptByte(text, options.keySlot);
    return true;
  }
  // Compression has to come before enciphering: UnpackText inflates after deciphering, and
  // enciphered bytes hardly shrink.
  auto packed = Utile_Class_Files::Compress(Utile_Class_Files::GetBytes(text));
  // The string serves as a byte container. Building it from iterators keeps the full length even
  // when the compressed data holds zero bytes.
  std::string raw(packed.begin(), packed.end());
  *out = files.EncryptByte(raw, options.keySlot);
  return true;
}

bool UnpackText(const BuildSettings& settings, const std::string& stored, const StoredOptions& options, std::string* out,
                std::string* error) {
  Utile_Class_Files files({}, settings);
  // Drops line ends and spaces after the Base64 text, such as an editor adds on saving, before
  // decoding. Whitespace elsewhere is left to the decoder.
  std::string trimmed = stored;
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ')) trimmed.pop_back();
  auto cipher = engine::crypto::Base64::Decode(trimmed, error);
  if (!cipher) return false;
  auto plain = files.DecryptByte(*cipher, options.keySlot, error);
  if (!plain) return false;
  if (options.compressed) {
    std::string why;
    // RFC1951 is bare deflate data without a zlib or gzip header.
    auto inflated = Utile_Class_Files::Decompress(*plain, Utile_Class_Files::CompressType::RFC1951,
                                                  Utile_Class_Files::COMPRESS_MODE_DEFLATE, &why);
    if (!inflated) {
      if (error)
        *error = "the payload does not inflate (" + why +
                 "); the game's tables and saves are not compressed: unpack them without --compressed";
      return false;
    }
    plain = std::move(inflated);
  }
  // `out` is assigned only once every step has succeeded, so callers keep their old value on
  // failure.
  out->assign(plain->begin(), plain->end());
  return true;
}

std::string FieldsJson(const BuildSettings& settings, const std::string& input) {
  std::string text = input;
  std::string unpacked;
  // Accepts either form by trying to unpack first. Failure simply means the input is taken as
  // plain CSV, which is why no error text is requested.
  if (UnpackText(settings, input, {}, &unpacked, nullptr)) text = unpacked;
  CSV_Result csv(text);
  nlohmann::json lines = nlohmann::json::array();
  for (; csv.IS_Nextdata(); csv.next()) {
    nlohmann::json fields = nlohmann::json::array();
    for (int i = 0; i < csv.Get_ColumnSize(); ++i) fields.push_back(csv.Get_String(i));
    lines.push_back(std::move(fields));
  }
  return nlohmann::json{{"lines", lines}}.dump(1);
}

int CheckFolder(const BuildSettings& settings, const std::string& folder, std::ostream& report) {
  int problems = 0;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && (entry.path().extension() == ".csv" || entry.path().extension() == ".bytes"))
      files.push_back(entry.path());
  // A folder that cannot be opened gives an empty loop above, so this test is what tells it apart
  // from a folder without tables.
  if (ec) {
    report << folder << ": cannot be read (" << ec.message() << ")\n";
    return 1;
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::string name = path.stem().string();
    // The file name without its extension selects the table, so "ItemInfo.csv" and
    // "ItemInfo.bytes" are both checked as ItemInfo.
    std::unique_ptr<ToolFile> table = CreateTableForFile(name);
    if (!table) {
      report << path.filename().string() << ": no table of the game is named " << name << "\n";
      ++problems;
      continue;
    }
    std::string text;
    if (!ReadFile(path, &text)) {
      report << path.filename().string() << ": cannot be read\n";
      ++problems;
      continue;
    }
    if (path.extension() == ".bytes") {
      std::string error, plain;
      // The empty braces are the default StoredOptions: key slot 1, not compressed.
      if (!UnpackText(settings, text, {}, &plain, &error)) {
        report << path.filename().string() << ": cannot be deciphered (" << error << ")\n";
        ++problems;
        continue;
      }
      text = std::move(plain);
    }
    // One file can add several problems, as each entry returned is counted and printed with its
    // line.
    for (const TableLineProblem& p : CheckTableText(*table, text)) {
      report << path.filename().string() << ":" << p.Line << ": " << p.Message << "\n";
      ++problems;
    }
  }
  return problems;
}

int CheckFolderReferences(const BuildSettings& settings, const std::string& folder, const std::string& templatesDir,
                          std::ostream& report) {
  std::map<std::string, std::string> tables;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".csv" && path.extension() != ".bytes")) continue;
    if (!CreateTableForFile(path.stem().string())) continue;  // the line check names it
    std::string text, plain, error;
    // Files that cannot be read or deciphered are passed over without a message, because
    // CheckFolder already counts them.
    if (!ReadFile(path, &text)) continue;
    if (path.extension() == ".bytes") {
      if (!UnpackText(settings, text, {}, &plain, &error)) continue;
      text = std::move(plain);
    }
    tables[path.stem().string()] = std::move(text);
  }
  if (ec) {
    report << folder << ": cannot be read (" << ec.message() << ")\n";
    return 1;
  }
  // Stays empty when no folder is given and none lies beside the tables, which switches the
  // template checks off. A folder named by the caller is taken as it is, without testing that it
  // exists.
  std::optional<std::string> templates;
  if (!templatesDir.empty()) {
    templates = templatesDir;
  } else {
    // For "content/tables" this is "content/tables/../templates", normalised to
    // "content/templates" so that messages stay readable.
    fs::path beside = fs::path(folder) / ".." / "templates";
    if (fs::is_directory(beside, ec)) templates = beside.lexically_normal().string();
  }
  return ReportReferences(CheckReferences(tables, templates), report);
}

// Files written before a failure remain in the output folder. Nothing is validated here, so the
// caller runs CheckFolder first.
bool PackFolder(const BuildSettings& settings, const std::string& in, const std::string& out, std::ostream& report) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(in, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".csv") continue;
    std::string name = entry.path().stem().string();
    std::string text, stored, error;
    if (!ReadFile(entry.path(), &text) || !PackText(settings, text, {}, &stored, &error)) {
      report << entry.path().string() << ": cannot be packed " << error << "\n";
      return false;
    }
    fs::path datas = fs::path(out) / "Datas";
    std::string disguised = Utile_Class_Files::Get_FileName_Encode(name, Utile_Class_Files::FILENAME_DEFAULT_MODE);
    // The same stored bytes are written under both names; if the first write fails, the second is
    // not tried.
    if (!WriteFile(datas / (disguised + ".bytes"), stored) || !WriteFile(datas / (name + ".bytes"), stored)) {
      report << datas.string() << ": cannot write " << name << "\n";
      return false;
    }
  }
  if (ec) {
    report << in << ": cannot be read (" << ec.message() << ")\n";
    return false;
  }
  return true;
}

}  // namespace bunker_pack
