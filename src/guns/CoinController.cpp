#include "guns/CoinController.h"

#include "platform/engine/EngineCore.h"
#include "platform/tween/Tween.h"

namespace vk::guns {

bool CoinController::TargetAlive() {
  return State().ico_coin_pivot && engine::Engine::Current().IsAlive(State().targetId_);
}

void CoinController::OnFirstFrame() {
  engine::GameObject* target = engine::GameObject::Find(IsCrystal ? kCrystalTarget : kCoinTarget);
  State().ico_coin_pivot = target ? target->Rect() : nullptr;
  State().targetId_ = State().ico_coin_pivot ? target->id : 0;

  engine::Random& random = engine::Engine::Current().random;
  const float size = random.Range(0.7f, 1.3f);
  const float growSeconds = random.Range(0.4f, 1.3f);
  tween::Scale(transform, engine::Vector3{size, size, size}, growSeconds).OnComplete([this] {
    FlyToTarget();
  });
}

void CoinController::FlyToTarget() {
  const float flySeconds = engine::Engine::Current().random.Range(0.7f, 2.5f);
  engine::GameObject* self = gameObject;
  // Without a counter to fly to, the coin fades out where it is rather than lingering forever;
  // so it does for a player who asked for less motion.
  tween::Tween flight = TargetAlive() && !tween::ReducedMotion()
                            ? tween::Move(transform, State().ico_coin_pivot->Position(), flySeconds)
                            : tween::Scale(transform, 0.0f, flySeconds);
  flight.OnComplete([self] { engine::Destroy(self); });
}

}  // namespace vk::guns
