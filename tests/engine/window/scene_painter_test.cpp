/*
 * Paints small scenes into memory and probes single pixels to check what is drawn, where, in which
 * colour and in which order. Most tests extend the scene of the WindowScene fixture, call
 * RenderToImage and look points up with PixelAtScreen in 1080 x 1920 screen units, so the probes
 * stay the same whatever the output size. World points are first turned into screen points at 192
 * units per world unit around the centre (540, 960). KeptPainter paints several frames with one
 * painter, and PaintStats answers what pixels cannot: pictures used, names written and texts that
 * collide.
 */
#include "engine/window/scene_painter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system_component.h"
#include "engine/window/debug_buttons.h"
#include "engine/window/front_end.h"
#include "tests/engine/data/temp_dir.h"
#include "tests/engine/window/window_scene.h"

namespace {

using engine::Vec2;
using engine::test::DistinctColors;
using engine::test::PixelAtScreen;
using engine::test::SameColor;
using engine::window::PixelImage;
using engine::window::RenderToImage;

using ScenePainter = engine::test::WindowScene;

// Screen size that the probe points refer to; the origin is the lower-left corner and y grows
// upward.
const Vec2 kScreen{1080, 1920};

/// A point a little inside the lower-left corner of an object's rectangle (clear of its label).
Vec2 InsideCorner(engine::Object* o) {
  Vec2 lower, upper;
  engine::test::WindowScene::ScreenBox(o, lower, upper);
  // A tenth of the way along both sides: a box from (100, 200) to (500, 300) gives (140, 210).
  return lower + (upper - lower) * 0.1f;
}

/// The shipped hero skeleton in its set-up pose at world (2, -2).
template <typename Data>
engine::anim::SkeletonAnimation* PoseHero(engine::Engine& engine, const Data& data) {
  engine::Object* hero = engine.CreateObject("Skeleton");
  hero->SetPosition({2, -2, 0});
  auto* skeleton = hero->AddComponent<engine::anim::SkeletonAnimation>();
  skeleton->skeletonName = "hero_basic";
  skeleton->SetSkeletonData(data);
  // No test here steps the engine, so the pose is worked out explicitly once the data is set.
  skeleton->RefreshPose();
  return skeleton;
}

TEST_F(ScenePainter, HelloWorldFrameShowsTheButtonInItsColourOverTheWorld) {
  // The smallest useful frame: a camera, one sprite, a canvas with a red button labelled "Start".
  const PixelImage image = RenderToImage(engine, 360, 640);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.width, 360);
  EXPECT_EQ(image.height, 640);
  EXPECT_GT(DistinctColors(image), 4u);  // background, sprite, button, text edges

  // The button's area is red; its label has light pixels in the middle.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, InsideCorner(buttonObject)), 255, 0, 0));
  Vec2 lower, upper;
  ScreenBox(buttonObject, lower, upper);
  int light = 0;
  // Walks along the middle height of the button, leaving out 100 units at either end. Green tells
  // label from box: pure red has none, white text has plenty.
  for (float x = lower.x + 100; x < upper.x - 100; x += 3) {
    const auto* p = PixelAtScreen(image, kScreen, {x, (lower.y + upper.y) * 0.5f});
    if (p[1] > 150) ++light;
  }
  EXPECT_GT(light, 3) << "the white label is drawn over the red box";

  // The sprite at world (0, 2), 2 x 2 units: camera half height 5 on a 1920-high screen.
  const float ppu = 1920.0f / 10.0f;
  // The sprite covers screen x 348 to 732 and y 1152 to 1536. The probe at (367.2, 1171.2) is a
  // tenth of a unit inside its lower-left corner.
  const Vec2 spriteCorner{540 - ppu * 0.9f, 960 + ppu * 1.1f};
  // The expected fill comes from the sprite's name, so the check holds without fixed colour
  // numbers. Rounding to bytes has to match what the painter does.
  const engine::ui::Color c = engine::window::PlaceholderColor("Units/hero_basic");
  const auto* sp = PixelAtScreen(image, kScreen, spriteCorner);
  EXPECT_TRUE(SameColor(sp, static_cast<std::uint8_t>(std::lround(c.r * 255)), static_cast<std::uint8_t>(std::lround(c.g * 255)),
                        static_cast<std::uint8_t>(std::lround(c.b * 255))))
      << int(sp[0]) << "," << int(sp[1]) << "," << int(sp[2]);

