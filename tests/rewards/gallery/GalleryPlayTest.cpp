#include <gtest/gtest.h>

#include <cmath>

#include "GalleryFixture.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/physics/Physics.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::gallery::test {
namespace {

using core::GameController;

class GalleryPlayTest : public GalleryFixture {};

TEST_F(GalleryPlayTest, TheGunChoiceWrapsAndTakesOnlyGunsBuiltTo99Percent) {
  Start();
  Must("wait 1.2\ntap gallery_bt\nwait 0.4");
  const int last = int(G().allGunForShoot.size()) - 1;
  ASSERT_GE(last, 4);
  EXPECT_EQ(G().curGunSelect, 0);
  EXPECT_TRUE(G().gunLocked);  // the first gun is always free
  Must("tap gunLeft_bt");
  EXPECT_EQ(G().curGunSelect, last);
  Must("tap gunRight_bt");
  EXPECT_EQ(G().curGunSelect, 0);

  // Gallery gun 4 is tested against main-game gun 3, which has eight rows of 12.5 % each.
  struct Case {
    float lastRow;  // the share of its last row
    bool mayTake;
  } cases[] = {{0.92f, true}, {0.9192f, false}, {1, true}, {0, false}};
  Build(3, 1);
  Must("tap gunRight_bt\ntap gunRight_bt\ntap gunRight_bt\ntap gunRight_bt");
  for (const Case& c : cases) {
    core::Game().assembly.allUiPartyContainers[3].back()->curProgress = 100 * c.lastRow;
    Must("tap gunLeft_bt\ntap gunRight_bt");  // the panel counts again on every step
    ASSERT_EQ(G().curGunSelect, 4);
    EXPECT_EQ(G().gunLocked, c.mayTake) << "last row at " << c.lastRow;
    EXPECT_EQ(G().shoot_bt->sprite, c.mayTake ? G().shoot_bt_normal : G().shoot_bt_locked);
    EXPECT_EQ(G().ico_lock->ActiveSelf(), !c.mayTake);
  }

  // Gallery gun 3 stands for main-game gun 10, not 3.
  Build(3, 1);
  Build(10, 0);
  Must("tap gunLeft_bt");
  ASSERT_EQ(G().curGunSelect, 3);
  EXPECT_FALSE(G().gunLocked);
  Must("tap shoot_bt\nwait 0.5");
  EXPECT_FALSE(G().shootingGalleryIsActive);  // a locked gun does not enter
  Build(10, 1);
  Must("tap gunLeft_bt\ntap gunRight_bt");
  EXPECT_TRUE(G().gunLocked);

  Must("tap choiceClose_bt\nwait 0.4");
  EXPECT_EQ(G().choiceGunPanel->transform->LocalScale().x, 0);
  EXPECT_FALSE(G().shootingGalleryIsActive);
}

TEST_F(GalleryPlayTest, TheFirstLevelWaitsForTheInstructionsThenSpawnsEveryTwoSeconds) {
  Start();
  Must("wait 1.2\ntap gallery_bt\nwait 0.4\ntap shoot_bt\nwait 5");
  EXPECT_TRUE(G().shootingGalleryIsActive);
  // The gun view's camera has glided over to the gallery's stand.
  const core::UiController* ui = core::Game().ui;
  ASSERT_TRUE(ui && ui->_cameraGun && ui->pivotForShootingGallery);
  EXPECT_LT(engine::Vector3::Distance(ui->_cameraGun->Position(),
                                      ui->pivotForShootingGallery->Position()),
            0.01f);
  EXPECT_TRUE(G().allSpawnedObjects.empty());
  Must("expect-text timer_label 00:00");  // nothing runs yet
  Must("tap tutorOk_bt\nexpect-text timer_label 00:20\nexpect-text curTarget_label 3");
  const std::pair<const char*, size_t> steps[] = {
      {"wait 1.9", 0}, {"wait 0.2", 1}, {"wait 2", 2}, {"wait 2", 3}, {"wait 4", 3}};
  for (const auto& [wait, count] : steps) {
    Must(wait);
    EXPECT_EQ(G().allSpawnedObjects.size(), count) << wait;
  }
  // They ride the conveyor along its length and halt at its end.
  for (ShootingRangeObject* target : G().allSpawnedShootingRangeObject)
    EXPECT_LT(target->transform->Position().z, G().spawnPoint->Position().z - 1);
}

TEST_F(GalleryPlayTest, HaltedTargetsRideAgainOnceAsManyAsStillNeededHaveStopped) {
  Start();
  Enter();
  auto& targets = G().allSpawnedShootingRangeObject;
  const auto halted = [&] {
    return std::count_if(targets.begin(), targets.end(), [](auto* t) { return t->stoped; });
  };
  // Three needed: two halted at the end are not enough to send them back.
  for (int k = 0; k < 200 && halted() < 2; ++k) Must("wait 0.1");
  ASSERT_EQ(halted(), 2);
  Must("wait 1.1");
  EXPECT_EQ(halted(), 2);
  for (int k = 0; k < 2; ++k) EXPECT_LT(targets[size_t(k)]->transform->Position().z, -2.2f);
  // The third halts; within a second all three are back at the start, two units apart.
  for (int k = 0; k < 50 && halted() < 3; ++k) Must("wait 0.1");
  ASSERT_EQ(halted(), 3);
  for (int k = 0; k < 12 && halted() > 0; ++k) Must("wait 0.1");
  EXPECT_EQ(halted(), 0);
  ASSERT_EQ(targets.size(), 3u);
  const float start = G().spawnPoint->Position().z;
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_GT(targets[k]->transform->Position().z, start - 0.5f + 2.0f * float(k)) << k;
    EXPECT_LT(targets[k]->transform->Position().z, start + 2.0f * float(k)) << k;
  }
  EXPECT_FALSE(G().returnObjectsCall);
}

