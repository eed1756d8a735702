/*
 * Feeds skeleton JSON, shipped and inline, to SkeletonData and checks what comes out, from timings
 * and error texts to the poses of a Skeleton built on it. LoadFile and Parse give a result that is
 * tested with Ok() before its data is used, and that data is then handed to a Skeleton. The pose
 * tests write local values on the bones or apply an animation. World values are read only after
 * UpdateWorldTransform has run. Two tests rebuild the expected transforms independently and
 * compare them bit by bit, so even a change in rounding shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"

using engine::anim::Skeleton;
using engine::anim::SkeletonData;

namespace {

// The build has to define BUNKER_SOURCE_DIR as a string, since the shipped skeletons are read from
// the content folder below it.
std::string SkeletonPath(const char* file) { return std::string(BUNKER_SOURCE_DIR) + "/content/skeletons/" + file; }

/// The world transform of `got` is, bit for bit, the one of `want`.
void ExpectSameWorldBits(const engine::anim::Bone& got, const engine::anim::Bone& want, std::size_t i) {
  // Comparing bits is stricter than comparing floats: 0 and -0 are equal as floats but differ
  // here. The index is printed so that a failure names the bone.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.a), std::bit_cast<std::uint32_t>(want.a)) << i;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.b), std::bit_cast<std::uint32_t>(want.b)) << i;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.c), std::bit_cast<std::uint32_t>(want.c)) << i;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.d), std::bit_cast<std::uint32_t>(want.d)) << i;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.worldX), std::bit_cast<std::uint32_t>(want.worldX)) << i;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.worldY), std::bit_cast<std::uint32_t>(want.worldY)) << i;
}

}  // namespace

TEST(SkeletonData, ShippedSkeletonsCarryTheTimingsTheGameUses) {
  struct Case {
    const char* file;
    const char* animation;
    float length;
    const char* event;  // nullptr: no event checked
    float eventTime;
  };
  // One row per animation. A row without an event skips the event check altogether, so its
  // eventTime of 0 is only a filler.
  const Case cases[] = {
      {"hero_basic.json", "attack", 0.8F, "attack", 0.4F},
      {"hero_basic.json", "idle", 1.0F, nullptr, 0.0F},
      {"hero_basic.json", "skill", 1.2F, "skill", 0.5F},
      {"hero_basic.json", "die", 1.0F, nullptr, 0.0F},
      {"enemy_basic.json", "attack", 0.6666667F, "attack", 0.3333333F},
      {"enemy_basic.json", "move", 0.6F, nullptr, 0.0F},
      {"boss_basic.json", "roar", 1.5F, "roar", 0.5F},
      {"boss_basic.json", "attack", 1.3333334F, "attack", 0.5333334F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.animation);
    const auto loaded = SkeletonData::LoadFile(SkeletonPath(c.file));
    // An ASSERT leaves the whole test, not just this round of the loop. That is wanted here,
    // because the next line dereferences loaded.data.
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const auto* animation = loaded.data->FindAnimation(c.animation);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->duration, c.length);
    if (c.event != nullptr) {
      // Exactly one event is required, which also makes the access to events[0] below valid.
      ASSERT_EQ(animation->events.size(), 1U);
      // A keyed event holds an index into the list of events of the whole skeleton, so its name
      // has to be looked up there.
      EXPECT_EQ(loaded.data->Events()[static_cast<size_t>(animation->events[0].event)].name, c.event);
      EXPECT_FLOAT_EQ(animation->events[0].time, c.eventTime);
    }
  }
}

TEST(SkeletonData, BrokenFilesGiveAnErrorNamingTheFault) {
  struct Case {
    const char* json;
    const char* expected;  // part of the error text
  };
  // Each text has one fault, so that the expected words can only come from the check meant for it.
  // The expected part is matched as a substring, which leaves the rest of the message free to
  // change.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "not an object"},
      {R"({"bones": []})", "empty"},
      {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "nope"}]})", "parent \"nope\""},
      {R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})", "twice"},
      {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "x"}]})", "unknown bone"},
      {R"({"bones": [{"name": "root"}], "animations": {"a": {"events": [{"time": 0.1, "name": "hit"}]}}})",
       "unknown event"},
      {R"({"bones": [{"name": "root"}], "events": {"hit": {}},
          "animations": {"a": {"duration": 0.5, "events": [{"time": 0.9, "name": "hit"}]}}})",
       "after its end"},
      {R"({"bones": [{"name": "root", "x": "left"}]})", "not a number"},
      {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": -1}]}}}}})",
       "negative"},
      {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "nothex"}]})", "colour"},
      // Values that do not fit the game's int and float are faults, never wrapped or undefined.
      {R"({"bones": [{"name": "root"}], "events": {"hit": {"int": 1e30}}})", "not an integer"},
      {R"({"bones": [{"name": "root"}], "events": {"hit": {"int": 99999999999}}})", "not an integer"},
      {R"({"bones": [{"name": "root", "x": 1e300}]})", "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto result = SkeletonData::Parse(c.json, "test.json");
    EXPECT_FALSE(result.Ok());
    // The name given to Parse has to appear in the error as well, so that a message tells which
    // file is at fault.
    EXPECT_NE(result.error.find("test.json"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
  }
  // A file that cannot be read is reported through the same result as a parse fault; an exception
  // would fail the test.
  EXPECT_FALSE(SkeletonData::LoadFile("/nonexistent/skeleton.json").Ok());
}

TEST(SkeletonData, LengthDefaultsToTheLastKey) {
  // The animation states no duration, so its length must come from the keys at 0 and 0.75. Where a
  // duration is given it rules instead, as the "after its end" case above shows.
  const auto result = SkeletonData::Parse(
      R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 0.75}]}}}}})",
      "t");
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_FLOAT_EQ(result.data->FindAnimation("a")->duration, 0.75F);
}

TEST(Skeleton, BoneWorldPositionFollowsParentsAndFlip) {
  const auto loaded = SkeletonData::LoadFile(SkeletonPath("hero_basic.json"));
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  Skeleton skeleton(loaded.data);
  skeleton.UpdateWorldTransform();
  const auto* point = skeleton.FindBone("attack_point");
  ASSERT_NE(point, nullptr);
  // body (0, 1) -> arm_r (-0.3, 0.4) turned -20 degrees -> attack_point (-0.7, 0) in the arm's space.
  const float r = -20.0F * 3.14159265F / 180.0F;
  // With the arm at -20 degrees the cosine is about 0.940 and the sine about -0.342, so the point
  // is expected near (-0.958, 1.639). The 1.4 below is the body's height of 1 plus the arm's
  // offset of 0.4.
  const float ex = -0.3F + std::cos(r) * -0.7F;
  const float ey = 1.4F + std::sin(r) * -0.7F;
  EXPECT_NEAR(point->worldX, ex, 1e-5F);
  EXPECT_NEAR(point->worldY, ey, 1e-5F);

  skeleton.scaleX = -1.0F;  // facing the other way mirrors every bone about the origin
  // The bones keep their old world values until this call. The pointer taken before it is read
  // again afterwards, so an update has to rewrite the bones in place.
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(point->worldX, -ex, 1e-5F);
  EXPECT_NEAR(point->worldY, ey, 1e-5F);
  EXPECT_EQ(skeleton.FindBone("missing"), nullptr);
}

TEST(Skeleton, SkinsSwapAttachmentsAndBoundsCoverThem) {
  const auto loaded = SkeletonData::LoadFile(SkeletonPath("hero_basic.json"));
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  Skeleton skeleton(loaded.data);
  skeleton.UpdateWorldTransform();
  EXPECT_FLOAT_EQ(skeleton.GetAttachment(0, "body")->width, 0.9F);
  // Bounds depend on the bones' world transforms, so they are taken after UpdateWorldTransform.
  const auto before = skeleton.GetBounds();
  EXPECT_GT(before.width, 0.0F);
  EXPECT_GT(before.height, 1.4F);

  EXPECT_TRUE(skeleton.SetSkin("Costume_01"));
  // The same name now gives the costume's attachment, 1.0 wide where the default one was 0.9.
  EXPECT_FLOAT_EQ(skeleton.GetAttachment(0, "body")->width, 1.0F);
  // The head is not in the costume: it falls back to the default skin.
  EXPECT_FLOAT_EQ(skeleton.GetAttachment(1, "head")->width, 0.6F);
  // An unknown name is refused with false and leaves the current skin in place, which the next
  // line checks.
  EXPECT_FALSE(skeleton.SetSkin("NoSuchSkin"));
  EXPECT_EQ(skeleton.Skin().name, "Costume_01");
}

// The long-lived skeleton goes through all the changes, while a new one is built for each of them.
// Anything the first keeps from an earlier update and fails to refresh makes the two differ.
TEST(Skeleton, WorldTransformFollowsEveryChangeOfABonesTurnAndScale) {
  // A posed skeleton updated again and again must give, to the bit, what a skeleton posed from
  // scratch with the same local values gives, whatever changed in between.
  const auto loaded = SkeletonData::LoadFile(SkeletonPath("hero_basic.json"));
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  Skeleton skeleton(loaded.data);
  struct Change {
    const char* what;
    float rotation, scaleX, scaleY;
  };
  // The order of the rows matters, since each is applied on top of the one before. They change the
  // turn, nothing, one scale, the other scale and a sign, then go upright and back to the first
  // values, so a stale result has a chance to show at each step.
  const Change changes[] = {
      {"turned", 33.0F, 1.0F, 1.0F},        {"same again", 33.0F, 1.0F, 1.0F}, {"wider", 33.0F, 1.5F, 1.0F},
      {"taller", 33.0F, 1.5F, 0.25F},       {"mirrored", 33.0F, -1.5F, 0.25F}, {"upright", 0.0F, 1.0F, 1.0F},
      {"negative zero turn", -0.0F, 1.0F, 1.0F}, {"back to the first", 33.0F, 1.0F, 1.0F},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    for (auto& bone : skeleton.Bones()) {
      // Adding the index gives each bone its own turn: in the first row bone 0 gets 33 degrees and
      // bone 3 gets 36. A mix-up between bones would go unseen if they all turned alike.
      bone.rotation = c.rotation + static_cast<float>(bone.data->index);
      bone.scaleX = c.scaleX;
      bone.scaleY = c.scaleY;
    }
    skeleton.UpdateWorldTransform();
    // Built inside the loop, so that it has never been updated before and can carry nothing over.
    Skeleton fresh(loaded.data);
    for (std::size_t i = 0; i < fresh.Bones().size(); ++i) {
      auto& bone = fresh.Bones()[i];
      // The turn is copied rather than worked out again, so both skeletons start from identical
      // bits.
      bone.rotation = skeleton.Bones()[i].rotation;
      bone.scaleX = c.scaleX;
      bone.scaleY = c.scaleY;
    }
    fresh.UpdateWorldTransform();
    for (std::size_t i = 0; i < fresh.Bones().size(); ++i) ExpectSameWorldBits(skeleton.Bones()[i], fresh.Bones()[i], i);
  }
}

TEST(Skeleton, WorldTransformIsEachBonesLocalTransformAfterItsParentsBitForBit) {
  // Against the plain formulas, one product and one sum at a time: a bone's local linear part
  // from its turn and scale, the root scaled and offset by the skeleton, every other bone carried
  // by its parent. Chains three deep, flips, uneven scales and offsets; bones never turned (a
  // new skeleton's first update, with turns of 0 and of -0).
  const auto loaded = SkeletonData::LoadFile(SkeletonPath("hero_basic.json"));
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  struct Case {
    const char* what;
    float scaleX, scaleY, x, y;
    float turn;  // times each bone's own turn
  };
  // The last two rows have a turn factor of 0, which leaves only scale and offset at work. The
  // others mix mirrored axes, uneven scales and large offsets, where a wrong order of operations
  // shows in the rounding.
  const Case cases[] = {
      {"plain", 1.0F, 1.0F, 0.0F, 0.0F, 1.0F},
      {"mirrored", -1.0F, 1.0F, 0.0F, 0.0F, 1.0F},
      {"squashed, mirrored and moved", -1.0F, 0.37F, 3.25F, -2.1F, 1.0F},
      {"upside down and far", 0.8F, -1.3F, -1234.5F, 77.7F, 1.0F},
      {"unturned, scaled and moved", 1.0F, 1.0F, 3.25F, -2.1F, 0.0F},
      {"unturned and mirrored", -1.0F, 0.37F, 0.0F, 0.0F, 0.0F},
  };
  // Each case gets its own skeleton, so the update below is always that skeleton's first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Skeleton skeleton(loaded.data);
    skeleton.scaleX = c.scaleX;
    skeleton.scaleY = c.scaleY;
    skeleton.x = c.x;
    skeleton.y = c.y;
    for (auto& bone : skeleton.Bones()) {
      // Counting from 1 gives the root a turn, scale and offset of its own too. For k = 1 the turn
      // is -24 degrees at factor 1, and the offset is about (-0.4, 0.65).
      const float k = static_cast<float>(bone.data->index) + 1.0F;
      bone.x = 0.3F * k - 0.7F;
      bone.y = 1.1F - 0.45F * k;
      bone.rotation = c.turn * (17.0F * k - 41.0F);  // unturned: -0 for the first two, 0 after
      bone.scaleX = 1.0F + 0.13F * k;
      // This falls below zero from k = 5 on (0.9 - 1.05 = -0.15), so bones that far down the list
      // are flipped on their own, on top of any flip of the skeleton.
      bone.scaleY = 0.9F - 0.21F * k;
    }
    skeleton.UpdateWorldTransform();
    // Only the six world values are filled in, as they are all that ExpectSameWorldBits reads.
    std::vector<engine::anim::Bone> want(skeleton.Bones().size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      const auto& bone = skeleton.Bones()[i];
      // Pi / 180 is formed first and multiplied in as one factor. Multiplying by pi and then
      // dividing by 180 could round differently and break the match in the last bit.
      const float r = bone.rotation * (std::numbers::pi_v<float> / 180.0F);
      // The four values are the matrix of a scale followed by a turn: la and lc are the image of
      // the x axis, lb and ld that of the y axis.
      const float la = std::cos(r) * bone.scaleX;
      const float lb = -std::sin(r) * bone.scaleY;
      const float lc = std::sin(r) * bone.scaleX;
      const float ld = std::cos(r) * bone.scaleY;
      auto& w = want[i];
      const int parent = bone.data->parent;
      // A negative parent index marks a root. The skeleton's scale acts after the bone's own
      // transform, so it multiplies whole rows: a and b by scaleX, c and d by scaleY. Its offset
      // is added last and is not scaled.
      if (parent < 0) {
        w.a = la * c.scaleX;
        w.b = lb * c.scaleX;
        w.c = lc * c.scaleY;
        w.d = ld * c.scaleY;
        w.worldX = bone.x * c.scaleX + c.x;
        w.worldY = bone.y * c.scaleY + c.y;
        continue;
      }
      // Parents have to come before their children in the list. Otherwise the parent's entry in
      // want would still be unfilled when it is read.
      ASSERT_LT(static_cast<std::size_t>(parent), i);
      const auto& p = want[static_cast<std::size_t>(parent)];
      // The product of the parent's matrix and the local one, in that order; swapping them would
      // turn and scale in the wrong space.
      w.a = p.a * la + p.b * lc;
      w.b = p.a * lb + p.b * ld;
      w.c = p.c * la + p.d * lc;
      w.d = p.c * lb + p.d * ld;
      // The bone's offset is carried through the parent's matrix and then moved by the parent's
      // position. The sums run from left to right, and grouping them otherwise may change the last
      // bit.
      w.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
      w.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
    for (std::size_t i = 0; i < want.size(); ++i) ExpectSameWorldBits(skeleton.Bones()[i], want[i], i);
  }
}

TEST(Skeleton, TranslateKeysAreFoundWhateverTheirNumber) {
  // Lists of one to thirteen keys (one of them twice at the same time), sampled before the first
  // key, on every key, between keys and past the last: the pose is the value of the last key at or
  // before the time, blended toward the next one.
  for (const int count : {1, 2, 5, 8, 9, 13}) {
    SCOPED_TRACE(count);
    struct Key {
      float time, x, y;
    };
    std::vector<Key> keys;
    std::string list;
    for (int i = 0; i < count; ++i) {
      // Key 3 takes the time of key 2, so both lie at 0.2 and key 4 follows at 0.4. Lists of one
      // or two keys have no such pair.
      const float time = i == 3 ? keys.back().time : 0.1F * static_cast<float>(i);
      keys.push_back({time, 0.37F * static_cast<float>(i * i) - 1.0F, -0.5F * static_cast<float>(i)});
      list += (i == 0 ? "" : ",") + std::string("{\"time\": ") + std::to_string(time) + ", \"x\": " +
              std::to_string(keys.back().x) + ", \"y\": " + std::to_string(keys.back().y) + "}";
    }
    const auto loaded = SkeletonData::Parse(R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
      "animations": {"walk": {"duration": 5, "bones": {"b": {"translate": [)" + list + "]}}}}}",
                                            "keys.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // The key values as the reader stored them (the text has six decimals).
    const auto& stored = loaded.data->FindAnimation("walk")->bones.front().translate;
    ASSERT_EQ(stored.size(), keys.size());
    // The expected values are worked out from the stored keys, because the exact comparisons below
    // would fail on digits lost in the text.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {stored[i].time, stored[i].x, stored[i].y};
    // One time lies before the first key, the other past both the last key and the duration of 5.
    std::vector<float> times{-0.05F, 10.0F};
    for (const Key& k : keys) {
      times.push_back(k.time);
      // Keys are at least 0.1 apart where their times differ, so 0.04 later falls between two
      // keys, or past the end after the last one.
      times.push_back(k.time + 0.04F);
    }
    Skeleton skeleton(loaded.data);
    for (const float t : times) {
      SCOPED_TRACE(t);
      int last = -1;
      // Searching from the back makes the later of two keys at the same time win: at 0.2 this
      // finds key 3, not key 2. Before the first key nothing is found and last stays -1.
      for (int i = count - 1; i >= 0 && last < 0; --i) {
        if (keys[static_cast<std::size_t>(i)].time <= t) last = i;
      }
      // Before the first key the pose holds that key's value.
      float wantX = keys.front().x;
      float wantY = keys.front().y;
      if (last >= 0) {
        const Key& k0 = keys[static_cast<std::size_t>(last)];
        wantX = k0.x;
        wantY = k0.y;
        if (last + 1 < count) {
          const Key& k1 = keys[static_cast<std::size_t>(last) + 1];
          const float span = k1.time - k0.time;
          // As an example, 0.04 after key 3 the span to key 4 is 0.2 and p is 0.2. With x going
          // from 2.33 to 4.92 the result is about 2.848, and y goes from -1.5 to -1.6. A span of
          // zero is caught before the division.
          const float p = span <= 0.0F ? 1.0F : std::clamp((t - k0.time) / span, 0.0F, 1.0F);
          wantX = k0.x + (k1.x - k0.x) * p;
          wantY = k0.y + (k1.y - k0.y) * p;
        }
      }
      // Without this reset a sample would start from the pose left by the one before it, and the
      // result would depend on the order of the times.
      skeleton.SetBonesToSetupPose();
      engine::anim::ApplyAnimation(skeleton, *loaded.data->FindAnimation("walk"), t, false, 1.0F);
      // Bone b has no offset of its own in the JSON, so the key's value is expected as it is. The
      // comparison is exact, so the blend has to be computed in the same form as above.
      EXPECT_EQ(skeleton.Bones()[1].x, wantX);
      EXPECT_EQ(skeleton.Bones()[1].y, wantY);
    }
  }
}