  // UI over world: the sprite moved under the button is hidden by it.
  sprite->GetObject()->SetPosition({0, -600.0f / ppu, 0});
  // World y is now -600 / 192 = -3.125, so the sprite is centred on screen y 360 and spans y 168
  // to 552.
  const PixelImage covered = RenderToImage(engine, 360, 640);
  EXPECT_TRUE(SameColor(PixelAtScreen(covered, kScreen, InsideCorner(buttonObject)), 255, 0, 0));
}

TEST_F(ScenePainter, LaterSiblingsDrawOnTopAndMasksClip) {
  engine::Object* back = AddRect("Back", canvasObject, {0, 300}, {300, 300});
  back->AddComponent<engine::ui::Image>()->color = {0, 0, 1, 1};
  // Back covers screen x 390 to 690 and Front 490 to 790, both at y 1110 to 1410. The probe at x
  // 615 lies in both, the one at x 420 in Back alone.
  engine::Object* front = AddRect("Front", canvasObject, {100, 300}, {300, 300});
  front->AddComponent<engine::ui::Image>()->color = {0, 1, 0, 1};
  PixelImage image = RenderToImage(engine, 540, 960);
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, {540 + 75, 960 + 300}), 0, 255, 0));  // overlap: later wins
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, {540 - 120, 960 + 300}), 0, 0, 255));

  // Tree order is the drawing order, so moving Front to the start puts Back over it at the same
  // probe point. No position or colour changes.
  front->SetAsFirstSibling();
  image = RenderToImage(engine, 540, 960);
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, {540 + 75, 960 + 300}), 0, 0, 255));

  // A mask clips its children to its rectangle.
  engine::Object* window = AddRect("Window", canvasObject, {0, -200}, {200, 200});
  window->AddComponent<engine::ui::Image>()->color = {1, 1, 0, 1};
  window->AddComponent<engine::ui::Mask>();
  // Content reaches from x 240 to 840, its mask from 440 to 640. The probe at x 590 must show
  // Content; the one at x 740 is inside Content's own rectangle but beyond the mask.
  engine::Object* content = AddRect("Content", window, {0, 0}, {600, 100});
  content->AddComponent<engine::ui::Image>()->color = {1, 0, 1, 1};
  image = RenderToImage(engine, 540, 960);
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, {540 + 50, 960 - 200}), 255, 0, 255));
  EXPECT_FALSE(SameColor(PixelAtScreen(image, kScreen, {540 + 200, 960 - 200}), 255, 0, 255)) << "clipped outside the mask";
}

TEST_F(ScenePainter, FilledAndAspectKeepingImagesShapeTheirBox) {
  // Two 400 x 200 images at screen y 1460 and 1160: one filled to 25 %, one keeping a square sprite.
  engine::Object* bar = AddRect("Bar", canvasObject, {0, 500}, {400, 200});
  auto* fill = bar->AddComponent<engine::ui::Image>();
  fill->color = {0, 0, 1, 1};
  fill->type = engine::ui::ImageType::Filled;
  // The bar spans x 340 to 740, so a quarter fill ends at x 440. The probe at 390 is coloured,
  // those at 490 and 690 are not, which also shows that filling starts from the left.
  fill->fillAmount = 0.25f;
  engine::Object* icon = AddRect("Icon", canvasObject, {0, 200}, {400, 200});
  auto* square = icon->AddComponent<engine::ui::Image>();
  square->color = {0, 1, 0, 1};
  square->spriteSize = {64, 64};
  // A 64 x 64 sprite fitted into 400 x 200 becomes 200 x 200 in the middle, x 440 to 640. Probes
  // at 460 and 620 hit it; 390 and 690 fall in the empty sides of the box.
  square->preserveAspect = true;
  const PixelImage image = RenderToImage(engine, 540, 960);
  struct Probe {
    Vec2 at;
    bool coloured;
  };
  for (const Probe& p : {Probe{{540 - 150, 1460}, true}, Probe{{540 - 50, 1460}, false}, Probe{{540 + 150, 1460}, false}}) {
    EXPECT_EQ(SameColor(PixelAtScreen(image, kScreen, p.at), 0, 0, 255), p.coloured) << p.at.x;
  }
  for (const Probe& p : {Probe{{540 - 150, 1160}, false}, Probe{{540 - 80, 1160}, true}, Probe{{540 + 80, 1160}, true},
                         Probe{{540 + 150, 1160}, false}}) {
    EXPECT_EQ(SameColor(PixelAtScreen(image, kScreen, p.at), 0, 255, 0), p.coloured) << p.at.x;
  }
}

