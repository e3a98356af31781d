// The window at rest: the real game in an offscreen window, drawn by the game's renderer, on the
// loop the program runs (paced, sleeping while nothing moves), with a clock and a sleep of the
// test's own, so a second of play costs no second of the test. A player is a mouse pushed into
// SDL's queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "PlayFixture.h"
#include "app/App.h"
#include "app/Session.h"
#include "app/WindowLoop.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"

namespace vk::app {
namespace {

using core::GameController;

using play::kWallClockMillis;
constexpr uint64_t kMicros = 1000000;

class DrawingPainter : public FramePainter {
 public:
  explicit DrawingPainter(render::Renderer& r) : renderer_(r) {}
  void Draw(engine::Engine& engine, int width, int height) override {
    renderer_.Draw(engine, width, height);
  }
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error) override {
    return renderer_.SaveScreenshot(png, error);
  }
  bool LastDrawChanged() const override { return renderer_.LastFrameChanged(); }

 private:
  render::Renderer& renderer_;
};

class StillScreenTest : public play::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    painter_.emplace(*window_.renderer);
  }

  void TearDown() override {
    loop_.reset();
    engine_.reset();
    painter_.reset();
    GameWindowFixture::TearDown();
  }

  // A returning player's main screen, past its opening (the gun glides into place for about
  // 7 s). `risingIncome` off: without the "+N" that rises from the coin for a second every
  // second, the only thing that changes on an idle screen is the money.
  void Start(bool risingIncome) {
    window_.session->GetStore().SetInt("SecondPlay", 1);
    engine_.emplace(1);
    engine_->wallClock.SetFixed(kWallClockMillis);
    std::string error;
    ASSERT_TRUE(LoadGame(*engine_, &error)) << error;
    loop_.emplace(*engine_, std::nullopt, window_.target->Window(), window_.target->Renderer(),
                  *painter_, FrameClock{[this] { return now_; }, kMicros});
    loop_->PaceFrames(
        PacerClock{[this] { return now_; }, kMicros, [this](uint64_t t) { now_ += t; }});
    loop_->SleepWhenStill(true, [this](int ms) {
      now_ += uint64_t(ms) * 1000 + overrun_;
      overrun_ = 0;
      ++sleeps_;
      longestSleepMs_ = std::max(longestSleepMs_, ms);
    });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (!risingIncome) core::Game().wallet.OnEarned.Clear();
    RunFor(10);
  }

  // Steps the loop until `seconds` of its clock have gone by; the money label's text after each.
  void RunFor(double seconds) {
    const uint64_t end = now_ + uint64_t(seconds * double(kMicros));
    while (now_ < end) {
      ASSERT_TRUE(loop_->Step());
      moneyTexts_.push_back({now_, Money()});
    }
  }

  std::string Money() {
    engine::GameObject* label = engine_->Find("_curMoney");
    return label ? label->GetComponent<ui::Text>()->text : "";
  }

  SDL_Point Centre(std::string_view name) { return CentreIn(*engine_, name); }

  std::optional<DrawingPainter> painter_;
  std::optional<engine::Engine> engine_;
  std::optional<WindowLoop> loop_;
  uint64_t now_ = 1;
  int sleeps_ = 0;
  int longestSleepMs_ = 0;
  uint64_t overrun_ = 0;  // added to the next sleep: the machine was suspended in it
  std::vector<std::pair<uint64_t, std::string>> moneyTexts_;
};

TEST_F(StillScreenTest, AnIdleScreenShowsTheMoneyEachSecondAndLittleElse) {
  Start(false);
  const int64_t drawn = loop_->FramesDrawn(), wakes = loop_->WakeUps();
  const int64_t played = engine_->RealTicks();
  const uint64_t begin = now_;
  moneyTexts_.clear();
  RunFor(6);
  const double seconds = double(now_ - begin) / double(kMicros);
  // The money changes once a second and is shown then; the game's cycles that poll (a tenth of a
  // second at the fastest) wake the loop without anything to show.
  EXPECT_LE(double(loop_->FramesDrawn() - drawn) / seconds, 3.0);
  EXPECT_GE(loop_->FramesDrawn() - drawn, 5);
  EXPECT_LE(double(loop_->WakeUps() - wakes) / seconds, 15.0);
  EXPECT_GT(sleeps_, 0);
  // The stop signals only set a flag: no sleep may keep the loop from looking for long.
  EXPECT_LE(longestSleepMs_, 250);
  // Every second slept was played.
  EXPECT_NEAR(engine::TicksToSeconds(engine_->RealTicks() - played), seconds, 1.0 / 60);
  // Within every second of the clock the money label took a new text.
  for (uint64_t from = begin; from + kMicros <= now_; from += kMicros) {
    std::string first;
    bool changed = false;
    for (const auto& [at, text] : moneyTexts_) {
      if (at < from || at > from + kMicros) continue;
      if (first.empty()) first = text;
      changed = changed || text != first;
    }
    EXPECT_TRUE(changed) << "the money stood still from " << double(from - begin) / kMicros
                         << " s on";
  }
}

TEST_F(StillScreenTest, AnHourSuspendedInASleepIsNotPlayed) {
  Start(false);
  const int64_t played = engine_->RealTicks();
  const uint64_t begin = now_;
  overrun_ = 3600 * kMicros;
  RunFor(1);
  ASSERT_GT(now_ - begin, 3600 * kMicros);
  // As with a stalled frame: a third of a second beyond what the sleep asked for, then on.
  EXPECT_LT(engine::TicksToSeconds(engine_->RealTicks() - played), 1.0 + 0.25 + 1.0 / 3 + 0.05);
}

