/*
 * Checks what the renderer puts on screen for images, masks, canvases, buttons, particles and edge
 * smoothing. A test builds objects with the fixture's Box, adds components, calls Draw and then
 * samples single canvas points or counts pixels over the whole target. Sample points are chosen so
 * that only one outcome gives the expected colour, which means that moving a box usually means
 * moving its points too. Changes to a component show up only after the next Draw. Smoothing is
 * switched on by the tests that need it, and those count in-between greys instead of comparing
 * pictures.
 */
#include <SDL_image.h>

#include <filesystem>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Quality.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/Image.h"

namespace vk::render::testing {
namespace {

using engine::Color;
using engine::Vector2;
using ui::Image;

class UiRenderTest : public RenderFixture {
 protected:
  // Returns the new component so that a test can change its type, sprite or fill between two Draw
  // calls.
  Image* AddImage(engine::GameObject* obj, Color color) {
    auto* image = obj->AddComponent<Image>();
    image->color = color;
    return image;
  }
};

TEST_F(UiRenderTest, PanelIsFilledInItsColourWithRoundedCorners) {
  Image* panel = AddImage(Box("Panel", {-270, 480}, {400, 400}), {1, 0, 0});
  panel->type = Image::Type::Sliced;
  Draw();
  EXPECT_TRUE(Near(At({-270, 480}), 255, 0, 0)) << At({-270, 480});
  EXPECT_TRUE(Near(At({-270, 480 + 190}), 255, 0, 0)) << "middle of the top edge";
  // The point lies 4 units inside both edges of the corner, so it belongs to the box. A rounding
  // radius above about 14 cuts it off, because its distance from the arc's centre, (r - 4) times
  // 1.41, is then more than r.
  EXPECT_TRUE(Near(At({-270 - 196, 480 + 196}), 0, 0, 0)) << "the corner is cut off";

  panel->type = Image::Type::Simple;
  Draw();
  EXPECT_TRUE(Near(At({-270 - 196, 480 + 196}), 255, 0, 0)) << "a plain box keeps its corners";

  // A name the sprite book lacks shows as an ellipse in the image's colour.
  panel->sprite = "ico_not_in_the_book";
  Draw();
  EXPECT_TRUE(Near(At({-270, 480}), 255, 0, 0));
  // In an ellipse with half axes of 200, this point gives 0.9 squared twice, 1.62 in all. That is
  // more than 1, so it lies outside.
  EXPECT_TRUE(Near(At({-270 - 180, 480 + 180}), 0, 0, 0));
}

// Runs one image through a table of fill settings and samples points on both sides of each fill's
// border.
TEST_F(UiRenderTest, FilledImagesShowOnlyTheirFillAmount) {
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vector2> filled, empty;  // offsets from the image's centre
  };
  // The box reaches 200 from its centre. A vertical fill of 0.25 from the bottom therefore covers
  // offsets -200 to -100: -150 is lit while 0 and 150 are not. Three quarters anticlockwise from
  // the bottom pass through bottom right, top right and top left, leaving the bottom left empty.
  const std::vector<Case> cases{
      {Image::FillMethod::Horizontal, Image::Left, true, 0.5f, {{-100, 0}}, {{100, 0}}},
      {Image::FillMethod::Horizontal, Image::Right, true, 0.5f, {{100, 0}}, {{-100, 0}}},
      {Image::FillMethod::Vertical, Image::Bottom, true, 0.25f, {{0, -150}}, {{0, 0}, {0, 150}}},
      // A quarter turn clockwise from the top fills the top-right quarter only.
      {Image::FillMethod::Radial360,
       Image::Origin360Top,
       true,
       0.25f,
       {{100, 100}},
       {{-100, 100}, {-100, -100}, {100, -100}}},
      {Image::FillMethod::Radial360,
       Image::Origin360Bottom,
       false,
       0.75f,
       {{100, -100}, {100, 100}, {-100, 100}},
       {{-100, -100}}},
      {Image::FillMethod::Horizontal, Image::Left, true, 0, {}, {{-100, 0}, {100, 0}}},
  };
  const Vector2 centre{270, 480};
  // The image is shared by all cases, so the loop sets the four fill fields anew each round and
  // nothing carries over from the case before.
  Image* image = AddImage(Box("Fill", centre, {400, 400}), {0, 0, 1});
  image->type = Image::Type::Filled;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    Draw();
    for (const Vector2 at : c.filled)
      EXPECT_TRUE(Near(At(centre + at), 0, 0, 255))
          << "case " << i << " at " << at.x << "," << at.y;
    for (const Vector2 at : c.empty)
      EXPECT_TRUE(Near(At(centre + at), 0, 0, 0)) << "case " << i << " at " << at.x << "," << at.y;
  }
}

