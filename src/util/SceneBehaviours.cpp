/*
 * Small behaviours driven by the engine's frame and enable callbacks, by a named delayed call and
 * by animation events.
 */
#include "util/SceneBehaviours.h"

#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"

namespace vk::util {

DestroyMe::DestroyMe() {
  // Invoke finds the method by this string, so it must match the one in OnFirstFrame.
  RegisterInvokable("DestroyMeInvoke", [this] { DestroyMeInvoke(); });
}

void DestroyMe::OnFirstFrame() {
  Invoke("DestroyMeInvoke", time);
}

void DestroyMe::DestroyMeInvoke() {
  engine::Destroy(gameObject);
}

void EnabledAnimEvent::EnabledObject() {
  if (objectAnim) objectAnim->SetActive(true);
}

void EnabledAnimEvent::DisenabledObject() {
  if (objectAnim) objectAnim->SetActive(false);
}

void ActiveAction::OnEnable() {
  if (_onEnabled) _onEnabled->Invoke();
}

void ActiveAction::OnDisable() {
  if (_onDisabled) _onDisabled->Invoke();
}

void Rotate::OnFirstFrame() {
  // Read once; Tick then writes this copy back, so a rotation set elsewhere is overwritten.
  angle = transform->EulerAngles();
}

void Rotate::Tick() {
  angle.y += 100.0f * engine::Time::DeltaTime();
  transform->SetEulerAngles(angle);
}

float ScaleToScreen::ScaleFor(int screenWidth, int screenHeight) {
  if (screenWidth <= 0) return 1.2f;
  const float a = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  // Height over width: 1600/1200 = 1.33 gives 1, while 1920/1080 = 1.78 and landscape 1080/1920 =
  // 0.56 give 1.2.
  return (a >= 1.0f && a < 1.4f) ? 1.0f : 1.2f;
}

void ScaleToScreen::Tick() {
  const auto& screen = gameObject->GetEngine().screen;
  const float s = ScaleFor(screen.width, screen.height);
  transform->SetLocalScale({s, s, s});
}

void InvokeOpen::OnFirstFrame() {
  InvokeActive();
}

void InvokeOpen::InvokeActive() {
  gameObject->SetActive(false);
}

}  // namespace vk::util