TEST_F(StillScreenTest, AClickOnARestingScreenLandsInTheNextFrame) {
  Start(false);
  const SDL_Point tap = Centre("addMoneyButton");
  const double before = core::Game().wallet.curMoney;
  const uint64_t pressedAt = now_;
  Button(SDL_MOUSEBUTTONDOWN, tap);
  ASSERT_TRUE(loop_->Step());
  Button(SDL_MOUSEBUTTONUP, tap);
  ASSERT_TRUE(loop_->Step());
  // Within two paced frames, not at the loop's next timed wake.
  EXPECT_LE(now_ - pressedAt, 2 * kMicros / 60 + 1000);
  EXPECT_GE(core::Game().wallet.curMoney, before + core::Game().economy.cellProduction);
  EXPECT_TRUE(painter_->LastDrawChanged()) << "the tap's answer is drawn at once";
}

TEST_F(StillScreenTest, TheRisingIncomeRisesInAFewStepsASecondAndTheLoopSleepsBetween) {
  Start(true);
  engine::GameObject* coin = engine_->Find("ico_coin_pivot");
  ASSERT_NE(coin, nullptr);
  // Where the "+N" over the coin stands in each frame that was shown.
  std::vector<float> shownAt;
  const int64_t drawn = loop_->FramesDrawn(), wakes = loop_->WakeUps();
  const uint64_t begin = now_;
  while (now_ < begin + 3 * kMicros) {
    const int64_t before = loop_->FramesDrawn();
    ASSERT_TRUE(loop_->Step());
    if (loop_->FramesDrawn() == before) continue;
    for (int i = 0; i < coin->transform->ChildCount(); ++i) {
      engine::GameObject* label = coin->transform->GetChild(i)->gameObject;
      if (label->ActiveSelf() && label->GetComponent<ui::Text>())
        shownAt.push_back(label->transform->LocalPosition().y);
    }
  }
  const double seconds = double(now_ - begin) / double(kMicros);
  const double perSecond = double(loop_->FramesDrawn() - drawn) / seconds;
  EXPECT_GE(perSecond, 3.0) << "the label is seen to rise";
  EXPECT_LE(perSecond, 8.0) << "in a few steps, not at the display's rate";
  EXPECT_LE(double(loop_->WakeUps() - wakes) / seconds, 15.0);
  std::sort(shownAt.begin(), shownAt.end());
  shownAt.erase(std::unique(shownAt.begin(), shownAt.end()), shownAt.end());
  EXPECT_GE(shownAt.size(), 3u) << "a label standing still is no rise";
}

TEST_F(StillScreenTest, AnAnimationBesideTheRisingIncomeIsDrawnAtTheDisplaysRate) {
  Start(true);
  // A tap answers with a "+N" and a coin of its own, which move every frame.
  const int64_t drawn = loop_->FramesDrawn();
  const uint64_t begin = now_;
  const SDL_Point tap = Centre("addMoneyButton");
  Button(SDL_MOUSEBUTTONDOWN, tap);
  ASSERT_TRUE(loop_->Step());
  Button(SDL_MOUSEBUTTONUP, tap);
  RunFor(0.15);
  const double perSecond = double(loop_->FramesDrawn() - drawn) / (double(now_ - begin) / kMicros);
  EXPECT_GE(perSecond, 30.0) << "a tap's answer moves every frame";
}

// The loader builds the game a part a frame; a frame that built something is not held to the
// display's rate, so the start is the build's time, not a paced frame per part. Once built, the
// frames are paced again.
TEST_F(StillScreenTest, TheLoaderBuildsTheGameWithoutWaitingForTheDisplay) {
  window_.session->GetStore().SetInt("SecondPlay", 1);
  engine_.emplace(1);
  engine_->wallClock.SetFixed(kWallClockMillis);
  std::string error;
  ASSERT_TRUE(LoadGame(*engine_, &error, /*showLoader=*/true)) << error;
  loop_.emplace(*engine_, std::nullopt, window_.target->Window(), window_.target->Renderer(),
                *painter_, FrameClock{[this] { return now_; }, kMicros});
  uint64_t paced = 0;
  loop_->PaceFrames(PacerClock{[this] { return now_; }, kMicros,
                               [&](uint64_t t) {
                                 now_ += t;
                                 paced += t;
                               }});
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  int buildingFrames = 0;
  uint64_t pacedWhileBuilding = 0;
  for (int frame = 0; frame < 600 && engine_->GetScene("Loader"); ++frame) {
    const size_t objects = engine_->ObjectCount();
    const uint64_t before = paced;
    now_ += 2000;  // a frame's work
    ASSERT_TRUE(loop_->Step());
    if (engine_->GetScene("Loader") && engine_->ObjectCount() != objects) {
      ++buildingFrames;
      pacedWhileBuilding += paced - before;
    }
  }
  ASSERT_EQ(engine_->GetScene("Loader"), nullptr) << "the main screen came up";
  EXPECT_GE(buildingFrames, 5) << "the game was built beside the loader, part by part";
  EXPECT_EQ(pacedWhileBuilding, 0u) << "no frame that built a part waited for the display";
  const uint64_t before = paced;
  for (int frame = 0; frame < 10; ++frame) {
    now_ += 2000;
    ASSERT_TRUE(loop_->Step());
  }
  EXPECT_GT(paced, before) << "the game's own frames are paced";
}

}  // namespace
}  // namespace vk::app