// The mask covers x -100 to 100 and y -580 to -380, while its child is 800 wide and would reach x
// 400 without it.
TEST_F(UiRenderTest, MaskClipsChildrenToItsBox) {
  engine::GameObject* mask = Box("Mask", {0, -480}, {200, 200});
  mask->AddComponent<ui::ClipMask>();
  // The position is relative to the parent, so this child sits at the mask's centre, y -480 on the
  // canvas.
  AddImage(Box("Wide", {0, 0}, {800, 100}, mask), {0, 1, 0});
  AddImage(Box("Outside", {0, -800}, {800, 100}), {1, 1, 1});
  Draw();
  EXPECT_TRUE(Near(At({0, -480}), 0, 255, 0));
  EXPECT_TRUE(Near(At({80, -480}), 0, 255, 0));
  // Inside the child's own box but outside the mask, so only clipping can make this point dark.
  EXPECT_TRUE(Near(At({250, -480}), 0, 0, 0)) << "clipped by the mask";
  EXPECT_TRUE(Near(At({300, -800}), 255, 255, 255)) << "the mask does not reach its siblings";
}

TEST_F(UiRenderTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  // The high canvas is made first, so only sortingOrder can put it on top.
  engine::GameObject* top = ui::CreateCanvas(engine, "Top");
  top->GetComponent<ui::Canvas>()->sortingOrder = 5;
  AddImage(Box("Popup", {-150, 0}, {100, 100}, top), {0, 0, 1});
  AddImage(Box("Under", {0, 0}, {400, 400}), {1, 0, 0});
  AddImage(Box("Over", {100, 0}, {400, 400}), {0, 1, 0});
  Draw();
  // Three points, one per rule. The first is covered by Under alone, the second lies where Under
  // and Over overlap and the later sibling wins, and the third lies where Popup overlaps Under.
  EXPECT_TRUE(Near(At({-180, 150}), 255, 0, 0));
  EXPECT_TRUE(Near(At({50, 0}), 0, 255, 0));
  EXPECT_TRUE(Near(At({-150, 0}), 0, 0, 255));

  top->SetActive(false);
  Draw();
  // Over starts at x -100, so with the popup gone this point shows Under.
  EXPECT_TRUE(Near(At({-150, 0}), 255, 0, 0)) << "an inactive canvas is not drawn";
}

// The image is white, so the colour read back is the button's tint itself.
TEST_F(UiRenderTest, PressedOrDisabledButtonTintsItsTargetGraphic) {
  engine::GameObject* obj = Box("Button", {0, 0}, {300, 200});
  Image* image = AddImage(obj, Color::White());
  auto* button = obj->AddComponent<ui::Button>();
  button->targetGraphic = image;
  Draw();
  EXPECT_TRUE(Near(At({0, 0}), 255, 255, 255));

  // A press that is refused would leave the normal tint, so the test stops here instead of
  // misreading the next picture.
  ASSERT_TRUE(button->SimulatePress());
  Draw();
  // The pressed tint is 0.78 of white: 0.78 times 255 is 198.9, which rounds to 199.
  EXPECT_TRUE(Near(At({0, 0}), 199, 199, 199)) << At({0, 0});

  // The press is released first, so the next picture depends on the disabled state alone.
  button->SimulateRelease();
  button->interactable = false;
  Draw();
  // Disabled: 0.78 grey at half alpha over black.
  EXPECT_TRUE(Near(At({0, 0}), 100, 100, 100)) << At({0, 0});
}

