#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/GameObject.h"

namespace vk::ui {
class Text;
class Image;
class ScrollRect;
}  // namespace vk::ui
namespace vk::anim {
class ParticleSystem;
}
namespace vk::guns {
class UiPartyContainer;
class UiUpgradeContainer;
class GunPartyPrefab;
struct GunPartyInPrefab;
struct DataPivotForCam;
}  // namespace vk::guns
namespace vk::util {
class ScrollRect_fix;
}
namespace vk::progression {
class LoaderPanelForPrestige;
}

namespace vk::core {

class GameController;

// The main-screen controller. One class hosts many features; its operations are defined in the
// folders of the features they belong to (the frame in core/, the assembly screen, tap and gun
// choice in guns/, ...). Fields are grouped by feature; what the scene keeps in memory beside
// its objects (the economy figures, the registries, the tutorial step) is its GameState.
class UiController : public engine::Component {
 public:
  // --- main screen frame
  ui::Text* _curMoney = nullptr;
  ui::Text* _curSeconds = nullptr;
  ui::Text* multiplierLabel = nullptr;
  ui::Text* cellProductionText = nullptr;
  ui::Text* nameGun = nullptr;
  ui::Text* curProgress = nullptr;
  ui::Image* circleProgress = nullptr;
  engine::GameObject* congratulation_panel = nullptr;
  ui::Text* Congratulation_text = nullptr;
  // The congratulation's second and third lines: the gems the gun brought, the gun that follows.
  ui::Text* congratulationReward = nullptr;
  ui::Text* congratulationNext = nullptr;
  anim::ParticleSystem* confetti_ps = nullptr;
  engine::GameObject* blackScreenForWindow = nullptr;
  engine::Transform* icoDiamondMain = nullptr;
  GameController* gameController = nullptr;

  // --- fly-ins
  // 5 to 9 crystals appear around the middle of the coin layer and fly to the gem counter.
  static void CreateCrystal();
  // minCount..maxCount instances of a template, scale 0, scattered about the middle of the coin
  // layer; their own component grows them and flies them to their counter.
  static void SpawnFlyIns(const std::string& templateName, int minCount, int maxCount);
  // A floating "+N" by the money for what the earning tick just paid.
  void ShowEarned(double pay);
  // The main gem icon pulses when a part's diamond arrives.
  void PlayDiamondAnim();

  // --- catalogue registries, one list per gun index
  std::vector<guns::GunPartyPrefab*> allGunsPrefab;  // AllGuns, in catalogue order
  const std::vector<guns::GunPartyPrefab*>& AllGuns() const { return allGunsPrefab; }
  guns::GunPartyPrefab* CurrentGun = nullptr;
  // The gun index to show: the selection + 1, kept inside the catalogue.
  static int GetIdSelectedGun();

  // --- assembly screen
  std::string rowTemplate = "UiPartyContainer";  // the row template's name
  engine::Transform* middlePanel = nullptr;
  ui::ScrollRect* scrollRectMiddlePanel = nullptr;
  engine::RectTransform* contentPanelUpgrade = nullptr;
  engine::RectTransform* UnlockPartyInfo_panel = nullptr;
  ui::Text* UnlockPartyInfo_text = nullptr;
  int TempIdParty = 0;
  void InitPartyContainer(const std::vector<engine::GameObject*>& guns);
  void OpenAllContainersForParty(int id);
  void SetParty(int id);
  void ChooseParty(int id);
  void InvokeChooseParty();
  void ShowSelectedGun();
  void ShowChosenGun(bool firstLaunch);
  void FocusOnOpenedParty(guns::UiPartyContainer* row);
  engine::Routine UnlockPartyInfo_panelAnim(std::string name);
  void CloseCongratulation_panel();

  // --- upgrade slots (the three of the upgrade tab first, then two per row)
  std::vector<guns::UiUpgradeContainer*> allUiUpgradeContainer;

  // --- tap and seconds multiplier
  engine::RectTransform* addMoneyButton = nullptr;
  anim::ParticleSystem* psCoin = nullptr;
  ui::Text* secondX_label = nullptr;
  engine::GameObject* exclamationMarkUpgrade = nullptr;
  std::vector<engine::GameObject*> allIndicatorsOnPartyChoiceBt;
  int countBulletClick = 0;
  void ClickAddMoneyButton();
  void SwitchSecondAddX();
  // The buy step the player chose is kept between starts; anything but a step of the switch
  // reads as X1.
  static constexpr std::string_view kSecondXKey = "GlobalSecondX";
  void LoadSecondX();
  void ShowSecondX();
  static void CreateCoin();
  void CheckCanUpgrade();
  engine::Routine UpgradeIndicatorCycle();

