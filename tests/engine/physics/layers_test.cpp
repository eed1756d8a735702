/*
 * Checks the table of 32 layer slots: lookup between index and name, bit masks built from names,
 * and renaming that keeps names unique.
 */
#include "engine/physics/layers.h"

#include <gtest/gtest.h>

namespace engine::physics {
namespace {

TEST(LayerTable, KnowsTheBuiltInNames) {
  const LayerTable layers;
  EXPECT_EQ(layers.IndexOf("Default"), 0);
  EXPECT_EQ(layers.IndexOf("UI"), 5);
  EXPECT_EQ(layers.IndexOf("Object"), 8);
  EXPECT_EQ(layers.Name(8), "Object");
  EXPECT_EQ(layers.IndexOf("object"), -1) << "layer names match exactly";
  EXPECT_EQ(layers.IndexOf(""), -1);
  // An unnamed slot and an index outside 0 to 31 both give an empty name.
  EXPECT_EQ(layers.Name(3), "");
  EXPECT_EQ(layers.Name(-1), "");
  EXPECT_EQ(layers.Name(32), "");
}

TEST(LayerTable, BuildsMasksFromNamesAndIgnoresUnknownOnes) {
  LayerTable layers;
  EXPECT_EQ(layers.Mask({"Object"}), 1u << 8);
  // Bits 0 and 5 make 33; the unknown name adds no bit.
  EXPECT_EQ(layers.Mask({"Default", "UI", "NoSuchLayer"}), (1u << 0) | (1u << 5));
  EXPECT_EQ(layers.Mask({}), 0u);
  EXPECT_EQ(LayerTable::MaskOf(31), 1u << 31);
  EXPECT_EQ(LayerTable::MaskOf(32), 0u);
  EXPECT_EQ(LayerTable::MaskOf(-1), 0u);
}

TEST(LayerTable, RenamesButNeverGivesTwoLayersOneName) {
  LayerTable layers;
  EXPECT_TRUE(layers.SetName(9, "Enemy"));
  EXPECT_EQ(layers.IndexOf("Enemy"), 9);
  EXPECT_FALSE(layers.SetName(10, "Enemy"));
  EXPECT_TRUE(layers.SetName(9, "Enemy")) << "renaming a layer to its own name is fine";
  EXPECT_FALSE(layers.SetName(32, "Far"));
  // An empty name clears the slot, so the old name is no longer found.
  EXPECT_TRUE(layers.SetName(9, ""));
  EXPECT_EQ(layers.IndexOf("Enemy"), -1);
}

}  // namespace
}  // namespace engine::physics