TEST_F(GalleryPlayTest, HitPointsFallByTheGunsDamageAndARayThatHitsNothingStillCostsABullet) {
  prefs::Prefs::SetInt("lvlShootingGallery", 2);
  Start();
  Enter();
  // With the place switched off there is nothing to hit yet: the shot still uses a bullet, and
  // with no hit there is no kick, so the marker stays where the pointer put it.
  Must("wait 0.8");  // the camera has glided in; the first target comes at 2 s
  const engine::Transform* stop = engine.Find("pivotForShootingGallery")->transform;
  EXPECT_LT(engine::Vector3::Distance(G().cam->transform->Position(), stop->Position()), 0.01f);
  // The marker follows the mouse without a press: it is drawn under the pointer.
  Must("pointer 150 300\nwait 0.1");
  const engine::Vector2 drawn = PixelOf(G().spriteAim->Position());
  EXPECT_NEAR(drawn.x, 150, 1.5f);
  EXPECT_NEAR(drawn.y, 300, 1.5f);
  engine::GameObject* place = G().allLocation[size_t(G().curIdLocation)];
  place->SetActive(false);
  const float full = G().curBullets;
  auto& audio = static_cast<audio::RecordingAudio&>(audio::Audio::Current());
  const int sounds = audio.OneShotCount("Sounds/shot");
  const int impulses = sdk::Haptics::LightCount();
  ClickAt({0, 3, 0});
  Must("wait 0.3");
  const engine::Vector3 aimed = G().spriteAim->LocalPosition();
  Must("pointer-down\npointer-up\nwait 0.3");
  EXPECT_FLOAT_EQ(G().curBullets, full - 2);
  EXPECT_EQ(audio.OneShotCount("Sounds/shot") - sounds, 2);
  EXPECT_EQ(sdk::Haptics::LightCount() - impulses, 2);
  EXPECT_EQ(G().spriteAim->LocalPosition(), aimed);
  EXPECT_EQ(G().BulletHoleCount(), 0u);
  place->SetActive(true);

  ShootingRangeObject* target = NextTarget();
  ASSERT_NE(target, nullptr);
  target->hp = 3;
  target->curHp = 3;
  target->hitMe = true;  // hold still for the test's aim
  G().curTarget = 1;     // this target is the level's last
  const engine::Vector2 spread = G().curGunData->randomSpread;
  for (int shot = 1; shot <= 3; ++shot) {
    const engine::Vector2 px =
        PixelOf(FaceOf(*target) + engine::Vector3{0, 0, 0.01f * float(shot)});
    Must(fmt::format("pointer {:.1f} {:.1f}\nwait 0.1", px.x, px.y));
    const engine::Vector3 aim = G().spriteAim->LocalPosition();
    Must("pointer-down\npointer-up");
    EXPECT_FLOAT_EQ(G().curBullets, full - 2 - float(shot));
    EXPECT_FLOAT_EQ(target->curHp, 3.0f - float(shot)) << "shot " << shot;
    if (shot < 3) {
      EXPECT_NEAR(target->hpBar->LocalScale().x, (3.0f - float(shot)) / 3, 1e-5f);
      EXPECT_TRUE(target->hpContainer->ActiveSelf());
      EXPECT_TRUE(target->HitEffect->ActiveSelf() && target->HitEffect_second->ActiveSelf());
      EXPECT_FALSE(target->deathEffect->ActiveSelf());
    } else {
      EXPECT_TRUE(target->deathEffect->ActiveSelf());
    }
    Must("wait 0.25");
    // A hit kicks the marker up by 0.1 to the spread's y and sideways by up to its x.
    const engine::Vector3 kick = G().spriteAim->LocalPosition() - aim;
    EXPECT_NEAR(kick.x, 0, 1e-4f);
    EXPECT_GE(kick.y, 0.1f - 1e-4f);
    EXPECT_LE(kick.y, spread.y + 1e-4f);
    EXPECT_LE(std::abs(kick.z), spread.x + 1e-4f);
  }
  EXPECT_EQ(G().curTarget, 0);
  EXPECT_FALSE(target->normalObject->ActiveSelf() || target->shadow->ActiveSelf());
  EXPECT_FALSE(target->selfCollider->IsEnabled());
  EXPECT_FALSE(target->hpContainer->ActiveSelf());
  for (physics::Rigidbody* shard : target->allShardsObject) {
    EXPECT_FALSE(shard->IsKinematic());
    EXPECT_TRUE(shard->UseGravity());
  }
  const uint64_t broken = target->gameObject->id;

  // The shards fall, bounce and come to rest on the conveyor or the floor, never through it.
  int bounces = 0;
  std::vector<float> fallSpeed(target->allShardsObject.size(), 0);
  for (int k = 0; k < 52; ++k) {
    Must("wait 0.05");
    ASSERT_TRUE(engine.IsAlive(broken)) << "gone after " << 0.05 * (k + 1) << " s";
    for (size_t i = 0; i < fallSpeed.size(); ++i) {
      const float vy = target->allShardsObject[i]->Velocity().y;
      if (fallSpeed[i] < -1 && vy > 0.2f) ++bounces;
      fallSpeed[i] = vy;
    }
  }
  EXPECT_GT(bounces, 0);
  for (physics::Rigidbody* shard : target->allShardsObject) {
    EXPECT_GT(shard->transform->Position().y, -0.05f);
    EXPECT_LT(shard->transform->Position().y, 1.3f);
  }

  // The win closes the gallery 3 s on and takes the broken target along, though its own 7 s
  // are not over.
  Must("wait 0.01");
  ASSERT_TRUE(engine.IsAlive(broken));
  EXPECT_TRUE(G().shootingGalleryIsActive);
  Must("wait 0.2");
  EXPECT_FALSE(G().shootingGalleryIsActive);
  EXPECT_FALSE(engine.IsAlive(broken));
}