  // --- gun choice panel
  engine::GameObject* chooseGunPanel = nullptr;
  bool ChooseGunPaneState = false;
  void OpenChooseGunPanel();
  void OpenChooseGunPanel(bool state);

  // --- gun view camera
  engine::Transform* _cameraGun = nullptr;
  std::vector<guns::DataPivotForCam>* allPivotForCamGun = nullptr;
  float camSpeedFlow = 2;
  engine::Transform* pivotForShootingGallery = nullptr;
  // Set by the shooting gallery while it runs: the camera then glides to its stop.
  bool galleryRunning = false;
  engine::Transform* rotator = nullptr;
  engine::Quaternion startRotator{};
  void FullscreenMode();
  // The gun view's share of the per-frame update, dt seconds after the last frame: the model
  // eases back when the full view is off, the camera glides to its stop (or to the gallery
  // while it runs), then the tutorial hand follows its target.
  void UpdateGunCamera(float dt);

  // --- first-run tutorial (src/tutorial)
  engine::GameObject* unlockPartyInfoPanel_for_hand_bullet = nullptr;
  engine::GameObject* unlockPartyInfoPanel_for_hand_firstUpgrade = nullptr;
  void InitTutor();
  // The entry action of the current step; features call it right after they change the step.
  static void NextTutorialStep();
  engine::Routine CheckStepTutor();
  void ActiveTutorHand();
  // The hand drifts after the buttons that slide or grow into place (steps 4 and 8).
  static void GlideTutorHand(float dt);

  // --- prestige (progression/Prestige.cpp)
  static constexpr float kPrestigeSecondsPerPoint = 60;
  ui::Text* labelOnButton = nullptr;
  engine::GameObject* prestigeMain_window = nullptr;
  ui::Text* prestigeMain_infoText = nullptr;
  ui::Text* prestigeBt_label = nullptr;
  ui::Text* prestigeWithAdsBt_label = nullptr;
  engine::GameObject* prestigeWarning_window = nullptr;
  engine::GameObject* LoaderPanelGO = nullptr;
  // Seconds counted toward the next point; they live in the store, so a restart keeps them.
  static float PR_time();
  static void PR_time(float seconds);
  // The lasting multiplier of a prestige level.
  static float PrestigeMultiplier(float level) { return level / 100.0f + 1.0f; }
  void OpenPrestigeWindow();
  void ClosePrestigeWindow();
  void OpenWarningWindow();
  void CloseWarningWindow();
  void ResetForPrestige();
  void ResetForPrestigeWithVideo();
  engine::Routine UpdatePR();
  // What the progression features set up when the controller is created.
  void InitProgression();

  // --- gem shop panel (progression/Store.cpp)
  static constexpr float kStoreClosedOffset = 2000;
  static constexpr float kStoreTimeTravelScroll = 0.6f;
  engine::GameObject* storePanel = nullptr;
  engine::RectTransform* storePanelMain = nullptr;
  util::ScrollRect_fix* storePanelSR = nullptr;
  engine::RectTransform* contentPanel = nullptr;
  engine::RectTransform* _tartgetRect = nullptr;
  void OpenStore();
  void OpenStoreInNeedPos();
  void OpenStoreTimeTravel();
  void CloseStore();
  void ShowStorePanel();

  // --- number and time notation
  // Short-scale notation of an amount: whole numbers below 1000, else two decimals and a suffix
  // (K, M, B, T, Qa, Qi, Sx), always with a point as the decimal separator.
  static std::string FormattingNum(float num);
  static std::string FormattingNum(double num);
  // A price on a buy button: the short notation, except that a price under one shows its cents.
  static std::string FormattingPrice(float price);
  // A duration in seconds as hours:minutes:seconds, hours without an upper bound.
  static std::string FormatTime(float time);

  UiController();
  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;

 private:
  engine::Routine MoneyCycle();
  engine::Routine CompletionCycle();
  engine::Routine FinishSequence(int gunIndex, bool moveOn);
  engine::Transform* earnedAnchor_ = nullptr;
  // The income line is composed here each cycle, in room kept from the last one.
  std::string secondsLine_;
  float CompletionOfGunOnScreen() const;
};

}  // namespace vk::core