TEST_F(ScenePainter, ButtonThatTakesNoInputIsGreyed) {
  // Taken before the button is switched off, as the reference: the same point must be plain red
  // here.
  const PixelImage on = RenderToImage(engine, 360, 640);
  button->SetInteractable(false);
  buttonImage->color = kRed;  // keep the colour; the grey must come from the front end
  const PixelImage off = RenderToImage(engine, 360, 640);
  const auto* a = PixelAtScreen(on, kScreen, InsideCorner(buttonObject));
  const auto* b = PixelAtScreen(off, kScreen, InsideCorner(buttonObject));
  EXPECT_TRUE(SameColor(a, 255, 0, 0));
  // Grey mixed into pure red lowers the red channel and lifts green from zero, so both directions
  // are checked with wide limits instead of an exact shade.
  EXPECT_LT(b[0], 220);
  EXPECT_GT(b[1], 40);  // washed toward grey
}

TEST_F(ScenePainter, ParticlesLinesAndHiddenRenderersFollowTheState) {
  engine::Object* fx = engine.CreateObject("Fx");
  auto* ps = fx->AddComponent<engine::render::ParticleSystemComponent>();
  ps->system.main.simulationSpace = engine::render::SimulationSpace::World;
  engine::render::EmitParams params;
  params.position = engine::Vec3{-2, -2, 0};
  params.startColor = engine::render::Color{0, 1, 1, 1};
  // 0.3 units are 57.6 screen units, about 29 pixels in the half-size output, so the probe in the
  // centre is well clear of the edge.
  params.startSize = 0.3f;
  params.velocity = engine::Vec3{0, 0, 0};
  // Nothing advances time between the emission and the pictures, and the long lifetime leaves no
  // doubt that the particles are alive.
  params.startLifetime = 10.0f;
  ASSERT_EQ(ps->Emit(params, 3), 3);
  auto* line = engine.CreateObject("Beam")->AddComponent<engine::render::LineRenderer>();
  line->SetPositions({{-2, -4, 0}, {2, -4, 0}});
  // 0.2 units give a beam of 38.4 screen units around y 192; the probe sits on its centre line.
  line->SetWidth(0.2f, 0.2f);
  line->SetColors({1, 1, 0, 1}, {1, 1, 0, 1});

  const float ppu = 1920.0f / 10.0f;
  // Valid while the camera looks at the origin with half height 5. (-2, -2) becomes (156, 576).
  const auto world = [ppu](float x, float y) { return Vec2{540 + x * ppu, 960 + y * ppu}; };
  engine::window::PixelImage image = RenderToImage(engine, 540, 960);
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(-2, -2)), 0, 255, 255));
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(0, -4)), 255, 255, 0));

  // Hidden and stopped things draw nothing.
  ps->visible = false;
  // The line is turned off as a component, the particles through their visible flag; either way
  // must leave the pixel free of their colour.
  line->SetEnabled(false);
  sprite->visible = false;
  image = RenderToImage(engine, 540, 960);
  EXPECT_FALSE(SameColor(PixelAtScreen(image, kScreen, world(-2, -2)), 0, 255, 255));
  EXPECT_FALSE(SameColor(PixelAtScreen(image, kScreen, world(0, -4)), 255, 255, 0));
}