TEST_F(GalleryPlayTest, ShotsPassThroughLayer13AndWallsTakeBulletHolesUpToTheirLimit) {
  prefs::Prefs::SetInt("lvlShootingGallery", 2);
  Start();
  Enter();
  ShootingRangeObject* target = NextTarget();
  ASSERT_NE(target, nullptr);
  target->hitMe = true;
  target->hp = 5;
  target->curHp = 5;
  // A pane on layer 13 between the camera and the target.
  engine::GameObject* pane = engine.CreateObject("pane");
  pane->layer = ShootingGalleryController::kTransparentLayer;
  pane->transform->SetPosition(FaceOf(*target) - engine::Vector3{2, 0, 0});
  pane->AddComponent<physics::Collider>()->size = {0.1f, 3, 3};
  ClickAt(FaceOf(*target));
  EXPECT_FLOAT_EQ(target->curHp, 4);

  // On another layer the same pane stops the shot, and takes nothing: it is neither.
  pane->layer = 0;
  ClickAt(FaceOf(*target));
  EXPECT_FLOAT_EQ(target->curHp, 4);
  engine.DestroyImmediate(pane);

  G().maxBulletHoles = 5;
  for (int i = 0; i < 8; ++i) ClickAt({2.8f, 4.5f + 0.2f * float(i), -1.5f});
  EXPECT_EQ(G().BulletHoleCount(), 5u);
  const auto holes = HolesInTheWorld();
  ASSERT_EQ(holes.size(), 5u);
  // The newest five, each facing out of the wall's face (x 2.85) and a tenth off it.
  float lowest = 1e9f;
  for (const engine::Transform* hole : holes) {
    EXPECT_NEAR(hole->Position().x, 2.75f, 0.01f);
    EXPECT_NEAR(hole->Forward().x, -1, 1e-3f);
    lowest = std::min(lowest, hole->Position().y);
  }
  EXPECT_GT(lowest, 4.5f + 0.2f * 2.5f);  // the three oldest have gone
  Leave();
  EXPECT_EQ(G().BulletHoleCount(), 0u);
  Must("wait 0.1");
  EXPECT_TRUE(HolesInTheWorld().empty());
}

