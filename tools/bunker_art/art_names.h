#pragma once
// The picture names the game's data asks for: sprite names in the object and screen templates,
// picture cells of the tables, the names the code makes from table rows (enemy icons, hero
// illustrations, bunker and cannon skins, lobby backgrounds), and the skeleton parts.
#include <filesystem>
#include <set>
#include <string>

namespace bunker_art {

/// Whether a text is a picture name of the game's folders ("UI/Icon/Gold", "Eff/Explosion", "Shadow").
bool IsPictureName(const std::string& text);

/// Every picture name found under the content folder (templates/ and tables/); unreadable files
/// are logged and skipped.
std::set<std::string> CollectPictureNames(const std::filesystem::path& content);

}  // namespace bunker_art
