#pragma once
// Utile_Class: the game's utility object. Its members are grouped by area in the structs it
// derives from (files and ciphers, text, time, device identity, math, values, engine helpers);
// callers write Utile_Class::X for the static members and go through the one instance the
// manager locator owns for the members that keep state (data folder, server clock, language).
#include <string>

#include "user/util/color.h"
#include "user/util/utile_class_assets.h"
#include "user/util/utile_class_device.h"
#include "user/util/utile_class_display.h"
#include "user/util/utile_class_em.h"
#include "user/util/utile_class_engine.h"
#include "user/util/utile_class_files.h"
#include "user/util/utile_class_loaders.h"
#include "user/util/utile_class_generic.h"
#include "user/util/utile_class_math.h"
#include "user/util/utile_class_text.h"
#include "user/util/utile_class_time.h"
#include "user/util/utile_class_values.h"

namespace engine {
class Assets;
class Settings;
namespace services {
class IDevice;
}  // namespace services
}  // namespace engine

/// Where the utility object keeps its state and what it reads; every reference must outlive it.
struct Utile_ClassContext {
  std::string dataFolder;                                    ///< the persistent data folder
  const BuildSettings& build = BuildSettings::Builtin();     ///< key texts and cipher constants
  engine::Assets* assets = nullptr;                          ///< packs and built-in resources (may be null)
  DeviceClock clock = DeviceClock::System();                 ///< the device clock the server clock runs on
};

class Utile_Class : public Utile_Class_Files,
                    public Utile_Class_Color,
                    public Utile_Class_Text,
                    public Utile_Class_Values,
                    public Utile_Class_Time,
                    public Utile_Class_Device,
                    public Utile_Class_Math,
                    public Utile_Class_Generic,
                    public Utile_Class_Engine,
                    public Utile_Class_Assets,
                    public Utile_Class_Display,
                    public Utile_Class_Loaders {
public:
  /// Builds the utility object on the stored settings and the device it runs on.
  Utile_Class(const Utile_ClassContext& context, engine::Settings& settings,
              const engine::services::IDevice& device);

  // Names that two areas define: the instance draw on the object's own generator and the
  // generic draw on a passed-in one; the pack bytes and the typed asset getter.
  using Utile_Class_Math::Get_Random;
  using Utile_Class_Generic::Get_Random;
  using Utile_Class_Files::GetAsset;
  using Utile_Class_Assets::GetAsset;
  using Utile_Class_Files::AssetPos;
};
