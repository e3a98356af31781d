#pragma once

#include <string>

#include "platform/engine/GameObject.h"

namespace vk::rewards {

// When a prompt comes: the first time after `first` seconds of play in a run, the second time
// after `second`; never a third time.
struct PromptTimes {
  float first;
  float second;
};
inline constexpr PromptTimes kShareTimes{360, 700};
inline constexpr PromptTimes kRateTimes{180, 480};

// A prompt of the main screen that comes at two moments of play time, counted in real seconds
// from the start of the run. How often it has been shown is kept under `countKey`.
// Both prompts are about the store page: with none (`storePage` empty) neither ever comes.
class TimedPrompt : public engine::Component {
 public:
  float timer = 0;
  // --- set in the scene: the store page the build names (LoadStorePage), or empty.
  std::string storePage;

  void OpenWindow();
  void CloseWindow();
  int ShownCount() const { return count_; }

  void OnFirstFrame() override;

 protected:
  TimedPrompt(const char* countKey, PromptTimes times) : countKey_(countKey), times_(times) {}
  virtual engine::GameObject* Panel() const = 0;
  // No more prompts in this run; the stored count stays as it is.
  void Enough() { count_ = 2; }

 private:
  engine::Routine Loop();

  const char* countKey_;
  PromptTimes times_;
  int count_ = 0;
};

// Asks the player to share the game; the first share is rewarded with 20 gems on the return
// to the game. Without a store page there is no link to share: the share button stays hidden.
class ShareController : public TimedPrompt {
 public:
  static constexpr const char* kCountKey = "howPanelShowen";
  static constexpr const char* kIsShareKey = "isShare";
  static constexpr int kRewardGems = 20;
  static constexpr float kRewardDelay = 1.5f;
  static constexpr const char* kShareText = "Voskara! Play and build your robot! ";

  engine::GameObject* panelShare = nullptr;
  engine::GameObject* panelShareDone = nullptr;
  engine::GameObject* shareBt = nullptr;
  bool shareIsOpen = false;

  ShareController();
  void NotShare() { CloseWindow(); }
  void Share();
  void GetReward();
  void CloseShareDonePanel();

  void OnFirstFrame() override;
  void OnAppFocus(bool hasFocus) override;

 protected:
  engine::GameObject* Panel() const override { return panelShare; }
};

// Asks the player to rate the game and opens its store page.
class RateUsController : public TimedPrompt {
 public:
  static constexpr const char* kCountKey = "howPanelRateUsShowen";

  engine::GameObject* panelRateUs = nullptr;

  RateUsController() : TimedPrompt(kCountKey, kRateTimes) {}
  void SetRate();
  void NotSetRate() { CloseWindow(); }

 protected:
  engine::GameObject* Panel() const override { return panelRateUs; }
};

}  // namespace vk::rewards
