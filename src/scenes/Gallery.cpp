/*
 * Builds the shooting gallery's 3D world and hands its parts to a ShootingGalleryController placed
 * on the main UI object. BuildGallery loads the content, registers the templates, then creates the
 * locations, spawn point, aim marker, camera stop and guns under one root, and last calls
 * BuildGalleryWindows with the filled controller. Locations, guns and the root itself are left
 * inactive. The controller also gets two lists of objects: the main screen's, which go while the
 * gallery is on, and the root, which comes in their place.
 */
#include "scenes/Gallery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/UiController.h"
#include "guns/Catalogue.h"
#include "guns/CatalogueTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/physics/Physics.h"
#include "platform/view3d/Camera.h"
#include "platform/view3d/MeshRenderer.h"
#include "rewards/gallery/GalleryContent.h"
#include "rewards/gallery/GalleryTemplates.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/gallery/ShootingGunData.h"

namespace vk::scenes {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using gallery::Solid;
using view3d::Mesh;

namespace {

// The gallery's world: the camera looks down +x at a conveyor that runs along -z at x = 0.
constexpr Vector3 kCameraStop{-9, 2.3f, 0};
constexpr Vector3 kCameraTurn{8, 90, 0};
constexpr Vector3 kGunPlace{-6.2f, 0.75f, 0.55f};
constexpr float kGunScale = 0.3f;
// Height of the belt's upper surface. The conveyor is 0.3 thick and centred 0.15 lower, and the
// rails and legs are measured from here as well, so they all move together.
constexpr float kBeltTop = 0.9f;
// Middle of the wall, which is 0.3 thick, so its near face is at x = 2.85. The trim at kWallX -
// 0.17 is 0.05 thick and reaches 2.805: it stands out from the wall instead of lying level with
// it.
constexpr float kWallX = 3;
constexpr const char* kShootClip = "Sounds/shot";
constexpr const char* kReloadClip = "Sounds/reload";

Color Darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

GameObject* Static(GameObject* obj, Vector3 size, const char* tag = nullptr) {
  obj->AddComponent<physics::Collider>()->size = size;
  if (tag) obj->tag = tag;
  return obj;
}

// A long bar along z as short pieces: the 3D view sorts whole triangles by their middles, and a
// bar's long faces would sort as though all of it were as near as its middle.
void Strip(const std::string& name, Transform* parent, Vector3 size, Color colour, Vector3 at) {
  constexpr float kPiece = 2;
  // Rounds up and then shrinks the pieces to fit: a length of 11 gives 6 pieces of about 1.83, and
  // 24 gives 12 of exactly 2. At least one piece is kept, so the division below never has a zero
  // divisor.
  const int pieces = std::max(1, int(std::ceil(size.z / kPiece)));
  const float length = size.z / float(pieces);
  const auto mesh = Mesh::Box({size.x, size.y, length});
  for (int k = 0; k < pieces; ++k)
    Solid(fmt::format("{}_{}", name, k), parent, mesh, colour,
          {at.x, at.y, at.z - size.z * 0.5f + length * (float(k) + 0.5f)});
}

void BuildLocation(GameObject* loc, const gallery::LocationData& data, size_t index) {
  Transform* t = loc->transform;
  // The floor is tiled: a triangle reaching behind the camera is not drawn, so one big slab
  // under the camera would vanish whole.
  GameObject* floor = engine::GameObject::Create("floor", t);
  // One slab carries the collider for the whole floor, with its top at y = 0. The tiles are for
  // drawing only: centred 0.095 above the slab's middle and 0.01 thick, they also end at 0.
  Static(floor, {18, 0.2f, 24})->transform->SetLocalPosition({-3, -0.1f, 0});
  // Thin, so the tiles' sides cannot show through their neighbours' tops.
  const auto tile = Mesh::Box({2, 0.01f, 2});
  // Tile centres run from x = -7 to 3 in the location's space, so the nearest edge is at -8, just
  // in front of the camera at -9. Another column on the near side would reach behind the camera
  // and not be drawn.
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 12; ++k)
      Solid(fmt::format("floor_{}_{}", i, k), floor->transform, tile,
            (i + k) % 2 ? data.floor : Darker(data.floor, 0.85f),
            {-4 + 2.0f * float(i), 0.095f, -11 + 2.0f * float(k)});
  Static(Solid("wall", t, Mesh::Box({0.3f, 12, 24}), data.wall, {kWallX, 5, 0}), {0.3f, 12, 24},
         "wall");
  Strip("trim", t, {0.05f, 0.35f, 24}, data.trim, {kWallX - 0.17f, 3.4f, 0});
  Strip("skirting", t, {0.05f, 0.5f, 24}, Darker(data.wall, 0.6f), {kWallX - 0.17f, 0.25f, 0});
  Static(Solid("conveyor", t, Mesh::Box({1.3f, 0.3f, 11}), data.conveyor, {0, kBeltTop - 0.15f, 1}),
         {1.3f, 0.3f, 11});
  // Each rail is 0.14 wide and centred 0.72 out, so its inner edge meets the belt's at 0.65. It
  // rises 0.1 above the belt.
  for (const float x : {-0.72f, 0.72f})
    Strip(x < 0 ? "rail_front" : "rail_back", t, {0.14f, 0.16f, 11}, data.trim,
          {x, kBeltTop + 0.02f, 1});
  for (int k = 0; k < 3; ++k)
    Solid(fmt::format("leg_{}", k), t, Mesh::Box({1.1f, kBeltTop - 0.3f, 0.15f}),
          Darker(data.conveyor, 0.55f), {0, (kBeltTop - 0.3f) * 0.5f, -1.3f + 2.2f * float(k)});
  // Each place has its own furniture so a visit looks different from the last.
  if (index % 3 == 0) {
    // The turn of 90 about z points the cylinders' flat ends at the camera. The smaller disc lies
    // 0.03 nearer, so it shows in front of the larger.
    for (int k = 0; k < 3; ++k) {
      const float z = -2.4f + 2.4f * float(k);
      Solid(fmt::format("poster_{}", k), t, Mesh::Cylinder(0.55f, 0.04f, 20), data.trim,
            {kWallX - 0.17f, 4.4f, z}, {0, 0, 90});
      Solid(fmt::format("poster_eye_{}", k), t, Mesh::Cylinder(0.25f, 0.05f, 16), data.sky,
            {kWallX - 0.2f, 4.4f, z}, {0, 0, 90});
    }
  } else if (index % 3 == 1) {
    // Crates stacked against the wall behind the conveyor.
    const Vector3 crates[] = {{2.2f, 0.4f, -1.9f},
                              {2.2f, 0.4f, -1.0f},
                              {2.2f, 1.2f, -1.45f},
                              {2.2f, 0.4f, 1.8f},
                              {2.2f, 0.4f, 2.7f}};
    // Crates are 0.8 on a side: a centre at 0.4 rests on the floor, and the one at 1.2 sits on the
    // first two, midway between them at z = -1.45. The turn grows by 8 degrees with each crate.
    for (size_t k = 0; k < std::size(crates); ++k)
      Static(
          Solid(fmt::format("crate_{}", k), t, Mesh::Box({0.8f, 0.8f, 0.8f}),
                k % 2 ? data.trim : Darker(data.trim, 0.75f), crates[k], {0, 8.0f * float(k), 0}),
          {0.8f, 0.8f, 0.8f});
  } else {
    for (int k = 0; k < 2; ++k)
      Strip(fmt::format("neon_{}", k), t, {0.04f, 0.08f, 24}, data.trim,
            {kWallX - 0.18f, 1.4f + 1.0f * float(k), 0});
    Solid("sign", t, Mesh::Box({0.04f, 1.1f, 3.2f}), data.sky, {kWallX - 0.2f, 3.7f, 0});
  }
  loc->SetActive(false);
}

// A cross of thin bars facing the camera, with a dot in the middle.
void BuildAimMarker(Transform* marker) {
  const Color red{1, 0.25f, 0.2f, 1};
  // Turns the marker's x axis along the world's z, so the cross, laid out in x and y, faces the
  // camera.
  marker->SetLocalEulerAngles({0, 90, 0});
  Solid("dot", marker, Mesh::Box({0.05f, 0.05f, 0.02f}), Color::White());
  for (int k = 0; k < 4; ++k) {
    // Bars 0 and 1 are the upright ones, above and below; 2 and 3 lie to the sides. Each is 0.14
    // long and centred 0.14 out, so it covers 0.07 to 0.21 and leaves a gap round the dot.
    const bool vertical = k < 2;
    const float side = k % 2 == 0 ? 1.0f : -1.0f;
    const Vector3 size = vertical ? Vector3{0.035f, 0.14f, 0.02f} : Vector3{0.14f, 0.035f, 0.02f};
    const Vector3 at = vertical ? Vector3{0, side * 0.14f, 0} : Vector3{side * 0.14f, 0, 0};
    Solid(fmt::format("bar_{}", k), marker, Mesh::Box(size), red, at);
  }
  // Has to run after the dot and bars exist, since the layer is set on each of them separately.
  for (Transform* child : marker->Children())
    child->gameObject->layer = gallery::ShootingGalleryController::kTransparentLayer;
}

gallery::ShootingGunData* BuildGun(engine::Engine& engine, Transform* parent,
                                   const gallery::GalleryGunData& data,
                                   const std::string& modelTemplate, size_t index) {
  GameObject* obj = engine.CreateObject(fmt::format("galleryGun_{}", index), parent);
  obj->transform->SetLocalPosition(kGunPlace);
  obj->transform->SetLocalEulerAngles({0, 90, 0});
  auto* gun = obj->AddComponent<gallery::ShootingGunData>();
  gun->nameGun = data.nameGun;
  gun->countBullets = data.countBullets;
  gun->curProjectile = data.projectile;
  gun->curGun = data.gun;
  gun->randomSpread = data.randomSpread;
  gun->damage = data.damage;
  gun->hideMuzle = data.hideMuzle;
  gun->projectile = gallery::kBulletTemplate;

  GameObject* model = engine.CreateObject("model", obj->transform);
  model->transform->SetLocalScale(Vector3::One() * kGunScale);
  // If no instance comes back, the model object stays empty and the gun is still built with its
  // data, muzzle and animator.
  if (GameObject* shown = engine.Instantiate(modelTemplate, model->transform)) {
    shown->transform->SetLocalPosition({});
    // The gallery's copy is always whole: its own materials, fully materialised.
    for (auto* mr : shown->GetComponentsInChildren<view3d::MeshRenderer>(true))
      if (mr->sharedMaterial && mr->sharedMaterial->HasFloat(guns::kDissolveAmount))
        mr->material().SetFloat(guns::kDissolveAmount, 1);
  }
  auto* pose = obj->AddComponent<gallery::GalleryGunPose>();
  pose->model = model->transform;

  // The muzzle is a child of the gun and not of the model, so its offset is not shrunk by
  // kGunScale.
  GameObject* muzzle = engine.CreateObject("pivotForProjectile", obj->transform);
  muzzle->transform->SetLocalPosition({0, 0.05f, 0.75f});
  gun->pivotForProjectile = muzzle->transform;
  if (data.muzzleFlash) {
    GameObject* flash = engine.CreateObject("muzleFlash", muzzle->transform);
    flash->layer = gallery::ShootingGalleryController::kTransparentLayer;
    Solid("core", flash->transform, Mesh::Sphere(0.12f, 6, 10), data.flashColour)->layer =
        flash->layer;
    Solid("spike_a", flash->transform, Mesh::Box({0.05f, 0.5f, 0.05f}), data.flashColour, {},
          {0, 0, 45})
        ->layer = flash->layer;
    Solid("spike_b", flash->transform, Mesh::Box({0.05f, 0.5f, 0.05f}), data.flashColour, {},
          {0, 0, -45})
        ->layer = flash->layer;
    flash->SetActive(false);
    gun->muzleFlash = flash;
  }
  if (data.shells) {
    GameObject* port = engine.CreateObject("bulletOut", obj->transform);
    port->transform->SetLocalPosition({0.2f, 0.25f, 0.1f});
    gun->bulletOut = port->transform;
  }

  // Reload goes back to idle through its exit transition, so whoever starts it does not have to
  // end it.
  auto* animator = obj->AddComponent<anim::Animator>();
  animator->AddState("idle", 1, /*loop=*/true);
  animator->AddState("Reload", 0.5f);
  animator->AddTransition("Reload", "idle", anim::Condition::OnExit());
  animator->defaultState = "idle";
  gun->gunAnimator = animator;

  audio::AudioSystem& audio = audio::Audio::Current();
  gun->shootClip = audio.LoadClip(kShootClip);
  gun->reloadClip = audio.LoadClip(kReloadClip);
  obj->SetActive(false);
  return gun;
}

}  // namespace