TEST_F(ScenePainter, SkeletonShowsItsAttachmentBoxesAndBoneDots) {
  const auto loaded = engine::anim::SkeletonData::LoadFile(std::string(BUNKER_SOURCE_DIR) + "/content/skeletons/hero_basic.json");
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto* skeleton = PoseHero(engine, loaded.data);
  const float ppu = 1920.0f / 10.0f;
  // To read a probe as a skeleton point, take off the hero's position (2, -2): world (2.2, -1.3)
  // is skeleton (0.2, 0.7), and the body bone at (0, 1) is world (2, -1).
  const auto world = [ppu](float x, float y) { return Vec2{540 + x * ppu, 960 + y * ppu}; };
  // Without pictures (an empty art folder) the parts are boxes and the bones dots.
  engine::window::PaintOptions noArt;
  // A set but empty path stands for no pictures.
  noArt.artDir = std::filesystem::path();
  PixelImage image = RenderToImage(engine, 540, 960, noArt);
  // The body box (colour 5A7FD6) around the body bone at (0, 1) of the skeleton.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(2.2f, -1.3f)), 0x5A, 0x7F, 0xD6));
  // The bone dot of the body bone itself.
  const auto* dot = PixelAtScreen(image, kScreen, world(2.0f, -1.0f));
  EXPECT_TRUE(SameColor(dot, 255, 230, 90)) << int(dot[0]) << "," << int(dot[1]) << "," << int(dot[2]);

  // Inside the interface a skeleton is drawn in screen space, meshScale UI units per skeleton unit,
  // in tree order over the panel before it.
  engine::Object* panel = AddRect("Panel", canvasObject, {0, -100}, {300, 300});
  panel->AddComponent<engine::ui::Image>()->color = {0, 0, 0, 1};
  engine::Object* portrait = AddRect("Portrait", canvasObject, {0, -100}, {100, 100});
  auto* graphic = portrait->AddComponent<engine::anim::SkeletonGraphic>();
  // With 100 units per skeleton unit and the portrait centred on (540, 860), the body bone lands
  // at (540, 960).
  graphic->meshScale = 100;
  graphic->SetSkeletonData(loaded.data);
  graphic->RefreshPose();
  image = RenderToImage(engine, 540, 960, noArt);
  // Skeleton point (0.2, 0.7) again, the spot probed on the world skeleton, so both ways of
  // drawing are held to the same body colour.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, {540 + 20, 860 + 70}), 0x5A, 0x7F, 0xD6));
  // This is skeleton point (1, -1), beside the figure, where the black panel must still show
  // through.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, {540 + 100, 860 - 100}), 0, 0, 0));

  // A faded skeleton draws nothing.
  skeleton->SetAlpha(0.0f);
  image = RenderToImage(engine, 540, 960, noArt);
  // 33, 36, 43 is the background colour, so neither box nor dot may remain at alpha 0.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(2.2f, -1.3f)), 33, 36, 43));
}