TEST_F(GalleryPlayTest, AFlyingBulletCostsOneHitHoweverManyContactsFollow) {
  prefs::Prefs::SetInt("lvlShootingGallery", 2);
  Start();
  Must("wait 1.2");
  Build(2, 1);  // gallery gun 2, the launcher (damage 5, flying bullets), needs main gun 2
  Must("tap gallery_bt\nwait 0.4\ntap gunRight_bt\ntap gunRight_bt\ntap shoot_bt");
  ASSERT_EQ(G().curGunData->curProjectile, typeProjectile::physBullet);
  ASSERT_EQ(G().curGunData->damage, 5);
  ShootingRangeObject* target = NextTarget();
  ASSERT_NE(target, nullptr);
  target->hitMe = true;
  target->hp = 12;
  target->curHp = 12;
  const engine::Vector2 px = PixelOf(FaceOf(*target));
  // Aim first so the launcher has turned towards the target when it fires.
  Must(
      fmt::format("pointer {:.1f} {:.1f}\nwait 1\npointer-down\npointer-up\nwait 1.5", px.x, px.y));
  EXPECT_FLOAT_EQ(target->curHp, 7);
  EXPECT_FLOAT_EQ(G().curBullets, G().maxBullets);  // a magazine of one reloads at once

  target->hp = 3;
  target->curHp = 3;
  Must(fmt::format("pointer-down\npointer-up\nwait 1.5"));
  EXPECT_LE(target->curHp, 0);
  EXPECT_EQ(G().curTarget, G().needTarget - 1);
}

