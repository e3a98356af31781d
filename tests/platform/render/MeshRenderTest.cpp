/*
 * Draws small scenes of boxes and judges them by single pixels, mostly the centre for the mesh and
 * a corner for the backdrop. The fixture's camera stands at z -5 and looks along positive z, so a
 * box at the origin fills the middle of the view. A test changes the scene, calls Draw and only
 * then reads, since the pixels are those of the last drawing. The half-blue clear colour tells an
 * empty spot from a drawn one.
 */
#include <functional>

#include "platform/engine/Quality.h"
#include "platform/render/RenderFixture.h"
#include "platform/view3d/Camera.h"
#include "platform/view3d/MeshFilter.h"
#include "platform/view3d/MeshRenderer.h"

namespace vk::render::testing {
namespace {

using engine::Vector3;

class MeshRenderTest : public RenderFixture {
 protected:
  // The base makes the target and renderer first. The clear colour's blue of 0.5 comes out as
  // about 128, the value the tests look for wherever no mesh is drawn.
  void SetUp() override {
    RenderFixture::SetUp();
    engine::GameObject* cam = engine.CreateObject("Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<view3d::Camera>();
    camera->clearColor = {0, 0, 0.5f, 1};
    cam->transform->SetPosition({0, 0, -5});
  }

  // The box has sides of 2, so at the origin its front face lies at z -1, four units from the
  // camera. Each call makes a new mesh and material, so changing one box leaves the others alone.
  view3d::MeshRenderer* AddBox(Vector3 position, engine::Color color) {
    engine::GameObject* obj = engine.CreateObject("Box");
    obj->transform->SetPosition(position);
    obj->AddComponent<view3d::MeshFilter>()->mesh = view3d::Mesh::Box({2, 2, 2});
    auto* mr = obj->AddComponent<view3d::MeshRenderer>();
    mr->sharedMaterial = std::make_shared<view3d::Material>("Part", color);
    return mr;
  }

  // value() throws when the pixel cannot be read, so a bad read ends the test instead of passing
  // as a colour.
  SDL_Color Centre() const { return target->ReadPixel(kWidth / 2, kHeight / 2).value(); }
  SDL_Color Corner() const { return target->ReadPixel(2, 2).value(); }

  view3d::Camera* camera = nullptr;
};

TEST_F(MeshRenderTest, BoxInFrontOfTheCameraCoversTheCentreShaded) {
  AddBox({0, 0, 0}, {1, 0, 0});
  Draw();
  const SDL_Color centre = Centre();
  EXPECT_GT(centre.r, 60) << centre;
  EXPECT_LT(centre.r, 255) << "the front face is turned away from the light a little";
  EXPECT_EQ(centre.g, 0);
  EXPECT_TRUE(Near(Corner(), 0, 0, 128)) << "the camera's clear colour around it";
}

TEST_F(MeshRenderTest, DissolveIsTheShareBuiltFromHiddenThroughGhostToSolid) {
  view3d::MeshRenderer* box = AddBox({0, 0, 0}, {1, 1, 1});
  Draw();
  const SDL_Color solid = Centre();  // no dissolve value: simply there

  box->material().SetFloat("_DissolveAmount", 1.0f);
  Draw();
  EXPECT_EQ(Centre().r, solid.r) << "fully built is solid";

  // Any share between nothing and all is drawn see-through, so even one hundredth has to differ
  // from both the solid box and the bare backdrop.
  box->material().SetFloat("_DissolveAmount", 0.01f);
  Draw();
  const SDL_Color ghost = Centre();
  EXPECT_GT(ghost.r, 0) << "the first step already shows";
  EXPECT_LT(ghost.r, solid.r);
  EXPECT_GT(ghost.b, solid.b / 2) << "the clear colour shows through";

  box->material().SetFloat("_DissolveAmount", 0.6f);
  Draw();
  EXPECT_GT(Centre().r, ghost.r);
  EXPECT_LT(Centre().r, solid.r);

  // Zero is a case of its own and not the faint end of the ghost: the piece stays visible, but
  // with less red than at 0.01.
  box->material().SetFloat("_DissolveAmount", 0.0f);
  Draw();
  const SDL_Color blueprint = Centre();
  EXPECT_FALSE(Near(blueprint, 0, 0, 128)) << "not begun still shows as a faint blueprint";
  EXPECT_LT(blueprint.r, ghost.r) << "fainter than a begun piece";
  EXPECT_GT(blueprint.b, blueprint.r) << "in the blueprint colour, not its own";
}

// A frame whose scene is as it was reuses the last picture of the meshes; every change of what
// the picture is made from must show at the next frame all the same.
TEST_F(MeshRenderTest, ThePictureFollowsEveryChangeOfItsMeshesAndIsKeptWhileNoneChanges) {
  view3d::MeshRenderer* box = AddBox({0, 0, 0}, {1, 0, 0});
  engine::Transform* cam = camera->transform;
  Draw();
  const SDL_Color first = Centre();
  Draw();
  EXPECT_TRUE(Near(Centre(), first.r, first.g, first.b)) << "nothing changed";
  // The cases run in order and each starts from what the last one left. The box is green from
  // "recoloured" onwards, which is why "shown" looks for green, and the camera case needs the
  // small box that the case before it put at x 2.
  const struct {
    const char* what;
    std::function<void()> change;
    std::function<bool(SDL_Color)> shows;
  } cases[] = {
      {"moved aside",
       [&] {
         box->transform->SetPosition({4, 0, 0});
       },
       [](SDL_Color c) { return Near(c, 0, 0, 128); }},
      {"moved back",
       [&] {
         box->transform->SetPosition({0, 0, 0});
       },
       [&](SDL_Color c) { return Near(c, first.r, first.g, first.b); }},
      {"recoloured",
       [&] {
         box->material().color = {0, 1, 0, 1};
       },
       [](SDL_Color c) { return c.g > 60 && c.r == 0; }},
      {"hidden", [&] { box->SetEnabled(false); }, [](SDL_Color c) { return Near(c, 0, 0, 128); }},
      {"shown", [&] { box->SetEnabled(true); }, [](SDL_Color c) { return c.g > 60; }},
      {"a mesh of its own",
       [&] {
         // A side of 0.2 at x 2 spans 1.9 to 2.1, clear of the view's middle until the camera
         // moves to x 2 as well.
         box->GetComponent<view3d::MeshFilter>()->mesh = view3d::Mesh::Box({0.2f, 0.2f, 0.2f});
         box->transform->SetPosition({2, 0, 0});
       },
       [](SDL_Color c) { return Near(c, 0, 0, 128); }},
      {"the camera turned to it",
       [&] {
         cam->SetPosition({2, 0, -5});
       },
       [](SDL_Color c) { return c.g > 60; }},
  };
  for (const auto& c : cases) {
    c.change();
    Draw();
    EXPECT_TRUE(c.shows(Centre())) << c.what << ": " << Centre();
    // Nothing changes between the two draws, so this one may reuse the kept picture, which must
    // already hold the change.
    Draw();
    EXPECT_TRUE(c.shows(Centre())) << c.what << ", drawn again: " << Centre();
  }
}

TEST_F(MeshRenderTest, BackdropBlendsTopToFootWithAGlowBehindTheSubject) {
  camera->clearColor = {0, 0, 0.8f, 1};
  camera->clearColorBottom = engine::Color{0, 0, 0.2f, 1};
  Draw();
  const SDL_Color top = target->ReadPixel(2, 2).value();
  const SDL_Color foot = target->ReadPixel(2, kHeight - 3).value();
  // Blue runs from 0.8 (204) at the top to 0.2 (51) at the foot, a gap of about 153, so 100 leaves
  // room for rounding and for reading two pixels in from the edges.
  EXPECT_GT(top.b, foot.b + 100) << top << " " << foot;
  EXPECT_EQ(top.r, 0);

  camera->glowColor = {1, 0, 0, 0.5f};
  Draw();
  EXPECT_GT(Centre().r, 80) << "the glow's middle";
  EXPECT_EQ(target->ReadPixel(2, 2)->r, 0) << "no glow in the corner";
}

TEST_F(MeshRenderTest, TheFastQualityLevelsDrawTheStageWithoutItsGlow) {
  // On a black backdrop with no mesh, red at the centre can come only from the glow.
  camera->clearColor = engine::Color{0, 0, 0, 1};
  camera->clearColorBottom = engine::Color{0, 0, 0, 1};
  camera->glowColor = {1, 0, 0, 0.5f};
  engine::QualitySettings::SetQualityLevel(1);
  Draw();
  EXPECT_EQ(Centre().r, 0);
  engine::QualitySettings::SetQualityLevel(2);
  Draw();
  EXPECT_GT(Centre().r, 80);
  // The quality level is static and would otherwise carry over into later tests.
  engine::QualitySettings::ResetStatics();
}

// Meshes are passed over by their box before their vertices are moved: one that reaches into the
// view only by its edge still draws there, and the box is the vertices' own, not a stale record.
TEST_F(MeshRenderTest, AMeshReachingIntoTheViewByItsEdgeDrawsThere) {
  const engine::Vector2 size{float(kWidth), float(kHeight)};
  // Its left face a sixth of the view in from the right edge, its centre beyond that edge.
  float x = 0;
  while (camera->WorldToScreenPoint({x - 1, 0, -1}, size).x < kWidth * 5 / 6.0f) x += 0.05f;
  // The loop stops with the left face near pixel 225 of 270. The centre has to lie past 270, so a
  // check of the centre point alone would drop the mesh, while its box still overlaps the view.
  ASSERT_GT(camera->WorldToScreenPoint({x, 0, -1}, size).x, float(kWidth));
  AddBox({x, 0, 0}, {1, 0, 0});
  Draw();
  EXPECT_GT(target->ReadPixel(kWidth - 3, kHeight / 2)->r, 60) << "its edge is in the view";
  EXPECT_TRUE(Near(Centre(), 0, 0, 128)) << "and nothing of it in the middle";

  // Vertices moved after the mesh last reckoned its box: they are drawn where they are.
  auto moved = view3d::Mesh::Box({2, 2, 2});
  // The recorded box is put 500 units aside while the vertices stay around the origin. Going by
  // this record would pass the mesh over, and the centre would not turn green.
  moved->bounds = {{500, 0, 0}, {1, 1, 1}};
  view3d::MeshRenderer* centre = AddBox({0, 0, 0}, {0, 1, 0});
  centre->gameObject->GetComponent<view3d::MeshFilter>()->mesh = moved;
  Draw();
  EXPECT_GT(Centre().g, 60) << Centre();
}

TEST_F(MeshRenderTest, NearerMeshWinsAndHiddenOnesDoNotDraw) {
  // Eight units from the camera, against five for the red box, and straight behind it.
  AddBox({0, 0, 3}, {0, 1, 0});
  view3d::MeshRenderer* front = AddBox({0, 0, 0}, {1, 0, 0});
  Draw();
  EXPECT_GT(Centre().r, 0);
  EXPECT_EQ(Centre().g, 0) << "the far box is behind the near one";

  front->SetEnabled(false);
  Draw();
  EXPECT_GT(Centre().g, 0);

  AddBox({0, 0, -10}, {1, 1, 1});  // behind the camera
  camera->gameObject->SetActive(false);
  Draw();
  // The green box is still enabled, yet the result is black: without an active camera neither the
  // meshes nor the clear colour are drawn.
  EXPECT_TRUE(Near(Centre(), 0, 0, 0)) << "no camera, no 3D";
}

}  // namespace
}  // namespace vk::render::testing
