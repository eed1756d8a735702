/*
 * Prepares folders for a run, either one named by the user, which is kept, or a temporary one that
 * its owner object removes. Both report failure as a sentence and success as an empty string. The
 * destructor deletes only the path that Make stored.
 */
#include "app/data_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string Quoted(const std::string& path) { return "'" + path + "'"; }
}  // namespace

std::string PrepareDataFolder(const std::string& path, bool mustBeEmpty) {
  if (path.empty()) return "--data needs a folder";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec == std::errc::not_a_directory) return "--data " + Quoted(path) + " cannot be made: a part of its path is a file";
  // A missing path is no error here: it falls through to the branch that creates it.
  if (ec && ec != std::errc::no_such_file_or_directory)
    return "--data " + Quoted(path) + " cannot be looked at: " + ec.message();
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return "--data " + Quoted(path) + " is a file, not a folder";
    if (mustBeEmpty) {
      fs::directory_iterator entries(path, ec);
      if (ec) return "--data " + Quoted(path) + " cannot be read: " + ec.message();
      // A default-constructed iterator is the end, so a difference means at least one entry.
      if (entries != fs::directory_iterator())
        return "--data " + Quoted(path) + " already holds files: name a new or empty folder (nothing was changed)";
    }
  } else {
    fs::create_directories(path, ec);
    if (ec) return "--data " + Quoted(path) + " cannot be made: " + ec.message();
  }
  // Whether files can be made there (permission bits, a read-only disk, or neither as root):
  // a file of our own, removed at once.
  std::string probe = (fs::path(path) / ".bunker-write-check-XXXXXX").string();
  // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated copy;
  // unlink then uses that same buffer.
  std::vector<char> name(probe.begin(), probe.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return "--data " + Quoted(path) + " cannot be written: " + std::strerror(errno);
  ::close(fd);
  ::unlink(name.data());
  return {};
}

// An empty path means Make was not called or failed, so there is nothing to remove. The error_code
// overload reports a failed removal without throwing a filesystem error out of the destructor.
ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);  // made by Make, for this run alone
}

std::string ScratchFolder::Make(const std::string& prefix) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return "no temporary folder: " + ec.message();
  std::string pattern = (temp / (prefix + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) return "cannot make a folder in " + temp.string() + ": " + std::strerror(errno);
  // Stored only after mkdtemp succeeds, so a failed call never gives the destructor a folder to
  // delete.
  path_ = name.data();
  return {};
}
