#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "rewards/gallery/ShootingGunData.h"
#include "services/AdsController.h"

namespace vk::ui {
class Graphic;
class Image;
class Text;
}  // namespace vk::ui
namespace vk::view3d {
class Camera;
}
namespace vk::anim {
class Animator;
}
namespace vk::physics {
struct RaycastHit;
}

namespace vk::gallery {

class ShootingRangeObject;

// One target set: the templates a level of that set draws from.
struct targetOnLevel {
  std::vector<std::string> objects;
};

// The shooting gallery inside the main scene: the gun choice panel, entering and leaving, the
// levels with their targets on the conveyor, the clock, the win and its reward, the revive, and
// the shot itself.
class ShootingGalleryController : public engine::Component {
 public:
  // This scene's, while it lives.
  static ShootingGalleryController*& Instance() {
    return core::Game().Current<ShootingGalleryController>();
  }

  static constexpr const char* kLevelKey = "lvlShootingGallery";
  static constexpr const char* kSetKey = "lvlObectSpawn";
  // The plain reward of a won level not collected yet, saved with the win: paid at the next
  // start when the game ended before the collect.
  static constexpr const char* kRewardOwedKey = "galleryRewardOwed";
  static constexpr float widthBullet = 23;
  static constexpr float heightBullet = 82;
  // Shots reach no further than this, and flying bullets die past it.
  static constexpr float kShotRange = 1000;
  // Every layer but 13: what sits there (shards, shells, flying bullets) lets shots through.
  static constexpr int kShotLayerMask = -8193;
  static constexpr int kTransparentLayer = 13;

  // --- saved progress
  int lvlShootingGallery = 1;
  int lvlObjectSpawn = 0;

  // --- level state
  int curTarget = 0;
  int needTarget = 0;
  float curTime = 0;
  float maxTime = 30;
  bool winState = false;
  bool stateRevive = false;
  float reviveCurTime = 0;
  float reviveMaxTime = 15;
  bool returnObjectsCall = false;
  bool shootingGalleryIsActive = false;
  bool tutorActive = false;

  // --- gun selection
  int curGunSelect = 0;
  bool gunLocked = false;  // true when the gun may be taken
  std::vector<ShootingGunData*> allGunForShoot;
  ShootingGunData* curGunData = nullptr;
  anim::Animator* curAnimator = nullptr;
  float maxBullets = 0;
  float curBullets = 0;

  // --- scene lists and objects
  std::vector<engine::GameObject*> allObjectForToEnterTheMode;
  std::vector<engine::GameObject*> allObjectForToExitTheMode;
  std::vector<engine::GameObject*> allLocation;
  int curIdLocation = 0;
  std::vector<targetOnLevel> objectsByLevel;
  engine::Transform* spawnPoint = nullptr;
  view3d::Camera* cam = nullptr;
  float fovInMode = 50;
  float fovOutMode = 60;
  // The 3D view fills the screen in the gallery; outside it keeps the gun view's band.
  engine::Rect camRectInMode{0, 0, 1, 1};
  // The sky behind each place; the gun stage's glow is off in the gallery (the walls fill the
  // view, and a software renderer pays for every blended pixel).
  std::vector<engine::Color> allLocationSky;
  engine::GameObject* win_PS = nullptr;
  engine::GameObject* tutorPanel = nullptr;
  engine::GameObject* choiceGunPanel = nullptr;
  engine::GameObject* level_complete = nullptr;
  engine::GameObject* revive_panel = nullptr;
  engine::GameObject* fail_panel = nullptr;
  engine::GameObject* blackScreen = nullptr;
  engine::Transform* spriteAim = nullptr;
  // The surface that takes aiming presses; the marker follows the pointer only over it.
  ui::Graphic* shootArea = nullptr;
  std::vector<std::string> allBulletHits;
  int maxBulletHoles = 40;

  // --- runtime lists
  std::vector<engine::GameObject*> allSpawnedObjects;
  std::vector<ShootingRangeObject*> allSpawnedShootingRangeObject;
  std::vector<ShootingRangeObject*> allObjectStoped;