// The two flying-bullet guns, aimed as a player aims: the pointer on a point of a riding board,
// a click, and the bullet lands on the board, wherever on its face the crosshair was. Then
// each plays the first level out, aiming at each board's middle, and wins it.
struct FlyingGun {
  const char* name;
  int steps;    // right of the first gallery gun
  int mainGun;  // the main-game gun it needs built
};

class FlyingBulletTest : public GalleryFixture, public ::testing::WithParamInterface<FlyingGun> {};

INSTANTIATE_TEST_SUITE_P(BothGuns, FlyingBulletTest,
                         ::testing::Values(FlyingGun{"ARM", 2, 2}, FlyingGun{"Tank", 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FlyingBulletTest, HitsTheBoardUnderTheCrosshairAndWinsTheFirstLevel) {
  // Over the board's 0.9 x 0.9 face, out to a tenth of it from the edges.
  std::vector<engine::Vector2> aims;
  for (const float dy : {-0.35f, 0.0f, 0.35f})
    for (const float dz : {-0.35f, 0.0f, 0.35f}) aims.push_back({dy, dz});

  const FlyingGun& gun = GetParam();
  Start();
  Must("wait 1.2");
  Build(gun.mainGun, 1);
  Must("tap gallery_bt\nwait 0.4");
  for (int k = 0; k < gun.steps; ++k) Must("tap gunRight_bt");
  Must("tap shoot_bt\nwait 0.4\ntap tutorOk_bt");
  ASSERT_EQ(G().curGunData->nameGun, gun.name);
  ASSERT_EQ(G().curGunData->curProjectile, typeProjectile::physBullet);

  // The sweep, each point on a board riding the belt in view; the boards take every shot.
  for (const engine::Vector2 aim : aims) {
    ShootingRangeObject* board = nullptr;
    for (int k = 0; k < 100 && !board; ++k) {
      for (ShootingRangeObject* t : G().allSpawnedShootingRangeObject)
        if (!t->stoped && std::abs(t->transform->Position().z) < 1.0f) board = t;
      if (!board) Must("wait 0.1");
    }
    ASSERT_NE(board, nullptr);
    if (board->hp < 100) board->hp = board->curHp = 1000;
    const float before = board->curHp;
    const engine::Vector3 point = FaceOf(*board) + engine::Vector3{0, aim.x, aim.y};
    const engine::Vector2 px = PixelOf(point);
    Must(fmt::format("pointer {:.1f} {:.1f}\npointer-down\npointer-up\nwait 0.5", px.x, px.y));
    EXPECT_EQ(board->curHp, before - float(G().curGunData->damage))
        << "aimed " << aim.x << " up, " << aim.y << " along the belt";
    EXPECT_FALSE(board->hitMe);
  }
  for (ShootingRangeObject* t : G().allSpawnedShootingRangeObject) t->hp = t->curHp = 1;

  // The level as it comes: the middle of every board in view, until it is won.
  for (int shots = 0; shots < 30 && G().shootingGalleryIsActive && !G().winState; ++shots) {
    ShootingRangeObject* target = NextTarget();
    ASSERT_NE(target, nullptr);
    const engine::Vector2 px = PixelOf(FaceOf(*target));
    Must(fmt::format("pointer {:.1f} {:.1f}\npointer-down\npointer-up\nwait 0.8", px.x, px.y));
  }
  EXPECT_TRUE(G().winState) << G().curTarget << " targets left";
  Must("wait 3.1");
  EXPECT_EQ(G().lvlShootingGallery, 2);
  EXPECT_TRUE(Open(G().level_complete));
}

// Fire shoots where the crosshair was: the finger that goes to the button does not take the
// marker with it, and a miss under the button would leave the board whole.
TEST_F(GalleryPlayTest, FireShootsWhereTheCrosshairWasNotUnderTheButton) {
  prefs::Prefs::SetInt("lvlShootingGallery", 2);
  Start();
  Enter();
  ShootingRangeObject* target = NextTarget();
  ASSERT_NE(target, nullptr);
  target->hitMe = true;
  target->hp = 3;
  target->curHp = 3;
  const engine::Vector2 px = PixelOf(FaceOf(*target));
  Must(fmt::format("pointer {:.1f} {:.1f}\nwait 0.1", px.x, px.y));
  const engine::Vector3 aimed = G().spriteAim->LocalPosition();
  // On the way to the button the finger crosses the screen; over the button it stops aiming.
  Must("tap fire_bt");
  EXPECT_FLOAT_EQ(target->curHp, 2);
  Must("wait 0.3\ntap fire_bt");  // the kick stays, as after any shot, and still on the board
  EXPECT_FLOAT_EQ(target->curHp, 1);
  const engine::Vector3 kick = G().spriteAim->LocalPosition() - aimed;
  EXPECT_LT(kick.Magnitude(), 1.0f) << "the marker went under the button";
  // Back over the gallery the marker follows the pointer again.
  Must("pointer 150 300\nwait 0.1");
  const engine::Vector2 drawn = PixelOf(G().spriteAim->Position());
  EXPECT_NEAR(drawn.x, 150, 1.5f);
  EXPECT_NEAR(drawn.y, 300, 1.5f);
}

// A revive video started with little time left: the countdown stands still under it, and the
// video's revive lands. Closed early, the countdown goes on from where it stood.
TEST_F(GalleryPlayTest, TheReviveCountdownWaitsUnderTheVideo) {
  prefs::Prefs::SetInt("lvlShootingGallery", 6);
  Start();
  Enter();
  Must("wait 30.1");
  ASSERT_TRUE(G().stateRevive);
  Must("wait 13");  // 2 s of the 15 left, less than the 5-s video
  const float left = G().reviveCurTime;
  ASSERT_LT(left, 2.1f);
  const int gems = core::Game().wallet.curGems;
  // Tapped twice: the second lands on the video, which asks nothing more.
  Must("ads ready\ntap reviveAds_bt\npointer-down\npointer-up\nwait 4");
  ASSERT_TRUE(sdk::Ads::IsShowing());
  EXPECT_EQ(core::Game().wallet.curGems, gems);
  EXPECT_TRUE(G().stateRevive);
  EXPECT_NEAR(G().reviveCurTime, left, 0.02f);
  EXPECT_FALSE(Open(G().fail_panel));
  Must("ad watch\nwait 0.1\nexpect-text timer_label 00:15");
  EXPECT_FALSE(G().stateRevive);
  Must("wait 1");
  EXPECT_TRUE(G().shootingGalleryIsActive);
  EXPECT_FALSE(Open(G().fail_panel));
  EXPECT_LT(G().curTime, 14.1f);  // the level's clock runs again
  EXPECT_EQ(core::Game().wallet.curGems, gems);

  // Next visit: a video closed early revives nothing and the countdown resumes.
  Must("wait 14.1");
  ASSERT_TRUE(Open(G().fail_panel));  // the one revive of the level is spent
  Must("tap failClose_bt\nwait 0.5");
  Enter();
  Must("wait 30.1\nwait 13");
  ASSERT_TRUE(G().stateRevive);
  const float stood = G().reviveCurTime;
  Must("ads ready\ntap reviveAds_bt\nwait 3\nad skip\nwait 0.1");
  EXPECT_TRUE(G().stateRevive);
  EXPECT_NEAR(G().reviveCurTime, stood - 0.1f, 0.05f);
  Must("wait 2.1");
  EXPECT_FALSE(G().stateRevive);
  EXPECT_TRUE(Open(G().fail_panel));
}

TEST_F(GalleryPlayTest,
       TwoKillingHitsInsideTheDelayGiveOneWinAndTheRewardPaysFourTimesAfterAVideo) {
  Start();
  Enter();
  EXPECT_EQ(G().lvlShootingGallery, 1);
  // Two targets out at once, and the level wanting only one more.
  Must("wait 4.2");
  ASSERT_EQ(G().allSpawnedShootingRangeObject.size(), 2u);
  ShootingRangeObject* first = G().allSpawnedShootingRangeObject[0];
  ShootingRangeObject* second = G().allSpawnedShootingRangeObject[1];
  first->hitMe = second->hitMe = true;
  first->transform->SetPosition(first->transform->Position() + engine::Vector3{0, 0, -0.8f});
  second->transform->SetPosition(first->transform->Position() + engine::Vector3{0, 0, 1.6f});
  G().curTarget = 1;
  Break(*first);
  EXPECT_TRUE(G().winState);
  Must("wait 1");
  Break(*second);  // a second last hit while the win is pending
  EXPECT_EQ(G().curTarget, -1);
  Must("wait 2.1");
  EXPECT_EQ(G().lvlShootingGallery, 2);
  EXPECT_EQ(G().lvlObjectSpawn, 1);
  EXPECT_FALSE(G().shootingGalleryIsActive);
  EXPECT_EQ(Store().GetInt("lvlShootingGallery"), 2);
  Must("wait 3");
  EXPECT_EQ(G().lvlShootingGallery, 2);  // one win only

  const float shown = std::pow(200.0f, 1.7f);
  EXPECT_FLOAT_EQ(G().ReturnReward(), shown);
  Must("expect-text reward_label 8.16K\nexpect-text lvl_label 2");
  core::Game().wallet.curMoneyInSecond = 0;  // no income ticks in the sums below
  const double before = core::Game().wallet.curMoney;
  // No video to be had: the shared window says so, nothing is paid and the reward stays open.
  Must("ads none\ntap rewardAds_bt\nwait 0.5");
  EXPECT_TRUE(services::AdsController::Instance()->noInternet_window->ActiveInHierarchy());
  EXPECT_EQ(core::Game().wallet.curMoney, before);
  services::AdsController::Instance()->CloseNoNInternet_window();
  Must("ads ready\ntap rewardAds_bt\nad watch\nwait 0.5");
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before, double(shown * 4));
  EXPECT_NEAR(G().level_complete->transform->LocalScale().x, 0, 1e-4f);
}

TEST_F(GalleryPlayTest, TimeRunsOutIntoTheReviveThenTheFailWindowAndEveryExitMovesOn) {
  prefs::Prefs::SetInt("lvlShootingGallery", 6);
  Start();
  core::Game().wallet.curGems = 12;
  const engine::Rect band = G().cam->rect;
  const engine::Color stage = G().cam->clearColor;
  Enter();
  EXPECT_FLOAT_EQ(G().cam->fieldOfView, 50);
  EXPECT_EQ(G().cam->rect, (engine::Rect{0, 0, 1, 1}));
  EXPECT_EQ(G().cam->glowColor.a, 0);
  Must("expect-text timer_label 00:30\nexpect-text lvlShootingGallery_label 6");
  EXPECT_EQ(G().needTarget, 5);
  // The last five seconds flash the red lines once a second, in their own red.
  ui::Image* line = G().allRedLine.front();
  Must("wait 24.8");
  EXPECT_EQ(line->color.a, 0);
  int flashes = 0;
  float last = line->color.a;
  for (int k = 0; k < 53; ++k) {
    Must("wait 0.1");
    if (line->color.a > last + 0.2f) {
      ++flashes;
      EXPECT_GT(line->color.r, 0.9f);
      EXPECT_LT(line->color.g, 0.5f);
    }
    last = line->color.a;
  }
  EXPECT_EQ(flashes, 5);
  EXPECT_TRUE(G().stateRevive);
  Must("tap reviveGems_bt\nexpect-text timer_label 00:15");
  EXPECT_EQ(core::Game().wallet.curGems, 7);
  EXPECT_FALSE(G().stateRevive);
  // The second time out goes straight to the fail window; leaving moves to the next place.
  Must("wait 15.2");
  EXPECT_FALSE(G().stateRevive);
  EXPECT_GT(G().fail_panel->transform->LocalScale().x, 0.9f);
  const int place = G().curIdLocation;
  Must("tap failClose_bt\nwait 0.5");
  EXPECT_FALSE(G().shootingGalleryIsActive);
  EXPECT_FLOAT_EQ(G().cam->fieldOfView, 60);
  EXPECT_EQ(G().cam->rect, band);  // the gun view's band and its stage again
  EXPECT_EQ(G().cam->clearColor, stage);
  EXPECT_GT(G().cam->glowColor.a, 0);
  EXPECT_EQ(G().curIdLocation, (place + 1) % int(G().allLocation.size()));
  EXPECT_EQ(G().lvlShootingGallery, 6);  // no win, no level

  // The second visit: a video revives too, and the next time out goes to the fail window.
  const int places = int(G().allLocation.size());
  ASSERT_EQ(places, 3);
  Enter();
  EXPECT_EQ(G().curIdLocation, (place + 1) % places);
  Must("wait 30.1\nads ready\ntap reviveAds_bt\nad watch\nwait 0.1\nexpect-text timer_label 00:15");
  EXPECT_FALSE(G().stateRevive);
  Must("wait 15.2\ntap failClose_bt\nwait 0.5");
  // The third: a revive window left alone counts its own 15 s down to the fail window.
  Enter();
  EXPECT_EQ(G().curIdLocation, (place + 2) % places);
  Must("wait 30.1");
  ASSERT_TRUE(G().stateRevive);
  // Too few gems: the shared window says so, nothing is taken and the revive window stays.
  core::Game().wallet.curGems = 4;
  Must("tap reviveGems_bt\nwait 0.4");
  EXPECT_TRUE(services::AdsController::Instance()->buymoreWindow->ActiveInHierarchy());
  EXPECT_EQ(core::Game().wallet.curGems, 4);
  EXPECT_TRUE(G().stateRevive);
  EXPECT_TRUE(Open(G().revive_panel));
  // Closing it opens the gem shop over the gallery, as everywhere; the player closes that too.
  Must("tap buymoreWindow/close_bt\nwait 0.4\ntap storeClose_bt\nwait 0.4");
  EXPECT_TRUE(G().stateRevive);
  Must("wait 13.8");
  EXPECT_FALSE(G().stateRevive);
  EXPECT_GT(G().fail_panel->transform->LocalScale().x, 0.9f);
  Must("tap failClose_bt\nwait 0.5");
  // The fourth visit is back at the first place, and only that place shows.
  Enter();
  EXPECT_EQ(G().curIdLocation, place);
  for (int k = 0; k < places; ++k) EXPECT_EQ(G().allLocation[size_t(k)]->ActiveSelf(), k == place);
}

TEST_F(GalleryPlayTest, TheTargetSetCyclesThroughAllSixOverSixWins) {
  Start();
  std::vector<int> sets;
  for (int win = 0; win < 6; ++win) {
    Enter();
    ShootingRangeObject* target = NextTarget();
    ASSERT_NE(target, nullptr) << "win " << win;
    target->hitMe = true;
    G().curTarget = 1;  // one target to win, so six wins stay short
    Break(*target);
    Must("wait 3.1\ntap reward_bt\nwait 0.5");
    ASSERT_FALSE(G().shootingGalleryIsActive);
    sets.push_back(G().lvlObjectSpawn);
  }
  EXPECT_EQ(sets, (std::vector<int>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(Store().GetInt("lvlObectSpawn"), 0);
  EXPECT_EQ(Store().GetInt("lvlShootingGallery"), 7);
}

}  // namespace
}  // namespace vk::gallery::test