TEST_F(UiRenderTest, ScaledAndInactiveObjectsFollowTheirTransforms) {
  engine::GameObject* obj = Box("Pop", {0, 0}, {200, 200});
  AddImage(obj, {1, 1, 0});
  obj->transform->SetLocalScale({2, 2, 1});
  Draw();
  // The box reaches only x 100 at its own size and x 200 at double scale, so 180 is lit only if
  // the scale is applied.
  EXPECT_TRUE(Near(At({180, 0}), 255, 255, 0)) << "twice as wide while scaled up";

  obj->SetActive(false);
  Draw();
  EXPECT_TRUE(Near(At({0, 0}), 0, 0, 0));
}

TEST_F(UiRenderTest, ParticlesShowAsSquaresInTheirColour) {
  engine::GameObject* obj = Box("Sparks", {-200, 300}, {10, 10});
  auto* ps = obj->AddComponent<anim::ParticleSystem>();
  // Clearing first makes the count after Emit exactly the three asked for. The start values are
  // set before Emit so that the new particles are made with them.
  ps->Clear();
  ps->startSpeed = 0;
  ps->startSize = 40;
  ps->startColor = {1, 0, 1};
  ps->Emit(3);
  ASSERT_EQ(ps->ParticleCount(), 3);
  Draw();
  const engine::Vector3 where = ps->WorldPosition(ps->Particles()[0]);
  EXPECT_TRUE(Near(At({where.x, where.y}), 255, 0, 255)) << At({where.x, where.y});
  // A particle of size 40 reaches 20 from its centre, so a point 60 away has to be dark.
  EXPECT_TRUE(Near(At({where.x + 60, where.y}), 0, 0, 0));
}

