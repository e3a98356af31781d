// A busy frame of the shooting gallery: a level's eight targets on the conveyor, flying bullets
// fired every few frames, targets breaking into shards that fall and bounce, the physics step
// included. Headless (game logic and physics) and drawn by the software renderer offscreen.
// The frame budget is 16.7 ms; the median is reported as median_frame_ms.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/gallery/ShootingRangeObject.h"
#include "scenes/Scenes.h"

namespace {

using vk::gallery::ShootingGalleryController;
using vk::gallery::ShootingRangeObject;
using Clock = std::chrono::steady_clock;

constexpr int kLauncher = 5;  // a gallery gun with flying bullets
constexpr int kShotEvery = 4;
constexpr int kBreakEvery = 30;

struct Gallery {
  vk::engine::Engine engine{1};
  ShootingGalleryController* g = nullptr;
  int frame = 0;

  Gallery() {
    vk::prefs::Prefs::Bind(nullptr);
    vk::prefs::Prefs::SetInt(ShootingGalleryController::kLevelKey, 21);  // eight targets
    vk::audio::Audio::Set(nullptr);
    engine.wallClock.SetFixed(1797940800000);
    vk::scenes::RegisterScenes(engine);
    engine.LoadScene(vk::scenes::kMainScene);
    engine.StepFrames(90);
    g = ShootingGalleryController::Instance();
    for (auto* row : vk::core::Game().assembly.allUiPartyContainers.at(4))
      row->curProgress = row->maxProgress;
    g->curGunSelect = kLauncher;
    g->SelectGun(0);
    g->OpenShootingGallery();
    engine.StepSeconds(17);  // every target of the level is out
    g->curTarget = 1 << 20;  // the level never ends while we measure
    g->spriteAim->SetLocalPosition({-1.8f, 1.9f, 0.4f});
  }

  // What a busy player does: a shot every few frames, a target broken every half second and a
  // fresh one sent down the conveyor in its place.
  void Play() {
    ++frame;
    if (frame % kShotEvery == 0) g->Shoot();
    if (frame % kBreakEvery == 0 && !g->allSpawnedShootingRangeObject.empty()) {
      ShootingRangeObject* target = g->allSpawnedShootingRangeObject.front();
      while (target->curHp > 0) target->HitMe();
      if (vk::engine::GameObject* fresh =
              engine.Instantiate(g->objectsByLevel[size_t(g->lvlObjectSpawn)].objects.front(),
                                 g->spawnPoint->Parent())) {
        fresh->transform->SetPosition(g->spawnPoint->Position());
        fresh->transform->SetRotation(g->spawnPoint->Rotation());
        g->allSpawnedObjects.push_back(fresh);
        g->allSpawnedShootingRangeObject.push_back(fresh->GetComponent<ShootingRangeObject>());
      }
    }
  }
};

void Report(benchmark::State& state, std::vector<double>& frames, Gallery& gallery) {
  state.counters["bodies"] = double(vk::physics::World::Of(gallery.engine).BodyCount());
  state.counters["objects"] = double(gallery.engine.ObjectCount());
  if (frames.empty()) return;
  std::sort(frames.begin(), frames.end());
  state.counters["median_frame_ms"] = frames[frames.size() / 2];
  state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
  state.counters["max_frame_ms"] = frames.back();
}

void BM_GalleryFrameHeadless(benchmark::State& state) {
  Gallery gallery;
  for (int i = 0; i < 120; ++i) {
    gallery.Play();
    gallery.engine.Step(1.0 / 60);
  }
  std::vector<double> frames;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    gallery.Play();
    gallery.engine.Step(1.0 / 60);
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Report(state, frames, gallery);
}
BENCHMARK(BM_GalleryFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_GalleryFrameDrawn(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto target = vk::render::OffscreenTarget::Create(540, 960, &error);
  if (!target) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = vk::render::Renderer::Create(target->Renderer(), &error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer->InstallTextMeasurer();
  Gallery gallery;
  // The first drawing loads the fonts and lays out every text; that is start-up, not a frame.
  for (int i = 0; i < 120; ++i) {
    gallery.Play();
    gallery.engine.Step(1.0 / 60);
    renderer->Draw(gallery.engine, 540, 960);
    SDL_RenderPresent(target->Renderer());
  }
  std::vector<double> frames;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    gallery.Play();
    gallery.engine.Step(1.0 / 60);
    renderer->Draw(gallery.engine, 540, 960);
    // Presenting runs what the frame queued; without it the work would pile up unmeasured.
    SDL_RenderPresent(target->Renderer());
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Report(state, frames, gallery);
}
BENCHMARK(BM_GalleryFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