TEST_F(ScenePainter, SpritesAndPartsAreDrawnFromTheirPicturesInTheirColourAndNamesOnlyInTheDebugOverlay) {
  // A picture folder with a white sprite picture (dark lower half) and a white skeleton part.
  const engine::test::TempDir art;
  PixelImage picture;
  picture.width = 4;
  picture.height = 4;
  picture.rgba.assign(4 * 4 * 4, 255);
  // Pixels 8 to 15 are the lower two rows. They lose red and green but keep blue at 255, so a
  // green tint multiplies them to black while the white rows become pure green.
  for (int i = 8; i < 16; ++i) picture.rgba[static_cast<std::size_t>(i) * 4] = picture.rgba[static_cast<std::size_t>(i) * 4 + 1] = 0;
  std::filesystem::create_directories(art / "Units");
  std::filesystem::create_directories(art / "Skeleton");
  ASSERT_TRUE(engine::window::SavePng(picture, art / "Units/hero_basic.png"));
  PixelImage part = picture;
  // An all-white picture takes on exactly the tint it is drawn with, so the part's own colour can
  // be expected unchanged.
  std::fill(part.rgba.begin(), part.rgba.end(), 255);
  ASSERT_TRUE(engine::window::SavePng(part, art / "Skeleton/body.png"));

  const auto loaded = engine::anim::SkeletonData::LoadFile(std::string(BUNKER_SOURCE_DIR) + "/content/skeletons/hero_basic.json");
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  PoseHero(engine, loaded.data);
  sprite->color = {0, 1, 0, 1};

  engine::window::PaintOptions options;
  options.artDir = art.Path();
  engine::window::PaintStats stats;
  const float ppu = 1920.0f / 10.0f;
  const auto world = [ppu](float x, float y) { return Vec2{540 + x * ppu, 960 + y * ppu}; };
  const PixelImage image = RenderToImage(engine, 540, 960, options, engine::window::kDefaultFontPath, &stats);
  // The sprite (2 x 2 units at (0, 2)): its picture's top half white tinted green, its lower half dark.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(-0.5f, 2.5f)), 0, 255, 0));
  // The sprite spans world y 1 to 3 with its middle at 2, so 2.5 probes the upper rows of the
  // picture and 1.5 the lower ones. A picture drawn upside down would swap the two results.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(-0.5f, 1.5f)), 0, 0, 0));
  // The body part's picture in the part's colour; no bone dot over it.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(2.2f, -1.3f)), 0x5A, 0x7F, 0xD6));
  // The body bone itself: where the boxes mode shows a dot, the picture must cover the point.
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, world(2.0f, -1.0f)), 0x5A, 0x7F, 0xD6));
  // The folder has one file for the sprite and one for the body part, and both must have been
  // used.
  EXPECT_GE(stats.pictures, 2);
  EXPECT_EQ(stats.names, 0) << "no object or asset name outside the debug overlay";

  options.labels = true;
  // The picture is thrown away here; the count of names is what matters.
  RenderToImage(engine, 540, 960, options, engine::window::kDefaultFontPath, &stats);
  EXPECT_GE(stats.names, 2) << "the sprite's and the skeleton's names in the debug overlay";
}

/// One painter on a 540 x 960 software surface, kept from frame to frame as the window keeps it.
struct KeptPainter {
  // The members are initialised from top to bottom and each needs the one before: the renderer
  // draws into the surface, the painter through the renderer. Reordering them would hand over an
  // uninitialised pointer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  engine::window::ScenePainter painter{renderer};
  KeptPainter() = default;
  // The destructor frees raw SDL pointers, so a copy would free them twice.
  KeptPainter(const KeptPainter&) = delete;
  KeptPainter& operator=(const KeptPainter&) = delete;
  ~KeptPainter() {
    // The software renderer targets the surface, so it goes before the surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  PixelImage Paint(engine::Engine& engine, const engine::window::PaintOptions& options) {
    painter.Paint(engine, options);
    PixelImage image{540, 960, std::vector<std::uint8_t>(540 * 960 * 4)};
    // RGBA32 means the byte order R, G, B, A on every machine, the order the probes read. Rows are
    // 540 * 4 = 2160 bytes apart with no padding.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), 540 * 4);
    return image;
  }
};

