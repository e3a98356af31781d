/*
 * Forwards each clock call to the current engine. Nothing is kept here, so a change of engine
 * shows at the next call.
 */
#include "platform/engine/Time.h"

#include "platform/engine/EngineCore.h"

namespace vk::engine {

float Time::DeltaTime() {
  return Engine::Current().DeltaTime();
}
float Time::UnscaledDeltaTime() {
  return Engine::Current().UnscaledDeltaTime();
}
float Time::FixedDeltaTime() {
  return Engine::Current().FixedDeltaTime();
}
// A float's steps widen as time grows: past 131072 seconds they are 1/64 s.
float Time::GameTime() {
  return float(Engine::Current().TimeSeconds());
}
float Time::RealtimeSinceStartup() {
  return float(Engine::Current().RealtimeSinceStartup());
}
float Time::Scale() {
  return Engine::Current().TimeScale();
}
void Time::SetScale(float s) {
  Engine::Current().SetTimeScale(s);
}
int64_t Time::FrameCount() {
  return Engine::Current().FrameCount();
}

}  // namespace vk::engine