TEST_F(UiRenderTest, ScreenshotIsAPngOfTheWindowSize) {
  AddImage(Box("Panel", {0, 0}, {1080, 1920}), {0, 0.5f, 1});
  Draw();
  // The process id in the name keeps test runs that overlap in time out of each other's directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("vk_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto png = dir / "shot.png";
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshot(png, &error)) << error;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, kWidth);
  EXPECT_EQ(loaded->h, kHeight);
  // The loaded surface may have another pixel layout. After the conversion the bytes run red,
  // green, blue, alpha on any machine.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  // Steps to the middle pixel by rows of pitch bytes, since a row may be padded beyond four bytes
  // per pixel. Green 0.5 comes out as 127.5, so 128 is expected with a margin of 2.
  const auto* px =
      static_cast<const Uint8*>(rgba->pixels) + (kHeight / 2) * rgba->pitch + (kWidth / 2) * 4;
  EXPECT_NEAR(px[0], 0, 2);
  EXPECT_NEAR(px[1], 128, 2);
  EXPECT_NEAR(px[2], 255, 2);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);

  // The directory named missing was not created, so the save has to fail and name the path in its
  // error.
  EXPECT_FALSE(renderer->SaveScreenshot(dir / "missing" / "shot.png", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// Creation reports failure through a null result and a filled error string, and does not need the
// fixture's window.
TEST(RendererCreate, RefusesANullTarget) {
  std::string error;
  EXPECT_EQ(Renderer::Create(nullptr, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(UiRenderTest, SupersamplingSmoothsEdgesAndSoftwareWindowsDoWithout) {
  // A white disc on black: drawn straight, its rim has only the two colours; drawn at twice the
  // size and scaled down, the rim has pixels in between.
  auto* disc = Box("disc", {0, 0}, {600, 600})->AddComponent<ui::Image>();
  disc->sprite = "ellipse-not-in-any-book";
  // Counts pixels whose red is strictly between 20 and 235. On a white shape over black these can
  // only come from a smoothed edge.
  const auto greys = [&] {
    int between = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const SDL_Color c = target->ReadPixel(x, y).value();
        if (c.r > 20 && c.r < 235) ++between;
      }
    return between;
  };
  Draw();
  EXPECT_EQ(greys(), 0);
  renderer->SetSupersampling(2);
  Draw();
  EXPECT_GT(greys(), 100);
  EXPECT_EQ(At({0, 0}).r, 255) << "the inside keeps its colour";
  EXPECT_EQ(Renderer::WindowSupersampling(target->Renderer()), 1) << "a software renderer";
  // A quality level without smoothing draws at 1x whatever the renderer could do.
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kNoSupersampling);
  // The renderer is still set to 2 here, so the quality level has to win at draw time for the
  // greys to vanish.
  Draw();
  EXPECT_EQ(greys(), 0);
  // The quality level is static, and left as it is it would also apply to tests that run later in
  // the same process.
  engine::QualitySettings::ResetStatics();
}

TEST_F(UiRenderTest, FeatheredEdgesAreSoftWhereverTheShapeIsAndStayAtIt) {
  // Software windows smooth edges with a rim instead of supersampling.
  renderer->SmoothEdgesForWindow();
  EXPECT_EQ(renderer->Supersampling(), 1);
  EXPECT_GT(renderer->Feathering(), 0);

  // Counts the pixels between white and black, and the lit ones outside a canvas box.
  const auto survey = [&](Vector2 centre, Vector2 size, int* outside) {
    int between = 0;
    *outside = 0;
    // Canvas y grows upwards, so adding half the height gives the top-left screen corner, and
    // subtracting it gives the bottom-right one.
    const Vector2 lo =
        ui::CanvasToScreen({centre.x - size.x / 2, centre.y + size.y / 2}, kWidth, kHeight);
    const Vector2 hi =
        ui::CanvasToScreen({centre.x + size.x / 2, centre.y - size.y / 2}, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const SDL_Color c = target->ReadPixel(x, y).value();
        if (c.r > 20 && c.r < 235) ++between;
        // Three pixels of slack around the box leave room for the soft rim itself. The brightness
        // limit of 8 is lower than the one for greys, so even a faint stray rim is caught.
        const bool near = x >= lo.x - 3 && x <= hi.x + 3 && y >= lo.y - 3 && y <= hi.y + 3;
        if (c.r > 8 && !near) ++*outside;
      }
    return between;
  };
  struct Case {
    const char* sprite;
    Image::Type type;
    Vector2 scale;  // a coin turning edge-on is squashed across
  };
  // At scale 0.02 the 600 wide coin is 12 units across, and at 0 it has no width at all. A rim
  // built outwards from so thin a shape could easily shoot past its box.
  const std::vector<Case> cases{
      {"ellipse-not-in-any-book", Image::Type::Simple, {1, 1}},
      {"panel", Image::Type::Sliced, {1, 1}},
      {"ico_coin", Image::Type::Simple, {1, 1}},
      {"ico_coin", Image::Type::Simple, {0.02f, 1}},
      {"ico_coin", Image::Type::Simple, {0.0f, 1}},
      {"panel", Image::Type::Filled, {1, 1}},
  };
  const Vector2 centre{0, 0}, size{600, 600};
  auto* obj = Box("shape", centre, size);
  Image* image = AddImage(obj, Color::White());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + " squashed to " + std::to_string(c.scale.x));
    image->sprite = c.sprite;
    image->type = c.type;
    image->fillAmount = 0.5f;
    obj->transform->SetLocalScale({c.scale.x, c.scale.y, 1});
    Draw();
    int outside = 0;
    // Only the width is scaled for the expected box, because the vertical scale is 1 in all the
    // cases.
    const int between = survey(centre, {size.x * c.scale.x, size.y}, &outside);
    EXPECT_EQ(outside, 0) << "no rim reaches past the shape's own box";
    // The squashed coins are held only to the rule about staying inside, as too little of them is
    // left to expect a set number of soft pixels.
    if (c.scale.x > 0.5f) {
      EXPECT_GT(between, 50) << "the rim softens the edge";
    }
  }
  // The last case left a half-filled panel on the image, so scale, sprite and type are set back
  // before the middle of a whole disc is checked.
  obj->transform->SetLocalScale({1, 1, 1});
  image->sprite = "ellipse-not-in-any-book";
  image->type = Image::Type::Simple;
  Draw();
  EXPECT_EQ(At({0, 0}).r, 255) << "the inside keeps its colour";
}

}  // namespace
}  // namespace vk::render::testing