TEST_F(ScenePainter, PicturesShowTheirPartsTheRightWayRoundAtAnySizeTurnAndTintFrameAfterFrame) {
  // A picture with a red left half and a blue right half.
  const engine::test::TempDir art;
  PixelImage picture{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255)};
  for (int i = 0; i < 64 * 64; ++i) {
    std::uint8_t* p = &picture.rgba[static_cast<std::size_t>(i) * 4];
    // i % 64 is the column, so columns 0 to 31 are red and 32 to 63 blue in every row.
    p[0] = i % 64 < 32 ? 255 : 0;
    p[1] = 0;
    p[2] = i % 64 < 32 ? 0 : 255;
  }
  std::filesystem::create_directories(art / "Units");
  ASSERT_TRUE(engine::window::SavePng(picture, art / "Units/hero_basic.png"));
  engine::window::PaintOptions options;
  options.artDir = art.Path();
  const float ppu = 1920.0f / 10.0f;
  const auto world = [ppu](float x, float y) { return Vec2{540 + x * ppu, 960 + y * ppu}; };
  const auto at = [&](const PixelImage& image, float x, float y) { return PixelAtScreen(image, kScreen, world(x, y)); };
  KeptPainter kept;

  struct Case {
    const char* what;
    engine::Vec2 size;
  };
  // A large box (over a quarter of a screen's width each way) and a small one.
  for (const Case& c : {Case{"large", {4, 4}}, Case{"small", {1, 1}}}) {
    SCOPED_TRACE(c.what);
    // The middle of the left half is at -q and of the right half at +q: 1 unit for the 4 x 4 box,
    // 0.25 for the 1 x 1 box.
    const float q = c.size.x * 0.25f;  // a quarter of the sprite's width
    sprite->SetSprite("Units/hero_basic", c.size);
    sprite->color = {1, 1, 1, 1};
    sprite->flipX = false;
    // Position and rotation still hold what the previous size left behind, so they are put back
    // before the first frame.
    sprite->GetObject()->SetPosition({0, 2, 0});
    sprite->GetObject()->SetRotation(0.0f);
    // One painter draws all these frames, so anything it keeps from the first must give the same
    // pixels in the second and third.
    for (int frame = 0; frame < 3; ++frame) {  // the same again in the next frames
      const PixelImage image = kept.Paint(engine, options);
      EXPECT_TRUE(SameColor(at(image, -q, 2), 255, 0, 0)) << "frame " << frame;
      EXPECT_TRUE(SameColor(at(image, q, 2), 0, 0, 255)) << "frame " << frame;
    }
    sprite->color = {0.5f, 1, 1, 1};
    PixelImage image = kept.Paint(engine, options);
    // Half of 255 rounds to 128; the picture's red half has no green or blue for the tint to act
    // on.
    EXPECT_TRUE(SameColor(at(image, -q, 2), 128, 0, 0)) << "in its new tint";
    sprite->color = {1, 1, 1, 0.5f};
    image = kept.Paint(engine, options);
    // Half blue over the background: 33 / 2 is about 17, 36 / 2 is 18 and (255 + 43) / 2 is 149.
    // The last argument allows for rounding in the blend.
    EXPECT_TRUE(SameColor(at(image, q, 2), 17, 18, 149, 3)) << "half see-through over the background";
    sprite->color = {1, 1, 1, 1};
    sprite->GetObject()->SetPosition({0, -1, 0});
    image = kept.Paint(engine, options);
    EXPECT_TRUE(SameColor(at(image, -q, -1), 255, 0, 0)) << "moved";
    // At its new height the large box spans y -3 to 1 and the small one -1.5 to -0.5, so y 2 is
    // free in both cases.
    EXPECT_TRUE(SameColor(at(image, -q, 2), 33, 36, 43)) << "nothing left where it was";
    sprite->flipX = true;
    image = kept.Paint(engine, options);
    EXPECT_TRUE(SameColor(at(image, -q, -1), 0, 0, 255)) << "mirrored";
    EXPECT_TRUE(SameColor(at(image, q, -1), 255, 0, 0)) << "mirrored";
    sprite->flipX = false;
    // Turned a quarter, three quarters and a little less than a quarter: the left half below,
    // above, below.
    for (const float degrees : {90.0f, 270.0f, 80.0f}) {
      sprite->GetObject()->SetRotation(degrees);
      image = kept.Paint(engine, options);
      // Positive angles turn counter-clockwise: 90 degrees carries the left half from (-q, 0) to
      // (0, -q), below the centre, and 270 carries it above. At 80 degrees the point (0, -q) is
      // still well inside the left half.
      const float below = degrees == 270.0f ? 1.0f : -1.0f;
      EXPECT_TRUE(SameColor(at(image, 0, -1 + below * q), 255, 0, 0)) << "turned " << degrees;
      EXPECT_TRUE(SameColor(at(image, 0, -1 - below * q), 0, 0, 255)) << "turned " << degrees;
    }
  }
}