  // --- user interface
  ui::Image* bullets_max = nullptr;
  ui::Image* bullets_cur = nullptr;
  ui::Text* curCountBullets_label = nullptr;
  ui::Text* timer_label = nullptr;
  ui::Text* lvlShootingGallery_label = nullptr;
  ui::Text* curTarget_label = nullptr;
  ui::Text* reward_label = nullptr;
  ui::Text* lvl_label = nullptr;
  ui::Text* lvl_label_on_choice = nullptr;
  ui::Text* reviveTimer_label = nullptr;
  ui::Image* gunIco = nullptr;
  std::vector<std::string> allGunIcon;
  ui::Text* gunName = nullptr;
  ui::Image* shoot_bt = nullptr;
  std::string shoot_bt_normal = "button_green";
  std::string shoot_bt_locked = "button_grey";
  // The button's colour with each sprite (a sprite of its own colour wants white).
  engine::Color shootColourNormal = engine::Color::White();
  engine::Color shootColourLocked = engine::Color::White();
  engine::GameObject* ico_lock = nullptr;
  std::vector<ui::Image*> allRedLine;
  ui::Text* timerEnd_label = nullptr;

  float speedConveyor = 1;

  // --- operations (4.1)
  void OpenChoiceGunPanel();
  void SelectGun(int _dir);
  void CloseChoiceGunPanel();
  void OpenShootingGallery();
  void HideTutor();
  void ActiveShootGallery();
  void InitGun();
  void InitSpawn();
  void HitTarget();
  void AddObjectInStopList(ShootingRangeObject* _object);
  void Win();
  void CloseShootingGallery();
  void OpenRewardWindow();
  void CloseRewardWindow();
  float ReturnReward() const;
  void GetReward(float kof);
  void GetRewardWithAds();
  void OpenReviveWindow();
  void CloseReviveWindow();
  void ExitReviveWindow();
  void OpenFailWindow();
  void CloseFailWindow();
  void GetReviveRewardWithGems();
  void GetReviveRewardWithAds();
  void AddSec();
  void RefreshUI();
  static std::string FormatTime(float time);
  void SavePrefs();
  void LoadPrefs();
  void onEffect();

  // --- the shot (4.2)
  void Shoot();
  void ReloadGun();
  void HideMuzleFlash();
  void InstantiateBulletHole(const physics::RaycastHit& _hit);
  // A press on the gallery: the marker goes where the pointer is, then the shot.
  void ShootAtPointer();
  // The marker follows the pointer when it moves; a shot's kick stays until the next move.
  void FollowPointer();
  size_t BulletHoleCount() const { return bulletHoles_.size(); }

  // The main-game gun a gallery gun is tested against (index 3 stands for gun 10).
  static int MainGunIndexFor(int galleryIndex);
  // The share of the main-game gun that is built, in percent, as the choice panel counts it.
  static float AssemblyShare(int mainGunIndex);

  ShootingGalleryController();
  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  // Our handler of the ad controller's video rewards, taken off when we go.
  services::AdsController::RewardSubscription videoRewards_;
  engine::Routine SpawnSequence(int count);
  engine::Routine ReturnCheck();
  engine::Routine ReturnObjects();
  engine::Routine RefreshUIAfter(float seconds);
  void ShowWindow(engine::GameObject* window, bool show);
  void SpawnOne();
  void FireBullet(const ShootingGunData& gun);
  void EjectShell();
  void TickClock(float dt);
  void ClearBulletHoles();
  engine::Vector3 AimPointUnderPointer() const;

  engine::RoutineId spawnRoutine_{};
  engine::RoutineId returnCheckRoutine_{};
  engine::Rect camRectOutMode_{0, 0, 1, 1};
  struct Stage {
    engine::Color top, glow;
    std::optional<engine::Color> bottom;
  };
  std::optional<Stage> stageOutMode_;
  std::deque<uint64_t> bulletHoles_;  // object ids, oldest first
  std::vector<uint64_t> shells_;
  engine::Vector2 followedPointer_{1e9f, 1e9f};
  bool revivedThisLevel_ = false;
  // The won level's reward window is up and not paid yet: one payment per win, and a quit pays it.
  bool rewardOnOffer_ = false;
  bool levelOver_ = false;  // the fail window is up
  int64_t levelStartFrame_ = -1;
  float nextRedLine_ = 0;
};

}  // namespace vk::gallery
