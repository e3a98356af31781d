#include "core/UiController.h"
#include "guns/Rotator.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Canvas.h"
#include "platform/view3d/Camera.h"
#include "scenes/MainSceneParts.h"

namespace vk::scenes {

namespace {

constexpr float kTurnDegreesPerSecond = 20;
constexpr float kGlideSpeed = 3;
constexpr size_t kFullViewStop = 3;
// Where the wallet eases the gun pivot to; the catalogue gives the stops about the model there.
constexpr engine::Vector3 kGunRestPlace{0, 0.5f, 0};

// The gun view box as a share of the canvas, counted from its bottom-left corner.
engine::Rect ShareOfCanvas(const engine::RectTransform& box) {
  engine::Vector3 corners[4];
  box.GetWorldCorners(corners);
  const float w = ui::Canvas::kReferenceWidth, h = ui::Canvas::kReferenceHeight;
  const engine::Vector3 low = corners[0], high = corners[2];
  return {(low.x + w * 0.5f) / w, (low.y + h * 0.5f) / h, (high.x - low.x) / w,
          (high.y - low.y) / h};
}

}  // namespace

void BuildGunCamera(MainScreen& s) {
  auto& engine = s.canvas->gameObject->GetEngine();
  engine::GameObject* obj = engine.CreateObject("_cameraGun");
  obj->tag = "MainCamera";
  auto* camera = obj->AddComponent<view3d::Camera>();
  // A lit stage: lighter above, darker at the foot, and a soft light behind the gun so that dark
  // pieces stand out from the ground.
  camera->clearColor = look::colour::kCardRaised;
  camera->clearColorBottom = look::colour::kBar;
  camera->glowColor = look::Rgb(0x6FA8DC, 0.28f);
  if (const engine::RectTransform* box = s.gunView ? s.gunView->gameObject->Rect() : nullptr)
    camera->rect = ShareOfCanvas(*box);

  const auto& stops = s.content->cameraStops;
  if (!stops.empty() && !stops.front().allPivotForCamGun.empty())
    if (engine::Transform* holder = stops.front().allPivotForCamGun.front()->transform->Parent())
      holder->SetLocalPosition(kGunRestPlace);
  // The first thing on screen is the full view of the first gun, so start there rather than
  // gliding in from nowhere.
  if (!stops.empty() && stops.front().allPivotForCamGun.size() > kFullViewStop) {
    const engine::Transform* stop = stops.front().allPivotForCamGun[kFullViewStop]->transform;
    obj->transform->SetPosition(stop->Position());
    obj->transform->SetRotation(stop->Rotation());
  }
  s.ui->_cameraGun = obj->transform;
  s.ui->camSpeedFlow = kGlideSpeed;

  // The turning and the ease back to the start angle act on the same object: the gun pivot.
  if (s.ui->rotator)
    s.ui->rotator->gameObject->AddComponent<guns::Rotator>()->speedRotate = kTurnDegreesPerSecond;
}

}  // namespace vk::scenes