TEST_F(ScenePainter, TextsThatRunIntoEachOtherAreFoundUnlessAScreenCoversThem) {
  const auto addText = [&](const char* name, Vec2 at, Vec2 size, const char* words) {
    engine::Object* o = AddRect(name, canvasObject, at, size);
    auto* t = o->AddComponent<engine::ui::Text>();
    // Without wrapping a long text stays on one line, so a narrow box can hold it only if it is
    // drawn smaller.
    t->wrap = false;
    t->text = words;
    t->fontSize = 40;
    t->color = {1, 1, 1, 1};
    return o;
  };
  // Side by side, each text longer than its narrow box: drawn smaller so that neither spills over.
  addText("Left", {-110, 400}, {200, 50}, "Clear: bunker health");
  // The boxes span x 330 to 530 and 550 to 750, 20 units apart, so text spilling from either one
  // soon reaches its neighbour.
  addText("Right", {110, 400}, {200, 50}, "Bunker health 50%+");
  engine::window::PaintStats stats;
  RenderToImage(engine, 540, 960, {}, engine::window::kDefaultFontPath, &stats);
  EXPECT_TRUE(engine::window::OverlappingTexts(stats).empty());

  // Two texts laid over one another are reported, by their paths.
  engine::Object* over = addText("Over", {0, 0}, {600, 60}, "Victory");
  addText("Under", {20, 10}, {600, 60}, "Stage 1");
  RenderToImage(engine, 540, 960, {}, engine::window::kDefaultFontPath, &stats);
  const std::vector<std::string> pairs = engine::window::OverlappingTexts(stats);
  // Two texts make one pair, reported once. The check stops the test before pairs[0] is read from
  // an empty list.
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_NE(pairs[0].find("Canvas/Over"), std::string::npos);
  EXPECT_NE(pairs[0].find("Canvas/Under"), std::string::npos);

  // A mostly opaque screen opened over them hides them: texts of one screen only are compared.
  engine::Object* screen = AddRect("Popup", canvasObject, {0, 0}, {1080, 400});
  // The popup comes last in the tree and covers y 760 to 1160, which takes in both clashing texts
  // near y 960 but not the side-by-side pair at y 1360.
  screen->AddComponent<engine::ui::Image>()->color = {0, 0, 0, 0.8f};
  RenderToImage(engine, 540, 960, {}, engine::window::kDefaultFontPath, &stats);
  EXPECT_TRUE(engine::window::OverlappingTexts(stats).empty());
  // A faint veil does not.
  screen->GetComponent<engine::ui::Image>()->color = {0, 0, 0, 0.2f};
  RenderToImage(engine, 540, 960, {}, engine::window::kDefaultFontPath, &stats);
  // The texts have not moved; with alpha 0.2 instead of 0.8 the pair shows through and counts
  // again.
  EXPECT_EQ(engine::window::OverlappingTexts(stats).size(), 1u);
  (void)over;
}

TEST_F(ScenePainter, WideOutputLetterboxesThePortraitScreen) {
  const PixelImage image = RenderToImage(engine, 800, 400);
  ASSERT_TRUE(image.IsValid());
  // Portrait 1080 x 1920 into 800 x 400: scale 400/1920, bars left and right.
  EXPECT_TRUE(SameColor(image.At(5, 200), 0, 0, 0));
  EXPECT_TRUE(SameColor(image.At(794, 200), 0, 0, 0));
  // The screen is 1080 * 400 / 1920 = 225 pixels wide here, between bars of 287.5. Columns 5 and
  // 794 are in the bars, column 400 is on the screen.
  EXPECT_FALSE(SameColor(image.At(400, 10), 0, 0, 0));
  EXPECT_TRUE(SameColor(PixelAtScreen(image, kScreen, InsideCorner(buttonObject)), 255, 0, 0));

  struct Case {
    Vec2 screen, output;
    float scale;
    Vec2 offset;
  };
  // Fit takes the smaller of the two ratios and halves the space left over: 100 x 100 into 300 x
  // 200 scales by 2 and leaves 100 pixels, so 50 on the left. An empty screen acts like 1 x 1,
  // giving scale 10 instead of a division by zero.
  for (const Case& c : {Case{{1080, 1920}, {540, 960}, 0.5f, {0, 0}}, Case{{1080, 1920}, {800, 400}, 400.0f / 1920, {400 - 1080 * 400.0f / 3840, 0}},
                        Case{{100, 100}, {300, 200}, 2.0f, {50, 0}}, Case{{0, 0}, {10, 10}, 10.0f, {0, 0}}}) {
    const auto m = engine::window::ScreenMapping::Fit(c.screen, c.output);
    EXPECT_FLOAT_EQ(m.scale, c.scale);
    EXPECT_NEAR(m.offset.x, c.offset.x, 1e-3);
    EXPECT_NEAR(m.offset.y, c.offset.y, 1e-3);
    // ToOutput and ToScreen must undo each other, or pointer positions and drawn positions would
    // drift apart.
    const Vec2 back = m.ToScreen(m.ToOutput({12, 34}));
    EXPECT_NEAR(back.x, 12, 1e-3);
    EXPECT_NEAR(back.y, 34, 1e-3);
  }
}

