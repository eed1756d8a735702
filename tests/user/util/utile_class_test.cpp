#include "user/util/utile_class.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/data/settings.h"
#include "engine/services/device_stand_in.h"

// The areas meet in one object: statics through the class name, state through the instance.
TEST(UtileClass, AreasMeetInOneObject) {
  const auto dir = std::filesystem::temp_directory_path() / ("utile_class_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    engine::Settings settings(dir / "settings.json");
    engine::services::DeviceStandIn device;
    Utile_Class utile({.dataFolder = (dir / "data").string()}, settings, device);

    EXPECT_EQ(Utile_Class::Get_FileName_Encode("UserData", Utile_Class::FILENAME_BASE64), "YXRhRHJlc1U");
    EXPECT_EQ(utile.GetPath(), (dir / "data").string() + "/");
    const Color red = Utile_Class::GetColor("ff0000");
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    // The instance draw uses the object's own generator and stays in range.
    const int drawn = utile.Get_Random(3, 5);
    EXPECT_GE(drawn, 3);
    EXPECT_LT(drawn, 5);
  }
  std::filesystem::remove_all(dir);
}
