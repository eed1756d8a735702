// bunker-pack: the maintainer's tool for stored files. Packs table CSV into the stored form the
// game reads, unpacks any stored file, prints disguised names, shows how the game's reader
// splits a table, and checks every table of a folder against its record.
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "tools/bunker_pack/pack_commands.h"
#include "user/util/utile_class_files.h"

namespace {
// Binary mode keeps the bytes as they are, which matters for line endings and stored files. `out`
// is left untouched when the file cannot be opened.
bool ReadAll(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *out = buffer.str();
  return true;
}

// Does not create folders, so the parent of `path` must exist.
bool WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Flushing before the result is taken brings a late write error, such as a full disk, into the
  // return value; left to the destructor it would go unnoticed.
  return static_cast<bool>(out.flush());
}
}  // namespace

// Below the parsing step, 0 means success, 1 means the command failed or found problems, and 2
// means the settings file could not be loaded.
int main(int argc, char** argv) {
  CLI::App app{"bunker-pack: table packer and stored-file tool"};
  // Exactly one subcommand is required, so at most one of the command blocks below applies.
  app.require_subcommand(1);
  app.fallthrough();  // --settings may follow the subcommand too
  std::string settingsPath;
  app.add_option("--settings", settingsPath, "Build settings file (default: the settings this tool was built with)");

  // Several subcommands bind these same variables; that works because a single run parses one
  // subcommand.
  std::string in, out, text;
  // Shared by pack and unpack. A file has to be unpacked with the same key slot and compression
  // choice it was packed with, since nothing here reads those choices from the file.
  bunker_pack::StoredOptions stored;
  int nameMode = Utile_Class_Files::FILENAME_DEFAULT_MODE;

  auto* pack = app.add_subcommand("pack", "CSV (or any text) to its stored form");
  pack->add_option("IN", in)->required();
  pack->add_option("OUT", out)->required();
  pack->add_option("--key-slot", stored.keySlot, "AES key slot (1 data files, 0 requests)");
  pack->add_flag("--compressed", stored.compressed, "Deflate the payload before enciphering");

  auto* unpack = app.add_subcommand("unpack", "Any stored file (table, patch list, the player's save) to its payload");
  unpack->add_option("IN", in)->required();
  unpack->add_option("OUT", out)->required();
  unpack->add_option("--key-slot", stored.keySlot, "AES key slot (1 data files, 0 requests)");
  unpack->add_flag("--compressed", stored.compressed,
                   "The payload is deflate-compressed (as packed with pack --compressed; the game's files are not)");

  auto* name = app.add_subcommand("name", "The disguised file name of a name");
  name->add_option("TEXT", text)->required();
  name->add_option("--mode", nameMode, "0 Base64 (default), 1 hexadecimal");

  auto* fields = app.add_subcommand("fields", "Lines and fields as the game's reader splits them, as JSON");
  fields->add_option("IN", in)->required();

  std::string templatesDir;
  auto* check = app.add_subcommand(
      "check", "Reads every table of a folder with its record and follows every reference between the tables");
  check->add_option("DIR", in)->required();
  check->add_option("--templates", templatesDir,
                    "Object templates the tables name (default: DIR/../templates when it exists)");

  auto* packDir = app.add_subcommand("pack-dir", "Checks, then packs every CSV of a folder into OUT/Datas");
  packDir->add_option("IN", in)->required();
  packDir->add_option("OUT", out)->required();

  // This macro returns from main on a parse error or a help request, so the code below sees
  // complete arguments.
  CLI11_PARSE(app, argc, argv);

  BuildSettings settings = BuildSettings::Builtin();
  // Loaded before any command runs, so a bad settings file stops even `name`, which makes no use
  // of the settings. The loaded object replaces the built-in one as a whole.
  if (!settingsPath.empty()) {
    std::string error;
    auto loaded = BuildSettings::FromFile(settingsPath, &error);
    if (!loaded) {
      std::cerr << "bunker-pack: " << settingsPath << ": " << error << "\n";
      return 2;
    }
    settings = *loaded;
  }

  // A subcommand converts to true when it was given on the command line.
  if (*pack || *unpack) {
    std::string input, output, error;
    if (!ReadAll(in, &input)) {
      std::cerr << "bunker-pack: cannot read " << in << "\n";
      return 1;
    }
    // The result is built in memory and written only on success, so a failed conversion leaves an
    // existing OUT as it was.
    bool ok = *pack ? bunker_pack::PackText(settings, input, stored, &output, &error)
                    : bunker_pack::UnpackText(settings, input, stored, &output, &error);
    if (!ok) {
      std::cerr << "bunker-pack: " << in << ": " << error << "\n";
      return 1;
    }
    if (!WriteAll(out, output)) {
      std::cerr << "bunker-pack: cannot write " << out << "\n";
      return 1;
    }
    return 0;
  }
  if (*name) {
    std::cout << Utile_Class_Files::Get_FileName_Encode(text, nameMode) << "\n";
    return 0;
  }
  if (*fields) {
    std::string input;
    if (!ReadAll(in, &input)) {
      std::cerr << "bunker-pack: cannot read " << in << "\n";
      return 1;
    }
    std::cout << bunker_pack::FieldsJson(settings, input) << "\n";
    return 0;
  }
  if (*check) {
    int problems = bunker_pack::CheckFolder(settings, in, std::cerr);
    // Runs even when the line check found problems, so one run reports both kinds; the two counts
    // are added for the summary.
    problems += bunker_pack::CheckFolderReferences(settings, in, templatesDir, std::cerr);
    if (problems > 0) {
      std::cerr << "bunker-pack: " << problems << " problem(s) in " << in << "\n";
      return 1;
    }
    return 0;
  }
  if (*packDir) {
    // Only the line check guards packing. Dangling references between tables do not stop it;
    // `check` is the command that reports those.
    int problems = bunker_pack::CheckFolder(settings, in, std::cerr);
    if (problems > 0) {
      std::cerr << "bunker-pack: " << problems << " problem(s) in " << in << "; nothing packed\n";
      return 1;
    }
    // PackFolder writes its own message on failure, so only the exit code is set here.
    return bunker_pack::PackFolder(settings, in, out, std::cerr) ? 0 : 1;
  }
  return 0;
}
