/*
 * Checks that a pool hands out copies built from a template, takes them back and reuses them
 * without mixing up ownership. A small component records its activations and running time, which
 * makes reuse visible from outside. Templates come from an in-memory source, and the engine is
 * stepped by hand so updates and destruction happen at known points.
 */
#include "engine/data/pool.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

/// A pooled effect whose per-use state is set by its owner's set-up in OnEnable.
class PooledEffect : public engine::Component {
  BUNKER_COMPONENT(PooledEffect)
public:
  float lifetime = 1.0f;  // tuning field from the template
  float elapsed = 0.0f;   // per-use state
  // Never reset, unlike elapsed, so it counts activations over the copy's whole life.
  int enables = 0;
  // Only lifetime is described as a field; the template's 0.5 replaces the default 1.0, while the
  // other two stay under the component's own control.
  static void DescribeFields(auto& f) { f.Field("lifetime", &PooledEffect::lifetime); }

protected:
  void OnEnable() override {
    ++enables;
    elapsed = 0.0f;  // the owner's set-up resets what one use changed
  }
  void Update() override { elapsed += GetTime().DeltaTime(); }
};

// Engine and assets come before templates, which is constructed from both. Pools are locals of
// each test, so they are destroyed before these members.
struct PoolFixture : ::testing::Test {
  engine::Engine engine;
  engine::Assets assets{{"", ""}};
  engine::Templates templates{engine, assets};
  PoolFixture() {
    templates.Register<PooledEffect>();
    // Any other path yields no text, which is how the missing-template case below is produced.
    templates.SetSource([](std::string_view path) -> std::optional<std::string> {
      if (path == "World/Eff/Hit") return R"({"components": [{"type": "PooledEffect", "fields": {"lifetime": 0.5}}]})";
      return std::nullopt;
    });
  }
};

TEST_F(PoolFixture, ReusesReturnedCopies) {
  engine::Pool pool(templates, "World/Eff/Hit");
  engine::Object* parent = engine.CreateObject("Map");
  engine::Object* first = pool.Get(parent);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Hit");
  EXPECT_EQ(first->Parent(), parent);
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_EQ(pool.InUseCount(), 1u);

  ASSERT_TRUE(pool.Return(first));
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(first->Parent(), pool.Holder());
  EXPECT_EQ(pool.FreeCount(), 1u);

  engine::Object* again = pool.Get(parent);
  EXPECT_EQ(again, first);
  EXPECT_EQ(pool.FreeCount(), 0u);
  // The only free copy is already out again, so this call has to build a new one.
  engine::Object* second = pool.Get(parent);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.InUseCount(), 2u);
}

TEST_F(PoolFixture, ReturningTwiceOrAForeignObjectIsRefused) {
  engine::Pool pool(templates, "World/Eff/Hit");
  engine::Object* copy = pool.Get();
  ASSERT_TRUE(pool.Return(copy));
  EXPECT_FALSE(pool.Return(copy));  // queued only once
  EXPECT_EQ(pool.FreeCount(), 1u);
  // Two Gets never hand out the same copy.
  engine::Object* a = pool.Get();
  engine::Object* b = pool.Get();
  EXPECT_NE(a, b);

  EXPECT_EQ(pool.Validate(), "");

  engine::Object* stranger = engine.CreateObject("Stranger");
  EXPECT_FALSE(pool.Return(stranger));
  EXPECT_FALSE(pool.Return(nullptr));
  // Same template but another pool: ownership follows the pool that handed the copy out, not the
  // template path.
  engine::Pool other(templates, "World/Eff/Hit");
  EXPECT_FALSE(other.Return(a));
}

TEST_F(PoolFixture, ResetsFieldsOnReuseThroughOwnersSetUp) {
  engine::Pool pool(templates, "World/Eff/Hit");
  engine::Object* copy = pool.Get();
  auto* effect = copy->GetComponent<PooledEffect>();
  // Thirty steps of 1/60 second add up to 0.5; the tolerance below absorbs float rounding.
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_NEAR(effect->elapsed, 0.5f, 1e-3f);
  pool.Return(copy);
  engine.Step(1.0f / 60.0f);  // a waiting copy does not update
  EXPECT_NEAR(effect->elapsed, 0.5f, 1e-3f);
  // The effect pointer belongs to this copy, so the checks after it mean something only if the
  // same object comes back.
  ASSERT_EQ(pool.Get(), copy);
  EXPECT_EQ(effect->enables, 2);
  EXPECT_FLOAT_EQ(effect->elapsed, 0.0f);
  EXPECT_FLOAT_EQ(effect->lifetime, 0.5f);  // tuning kept
}

TEST_F(PoolFixture, DestroyedCopiesLeaveThePoolAndMissingTemplateGivesNone) {
  engine::Pool pool(templates, "World/Eff/Hit");
  // Three free copies, one taken and destroyed, must leave two free and none in use.
  pool.Prewarm(3);
  EXPECT_EQ(pool.FreeCount(), 3u);
  engine::Object* copy = pool.Get();
  copy->Destroy();
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(pool.InUseCount(), 0u);
  EXPECT_EQ(pool.FreeCount(), 2u);
  EXPECT_EQ(pool.Validate(), "");
  // A waiting copy switched on behind the pool's back is a fault the check names.
  engine::Object* waiting = pool.Holder()->GetChild(0);
  ASSERT_NE(waiting, nullptr);
  waiting->SetActive(true);
  EXPECT_NE(pool.Validate().find("is active"), std::string::npos);
  // Restores the waiting state before Clear, so the deliberate fault does not carry over into the
  // next check.
  waiting->SetActive(false);
  pool.Clear();
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(pool.FreeCount(), 0u);

  engine::Pool missing(templates, "World/Eff/None");
  EXPECT_EQ(missing.Get(), nullptr);
  // Prewarming without a template adds nothing to the free list, not even empty entries.
  missing.Prewarm(2);
  EXPECT_EQ(missing.FreeCount(), 0u);
}

}  // namespace
