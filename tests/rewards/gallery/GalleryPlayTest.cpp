#include <gtest/gtest.h>

#include <cmath>

#include "GalleryFixture.h"
#include "core/GameController.h"
#include "services/AdsController.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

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
    core::UiController::allUiPartyContainers[3].back()->curProgres = 100 * c.lastRow;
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
}

TEST_F(GalleryPlayTest, TheFirstLevelWaitsForTheInstructionsThenSpawnsEveryTwoSeconds) {
  Start();
  Must("wait 1.2\ntap gallery_bt\nwait 0.4\ntap shoot_bt\nwait 5");
  EXPECT_TRUE(G().shootingGalleryIsActive);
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

TEST_F(GalleryPlayTest, HitPointsFallByTheGunsDamageAndARayThatHitsNothingStillCostsABullet) {
  prefs::Prefs::SetInt("lvlShootingGallery", 2);
  Start();
  Enter();
  ShootingRangeObject* target = NextTarget();
  ASSERT_NE(target, nullptr);
  target->hp = 3;
  target->curHp = 3;
  target->hitMe = true;  // hold still for the test's aim
  const float full = G().curBullets;
  for (int shot = 1; shot <= 3; ++shot) {
    ClickAt(FaceOf(*target));
    EXPECT_FLOAT_EQ(G().curBullets, full - float(shot));
    EXPECT_FLOAT_EQ(target->curHp, 3.0f - float(shot)) << "shot " << shot;
    if (shot < 3) {
      EXPECT_NEAR(target->hpBar->LocalScale().x, (3.0f - float(shot)) / 3, 1e-5f);
    }
    EXPECT_TRUE(target->hpContainer->ActiveSelf() || shot == 3);
  }
  EXPECT_EQ(G().curTarget, G().needTarget - 1);
  EXPECT_FALSE(target->selfCollider->IsEnabled());
  for (physics::Rigidbody* shard : target->allShardsObject) EXPECT_FALSE(shard->IsKinematic());
  const uint64_t broken = target->gameObject->id;

  // With the place switched off there is nothing to hit: the shot still uses a bullet.
  G().allLocation[size_t(G().curIdLocation)]->SetActive(false);
  for (ShootingRangeObject* t : G().allSpawnedShootingRangeObject) t->gameObject->SetActive(false);
  const float before = G().curBullets;
  const int holes = int(G().BulletHoleCount());
  ClickAt({0, 4, 0});
  EXPECT_FLOAT_EQ(G().curBullets, before - 1);
  EXPECT_EQ(int(G().BulletHoleCount()), holes);

  // Leaving takes the broken target along, though its own 7 s are not over.
  ASSERT_TRUE(engine.IsAlive(broken));
  G().CloseShootingGallery();
  Must("wait 0.1");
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
  G().CloseShootingGallery();
  EXPECT_EQ(G().BulletHoleCount(), 0u);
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
  Must(fmt::format("pointer {:.1f} {:.1f}\nwait 1\npointer-down\npointer-up\nwait 1.5", px.x, px.y));
  EXPECT_FLOAT_EQ(target->curHp, 7);
  EXPECT_FLOAT_EQ(G().curBullets, G().maxBullets);  // a magazine of one reloads at once

  target->hp = 3;
  target->curHp = 3;
  Must(fmt::format("pointer-down\npointer-up\nwait 1.5"));
  EXPECT_LE(target->curHp, 0);
  EXPECT_EQ(G().curTarget, G().needTarget - 1);
}

TEST_F(GalleryPlayTest, TwoKillingHitsInsideTheDelayGiveOneWinAndTheRewardPaysFourTimesAfterAVideo) {
  Start();
  Enter();
  EXPECT_EQ(G().lvlShootingGallery, 1);
  G().curTarget = 1;
  G().HitTarget();
  Must("wait 1");
  G().HitTarget();  // a second last hit while the win is pending
  Must("wait 2.1");
  EXPECT_EQ(G().lvlShootingGallery, 2);
  EXPECT_EQ(G().lvlObectSpawn, 1);
  EXPECT_FALSE(G().shootingGalleryIsActive);
  EXPECT_EQ(Store().GetInt("lvlShootingGallery"), 2);
  Must("wait 3");
  EXPECT_EQ(G().lvlShootingGallery, 2);  // one win only

  const float shown = std::pow(200.0f, 1.7f);
  EXPECT_FLOAT_EQ(G().ReturnReward(), shown);
  Must("expect-text reward_label 8.16K\nexpect-text lvl_label 2");
  GameController::curMoneyInSecond = 0;  // no income ticks in the sums below
  const double before = GameController::curMoney;
  // No video to be had: the shared window says so, nothing is paid and the reward stays open.
  Must("ads none\ntap rewardAds_bt\nwait 0.5");
  EXPECT_TRUE(services::AdsController::Instance->noInternet_window->ActiveInHierarchy());
  EXPECT_EQ(GameController::curMoney, before);
  services::AdsController::Instance->CloseNoNInternet_window();
  Must("ads ready\ntap rewardAds_bt\nad watch\nwait 0.5");
  EXPECT_DOUBLE_EQ(GameController::curMoney - before, double(shown * 4));
  EXPECT_NEAR(G().level_complete->transform->LocalScale().x, 0, 1e-4f);
}

TEST_F(GalleryPlayTest, TimeRunsOutIntoTheReviveThenTheFailWindowAndEveryExitMovesOn) {
  prefs::Prefs::SetInt("lvlShootingGallery", 6);
  Start();
  GameController::curGems = 12;
  const engine::Rect band = G().cam->rect;
  const engine::Color stage = G().cam->clearColor;
  Enter();
  EXPECT_FLOAT_EQ(G().cam->fieldOfView, 50);
  EXPECT_EQ(G().cam->rect, (engine::Rect{0, 0, 1, 1}));
  EXPECT_EQ(G().cam->glowColor.a, 0);
  Must("expect-text timer_label 00:30\nexpect-text lvlShootingGallery_label 6");
  EXPECT_EQ(G().needTarget, 5);
  Must("wait 30.1");
  EXPECT_TRUE(G().stateRevive);
  Must("tap reviveGems_bt\nexpect-text timer_label 00:15");
  EXPECT_EQ(GameController::curGems, 7);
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
  Must("wait 15.2");
  EXPECT_FALSE(G().stateRevive);
  EXPECT_GT(G().fail_panel->transform->LocalScale().x, 0.9f);
  Must("tap failClose_bt\nwait 0.5");
  // The fourth visit is back at the first place, and only that place shows.
  Enter();
  EXPECT_EQ(G().curIdLocation, place);
  for (int k = 0; k < places; ++k)
    EXPECT_EQ(G().allLocation[size_t(k)]->ActiveSelf(), k == place);
}

TEST_F(GalleryPlayTest, TheTargetSetCyclesThroughAllSixOverSixWins) {
  Start();
  Enter();
  std::vector<int> sets;
  for (int win = 0; win < 6; ++win) {
    G().curTarget = 1;
    G().HitTarget();
    Must("wait 3.1\ntap reward_bt\nwait 0.5");
    sets.push_back(G().lvlObectSpawn);
    if (win < 5) Enter();
  }
  EXPECT_EQ(sets, (std::vector<int>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(Store().GetInt("lvlObectSpawn"), 0);
  EXPECT_EQ(Store().GetInt("lvlShootingGallery"), 7);
}

}  // namespace
}  // namespace vk::gallery::test