bool BuildGallery(MainScreen& s, std::string* error) {
  // Content is loaded before anything is created, so a failure here adds nothing to the scene;
  // error must not be null.
  gallery::GalleryContentResult loaded = gallery::LoadGalleryContent();
  if (!loaded.Ok()) {
    *error = loaded.error;
    return false;
  }
  const gallery::GalleryContent& content = loaded.content;
  engine::Engine& engine = s.canvas->gameObject->GetEngine();
  const gallery::GalleryTemplateNames names = gallery::RegisterGalleryTemplates(engine, content);

  // The controller sits on the UI object, outside the gallery's root, so switching the root off
  // does not put it to sleep.
  auto* g = s.ui->gameObject->AddComponent<gallery::ShootingGalleryController>();
  g->speedConveyor = content.conveyorSpeed;
  g->maxBulletHoles = content.maxBulletHoles;
  g->allBulletHits = names.bulletHoles;
  for (const auto& set : names.targetSets) g->objectsByLevel.push_back({set});

  GameObject* root = engine.CreateObject("ShootingGallery");
  for (size_t i = 0; i < content.locations.size(); ++i) {
    GameObject* loc = engine.CreateObject(fmt::format("Location_{}", i), root->transform);
    BuildLocation(loc, content.locations[i], i);
    // Location and sky are pushed together because the same index must fit both lists. The guns
    // and their icons further down are paired the same way.
    g->allLocation.push_back(loc);
    g->allLocationSky.push_back(content.locations[i].sky);
  }
  GameObject* spawn = engine.CreateObject("spawnPoint", root->transform);
  spawn->transform->SetLocalPosition(content.spawnPosition);
  spawn->transform->SetLocalEulerAngles(content.spawnRotation);
  g->spawnPoint = spawn->transform;

  GameObject* aim = engine.CreateObject("spriteAim", root->transform);
  BuildAimMarker(aim->transform);
  aim->transform->SetLocalPosition({-1.8f, 1.9f, 0});
  g->spriteAim = aim->transform;

  GameObject* stop = engine.CreateObject("pivotForShootingGallery", root->transform);
  stop->transform->SetLocalPosition(kCameraStop);
  stop->transform->SetLocalEulerAngles(kCameraTurn);
  s.ui->pivotForShootingGallery = stop->transform;

  // Each gallery gun looks like the main-game gun it is tested against.
  const std::vector<std::string> models = guns::TemplateNames(*s.content->catalogue);
  GameObject* held = engine.CreateObject("galleryGuns", root->transform);
  for (size_t i = 0; i < content.guns.size(); ++i) {
    // An index outside the catalogue, negative or too large, yields an empty template name, and
    // the gun is built all the same so that the lists stay in step.
    const int mainGun = gallery::ShootingGalleryController::MainGunIndexFor(int(i));
    const std::string model =
        mainGun >= 0 && mainGun < int(models.size()) ? models[size_t(mainGun)] : std::string();
    g->allGunForShoot.push_back(BuildGun(engine, held->transform, content.guns[i], model, i));
    g->allGunIcon.push_back(content.guns[i].icon);
  }
  root->SetActive(false);

  if (s.ui->_cameraGun) {
    g->cam = s.ui->_cameraGun->gameObject->GetComponent<view3d::Camera>();
    // Keeps the field of view the camera has at build time; without a camera this field is left as
    // it was.
    if (g->cam) g->fovOutMode = g->cam->fieldOfView;
  }

  // The main screen goes while the gallery is on; the gallery's world and screens come.
  for (const char* name : {"ground_top", "ground_bottom", "settings_bt", "income_strip", "gun_view",
                           "ammo_strip", "tabs", "scrollRectMiddlePanel", "pivotForGun"})
    if (GameObject* obj = engine.Find(name)) g->allObjectForToEnterTheMode.push_back(obj);
  if (s.topBar) g->allObjectForToEnterTheMode.push_back(s.topBar->gameObject);
  g->allObjectForToExitTheMode.push_back(root);

  BuildGalleryWindows(s, *g);
  return true;
}

}  // namespace vk::scenes
