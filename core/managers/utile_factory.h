#pragma once
// Builds the utility object apart from the table code: the utility headers and the table enums
// both name the market kinds, so no file includes both.
#include <memory>
#include <string>

class Utile_Class;
class Utile_Class_Files;
struct BuildSettings;
namespace engine {
class Assets;
class Settings;
namespace services {
class IDevice;
}
}  // namespace engine

namespace detail {
/// Frees a utility object (its type is complete only in the factory).
struct UtileDeleter {
  void operator()(Utile_Class* utile) const;
};
/// Owner of the utility object.
using UtilePtr = std::unique_ptr<Utile_Class, UtileDeleter>;
/// A utility object on the data folder, build settings, stored settings and device; the
/// references must outlive it.
UtilePtr MakeUtile(const std::string& dataFolder, const BuildSettings& build, engine::Assets* assets,
                   engine::Settings& settings, const engine::services::IDevice& device);
/// The file part of the utility object (table sources read through it).
Utile_Class_Files& FilesOf(Utile_Class& utile);
}  // namespace detail
