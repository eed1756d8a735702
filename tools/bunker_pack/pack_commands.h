#pragma once
// The commands of the table packer, callable from the command line and from tests.
#include <iosfwd>
#include <string>

#include "user/util/build_settings.h"

namespace bunker_pack {

/// Options shared by the commands that read or write stored files.
struct StoredOptions {
  /// Key slot of the AES key text: 1 for data files (the default), 0 for request bodies.
  int keySlot = 1;
  /// Whether the payload is deflate-compressed inside the cipher. The game compresses none of its
  /// stored files: tables, the patch list and the player's save are the enciphered text as it
  /// stands, read with the defaults (slot 1, not compressed).
  bool compressed = false;
};

/// Stored form (Base64 of the AES-enciphered text) of a table text; "" with `error` on failure.
bool PackText(const BuildSettings& settings, const std::string& text, const StoredOptions& options, std::string* out,
              std::string* error);
/// The payload of a stored file (a table, the patch list, the player's save as the game writes it).
bool UnpackText(const BuildSettings& settings, const std::string& stored, const StoredOptions& options, std::string* out,
                std::string* error);
/// A table text (plain CSV, or a stored table) as JSON: {"lines": [[field, ...], ...]}.
std::string FieldsJson(const BuildSettings& settings, const std::string& input);
/// Checks every table of a folder ("<Name>.csv" or "<Name>.bytes"); writes the failing lines
/// to `report` and returns the number of problems (unknown files count as problems).
int CheckFolder(const BuildSettings& settings, const std::string& folder, std::ostream& report);
/// Checks the references between the tables of a folder (see reference_check.h): writes one
/// line per dangling reference ("<table>.csv:<line>: <what is missing>") and returns their
/// count. `templatesDir` empty: the templates beside the folder ("<folder>/../templates") when
/// it exists, else the templates are not checked.
int CheckFolderReferences(const BuildSettings& settings, const std::string& folder, const std::string& templatesDir,
                          std::ostream& report);
/// Packs every "<Name>.csv" of `in` into `out`/Datas under the name the game looks up (the
/// disguised name) and under its plain name; returns false on the first failure.
bool PackFolder(const BuildSettings& settings, const std::string& in, const std::string& out, std::ostream& report);

}  // namespace bunker_pack