TEST_F(ScenePainter, MissingFontStillDrawsTheTextAsBoxes) {
  engine::window::PaintOptions options;
  const PixelImage withFont = RenderToImage(engine, 360, 640, options);
  const PixelImage boxes = RenderToImage(engine, 360, 640, options, "/nonexistent/font.ttf");
  ASSERT_TRUE(boxes.IsValid());
  Vec2 lower, upper;
  ScreenBox(buttonObject, lower, upper);
  int light = 0;
  for (float x = lower.x + 100; x < upper.x - 100; x += 2) {
    for (float y = lower.y + 50; y < upper.y - 50; y += 2) {
      if (PixelAtScreen(boxes, kScreen, {x, y})[1] > 150) ++light;
    }
  }
  EXPECT_GT(light, 5);
  EXPECT_TRUE(SameColor(PixelAtScreen(boxes, kScreen, InsideCorner(buttonObject)), 255, 0, 0));
  // Proves that the default font was in use in the first picture; had both runs fallen back to
  // boxes, they would be identical.
  EXPECT_NE(withFont.rgba, boxes.rgba);
}

TEST_F(ScenePainter, DebugButtonsDrawOnTopAndNoCameraMeansNoWorld) {
  engine::window::DebugButtons debug;
  debug.Button("Next wave");
  engine::window::PaintOptions options;
  options.debugButtons = &debug;
  const PixelImage image = RenderToImage(engine, 540, 960, options);
  // Debug buttons are placed in output pixels, not screen units, so the image is read directly, 4
  // pixels inside the corner of the first button.
  const auto* p = image.At(static_cast<int>(engine::window::DebugButtons::kMargin + 4),
                           static_cast<int>(engine::window::DebugButtons::kMargin + 4));
  EXPECT_TRUE(SameColor(p, 45, 50, 65, 12)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);

  engine.Find("Main Camera")->SetActive(false);
  const PixelImage noWorld = RenderToImage(engine, 540, 960);
  // The same point, a tenth of a unit inside the sprite's corner, that shows the sprite's colour
  // while the camera is active.
  const auto* where = PixelAtScreen(noWorld, kScreen, {540 - 1920.0f / 10 * 0.9f, 960 + 1920.0f / 10 * 1.1f});
  EXPECT_TRUE(SameColor(where, 33, 36, 43)) << "background where the sprite was";
}

TEST_F(ScenePainter, RenderToPngWritesAPictureOfManyColours) {
  const engine::test::TempDir dir;
  const auto path = dir / "render_to_png.png";
  ASSERT_TRUE(engine::window::RenderToPng(engine, 270, 480, path));
  const auto image = engine::window::LoadPng(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 270);
  EXPECT_GT(DistinctColors(*image), 4u);
  // Removed before the next call, so that the last check can tell that a render with zero width
  // writes no file.
  std::filesystem::remove(path);
  EXPECT_FALSE(engine::window::RenderToPng(engine, 0, 480, path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
