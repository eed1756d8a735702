/*
 * Builds and deletes the utility object where its full class is included, so holders of the
 * pointer can manage with a forward declaration.
 */
#include "core/managers/utile_factory.h"

#include "user/util/utile_class.h"

namespace detail {
void UtileDeleter::operator()(Utile_Class* utile) const { delete utile; }

UtilePtr MakeUtile(const std::string& dataFolder, const BuildSettings& build, engine::Assets* assets,
                   engine::Settings& settings, const engine::services::IDevice& device) {
  const Utile_ClassContext context{dataFolder, build, assets, DeviceClock::System()};
  return UtilePtr(new Utile_Class(context, settings, device));
}

// Converting to the base class compiles only where the inheritance is visible.
Utile_Class_Files& FilesOf(Utile_Class& utile) { return utile; }
}  // namespace detail
