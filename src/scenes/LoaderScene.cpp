#include <memory>

#include "look/Decorate.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Canvas.h"
#include "platform/web/WebClient.h"
#include "progression/LoaderPanel.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/Widgets.h"
#include "services/GEO.h"

namespace vk::scenes {

namespace {

namespace colour = look::colour;

// The main scene built beside the loader, one part a frame, from an engine system: each part
// goes into the main scene whatever scene is active around it.
std::shared_ptr<const progression::AsyncOperation> LoadMainBeside(engine::Engine& engine) {
  auto load = std::make_shared<progression::AsyncOperation>();
  engine::Scene* main = &engine.CreateScene(kMainScene);
  auto build = std::make_shared<MainSceneBuild>(engine);
  auto system = std::make_shared<engine::Engine::SystemId>();
  *system = engine.AddSystem(engine::Phase::Input, [&engine, main, build, load, system] {
    engine::Scene& around = engine.ActiveScene();
    engine.SetActiveScene(*main);
    const bool built = build->Step();
    load->progress = build->Progress();
    if (!build->Done()) {
      engine.SetActiveScene(around);
      return;
    }
    // The game scene stays the active one: what it makes from now on belongs to it.
    load->failed = !built || build->Failed();
    load->isDone = true;
    engine.RemoveSystem(*system);
  });
  return load;
}

}  // namespace

LoadingCover BuildLoadingCover(engine::Transform* parent, const std::string& name,
                               const std::string& barName) {
  ui::Image* ground = Panel(name, parent, {}, colour::kBackground);
  ground->gameObject->Rect()->StretchToParent();
  engine::Transform* t = ground->transform;
  look::Deco("ico_gun", t, {{0.5f, 0.5f}, {0, 220}, {260, 260}}, colour::kMoney, "ico_gun");
  look::Bold(Label("title", t, {{0.5f, 0.5f}, {0, 20}, {900, 110}}, "Voskara", look::type::kHuge,
                   colour::kText));
  look::Deco("track", t, {{0.5f, 0.5f}, {0, -130}, {720, 48}}, colour::kWell, "pill");
  ui::Image* bar =
      look::Deco(barName, t, {{0.5f, 0.5f}, {0, -130}, {720, 48}}, colour::kMoney, "pill");
  bar->type = ui::Image::Type::Filled;
  bar->fillMethod = ui::Image::FillMethod::Horizontal;
  bar->fillAmount = 0;
  return {ground, bar};
}

void BuildLoaderScene(engine::Engine& engine, engine::Scene& /*scene*/) {
  engine::GameObject* canvas = ui::CreateCanvas(engine, "Loader");
  canvas->GetComponent<ui::Canvas>()->sortingOrder = 100;  // over the game scene as it loads
  const LoadingCover cover = BuildLoadingCover(canvas->transform, "LoaderPanel", "_progressBar");
  auto* loader = cover.ground->gameObject->AddComponent<progression::LoaderPanel>();
  loader->_progressBar = cover.bar;
  loader->loaderScene = kLoaderScene;
  loader->loadGameScene = [&engine] { return LoadMainBeside(engine); };
}

bool OpenGameScene(engine::Engine& engine, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (!engine.GetScene(kLoaderScene) && engine.GetScene(kMainScene)) return true;
    if (!ContentError().empty() || engine.QuitRequested()) return false;
    // These frames pass as fast as the machine runs them, so a country lookup, which holds the
    // loader until the SDKs start, would lose against the frame count however quick the server.
    // Its answer (or its timeout) is waited for instead, which also keeps the number of frames
    // before the game opens the same from run to run.
    if (services::GEO::IsRunning())
      if (web::WebClient* client = web::WebClient::Current())
        client->WaitForAnswer(client->Settings().requestTimeoutSeconds + 1);
    engine.Step(1.0 / 60.0);
  }
  return false;
}

}  // namespace vk::scenes
