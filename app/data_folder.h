#pragma once
// The data folder a command is given with --data: made when missing, checked before anything is
// written to it, and never emptied. `bunker battle` plays in a fresh folder of its own unless it
// is given one, which must then be new or empty.
#include <string>

/// Makes `path` when missing and checks that it is a folder this process can write to, by making
/// and removing a file of its own there. With `mustBeEmpty` a folder holding anything is refused
/// as it stands. "" when the folder can be used, else one line saying why, naming the path.
std::string PrepareDataFolder(const std::string& path, bool mustBeEmpty);

/// A fresh folder made for one run under the system's temporary folder, removed with everything
/// in it when this goes out of scope. Nothing else is ever removed.
class ScratchFolder {
public:
  ScratchFolder() = default;
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  /// Makes "<temp>/<prefix>XXXXXX"; "" on success, else why it could not be made.
  std::string Make(const std::string& prefix);
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};
