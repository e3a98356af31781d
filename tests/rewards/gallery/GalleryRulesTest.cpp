/*
 * Checks the gallery's arithmetic, its content parser and the timing of its shots. The two plain
 * tests need no scene: they call static functions, a bare controller and the parser, which reports
 * a fault as text in its result. The GalleryShotTest cases run the real main scene through script
 * commands, so their waits add up and a changed wait shifts the checks after it. Guns must be
 * built up before the panel steps to them, since a locked gun does not enter a level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "GalleryFixture.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Physics.h"
#include "rewards/gallery/GalleryContent.h"
#include "rewards/gallery/GalleryTemplates.h"
#include "rewards/gallery/Projectile.h"

namespace vk::gallery::test {
namespace {

TEST(GalleryRulesTest, NumbersOfTheGallery) {
  // The odd cases: 59.9996 shows as a full minute while 19.4 stays at 19, 3725 s is 62 minutes and
  // 5 seconds but the hour is dropped, leaving 02:05, and a negative time shows as zero.
  const std::pair<float, const char*> times[] = {
      {20, "00:20"},       {90, "01:30"},    {15, "00:15"},   {0, "00:00"},
      {59.9996f, "01:00"}, {19.4f, "00:19"}, {3725, "02:05"}, {-3, "00:00"}};
  for (const auto& [seconds, text] : times)
    EXPECT_EQ(ShootingGalleryController::FormatTime(seconds), text) << seconds;

  // Gallery gun 3 stands for main gun 10, which pushes the later ones down by one: 4 is main 3 and
  // 6 is main 5.
  const std::pair<int, int> mapping[] = {{0, 0}, {1, 1}, {2, 2}, {3, 10}, {4, 3}, {6, 5}};
  for (const auto& [gallery, main] : mapping)
    EXPECT_EQ(ShootingGalleryController::MainGunIndexFor(gallery), main) << gallery;

  ShootingGalleryController g;
  // The base is 100 times the level, so level 2 gives 200 to the power 1.7.
  const std::pair<int, float> rewards[] = {{2, std::pow(200.0f, 1.7f)},
                                           {3, std::pow(300.0f, 1.7f)}};
  for (const auto& [level, reward] : rewards) {
    g.lvlShootingGallery = level;
    EXPECT_FLOAT_EQ(g.ReturnReward(), reward);
  }
  // The expectations above use the same formula as the table, so these two tie it to plain
  // numbers.
  EXPECT_NEAR(std::pow(200.0f, 1.7f), 8161, 1);
  EXPECT_NEAR(std::pow(300.0f, 1.7f), 16259, 1);
}

// Applies one edit to the shipped content and returns the parser's error. The rest of the document
// stays valid, so the message must come from that edit.
std::string Broken(const std::function<void(nlohmann::json&)>& edit) {
  const auto text = engine::resources::LoadText(kGalleryResource);
  EXPECT_TRUE(text);
  nlohmann::json doc = nlohmann::json::parse(*text);
  edit(doc);
  return ParseGalleryContent(doc.dump(), "gallery.json").error;
}

TEST(GalleryRulesTest, TheShippedContentLoadsAndBrokenContentNamesItsFault) {
  // The broken cases below start from this content, so it has to load without an error first.
  const GalleryContentResult shipped = LoadGalleryContent();
  ASSERT_TRUE(shipped.Ok()) << shipped.error;
  const GalleryContent& c = shipped.content;
  EXPECT_GE(c.guns.size(), 5u);
  EXPECT_EQ(c.targetSets.size(), 6u);
  EXPECT_GE(c.locations.size(), 3u);
  bool flying = false, longFlash = false;
  for (const GalleryGunData& gun : c.guns) {
    flying |= gun.projectile == typeProjectile::physBullet;
    longFlash |= gun.gun == GunKind::m134;
  }
  EXPECT_TRUE(flying);
  EXPECT_TRUE(longFlash);

  using J = nlohmann::json;
  // Indexes in the messages count from 0. Several edits sit just past a limit: damage 0 under 1,
  // hp 6 over 5, five target sets instead of six.
  const std::pair<std::function<void(J&)>, const char*> cases[] = {
      {[](J& d) { d["guns"][2]["damage"] = 0; },
       "gallery.json: guns[2]: \"damage\" must be a whole number from 1 to 100"},
      {[](J& d) { d["guns"][0]["gun"] = "bazooka"; },
       "gallery.json: guns[0]: \"gun\" must be one of"},
      {[](J& d) { d["guns"][1].erase("nameGun"); }, "gallery.json: guns[1]: missing \"nameGun\""},
      {[](J& d) { d["targetSets"].erase(5); }, "\"targetSets\" must be a list of exactly 6"},
      {[](J& d) { d["targetSets"][1]["targets"][0]["hp"] = 6; },
       "gallery.json: targetSets[1]: targets[0]: \"hp\" must be a whole number from 1 to 5"},
      {[](J& d) { d["targetSets"][3]["targets"] = J::array(); },
       "gallery.json: targetSets[3]: \"targets\" must be a list of at least 1"},
      {[](J& d) { d["locations"][0]["wall"] = "green"; },
       "gallery.json: locations[0]: \"wall\" must be a colour"},
      {[](J& d) { d["conveyorSpeed"] = "fast"; }, "\"conveyorSpeed\" must be a number"},
      {[](J& d) {
         d["spawnPoint"]["rotation"] = J::array({90, 0});
       },
       "gallery.json: spawnPoint: \"rotation\" must be a list of 3 numbers"},
  };
  for (const auto& [edit, message] : cases) {
    const std::string error = Broken(edit);
    // A substring is enough, so a case may leave out the path or the end of a message, such as the
    // list of allowed guns.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  EXPECT_EQ(ParseGalleryContent("{ not json", "gallery.json").error,
            "gallery.json: not valid JSON");
}

class GalleryShotTest : public GalleryFixture {};

TEST_F(GalleryShotTest, FlashesStayTheirTimeAndAMagazineOfOneShowsEmptyForAMoment) {
  prefs::Prefs::SetInt("lvlShootingGallery", 2);
  Start();
  Must("wait 1.2");
  // Main guns 2, 3 and 5 unlock gallery guns 2, 4 and 6.
  Build(2, 1);
  Build(3, 1);
  Build(5, 1);
  // Gallery gun 2: a magazine of one; gun 4 the m134; gun 6 keeps its flash on.
  Must("tap gallery_bt\nwait 0.4\ntap gunRight_bt\ntap gunRight_bt\ntap shoot_bt\nwait 0.5");
  ShootingGunData* launcher = G().curGunData;
  ASSERT_EQ(launcher->countBullets, 1);
  Must("tap fire_bt");
  EXPECT_FLOAT_EQ(G().curBullets, 1);  // refilled in the press that emptied it
  Must("expect-text curCountBullets_label 0\nwait 0.3\nexpect-text curCountBullets_label 1");
  ASSERT_TRUE(launcher->muzleFlash);
  // 0.2 s is less than the ordinary 0.3 s flash, so a flash already gone here was hidden by the
  // reload and not by its timer.
  Must("tap fire_bt\nwait 0.2");
  EXPECT_FALSE(launcher->muzleFlash->ActiveSelf());  // the reload hides it at once

  Leave();
  Must("tap gallery_bt\nwait 0.4\ntap gunRight_bt\ntap gunRight_bt");  // the panel keeps its gun
  Must("tap shoot_bt\nwait 0.5");
  ShootingGunData* minigun = G().curGunData;
  ASSERT_EQ(minigun->curGun, GunKind::m134);
  // Seen at 0.8 s and gone at 1.05 s, so this gun's flash outlasts the ordinary one.
  Must("tap fire_bt\nwait 0.8");
  EXPECT_TRUE(minigun->muzleFlash->ActiveSelf());
  Must("wait 0.25");
  EXPECT_FALSE(minigun->muzleFlash->ActiveSelf());

  Leave();
  // Two steps on from gun 4, to gun 6.
  Must("tap gallery_bt\nwait 0.4\ntap gunRight_bt\ntap gunRight_bt");
  Must("tap shoot_bt\nwait 0.5");
  ASSERT_TRUE(G().curGunData->hideMuzle);
  Must("tap fire_bt\nwait 2");
  EXPECT_TRUE(G().curGunData->muzleFlash->ActiveSelf());

  // Any other gun's flash stays 0.3 s.
  Leave();
  // One step right of gun 6 wraps to gun 0, which is free and needs no Build.
  Must("tap gallery_bt\nwait 0.4\ntap gunRight_bt\ntap shoot_bt\nwait 0.5");
  ASSERT_EQ(G().curGunSelect, 0);
  Must("tap fire_bt\nwait 0.25");
  EXPECT_TRUE(G().curGunData->muzleFlash->ActiveSelf());
  Must("wait 0.1");
  EXPECT_FALSE(G().curGunData->muzleFlash->ActiveSelf());
}

TEST_F(GalleryShotTest, ABulletThatMeetsNothingDiesAtTheShotsRange) {
  Start();
  Must("wait 0.5");
  engine::GameObject* bullet = engine.Instantiate(kBulletTemplate);
  ASSERT_NE(bullet, nullptr);
  bullet->transform->SetPosition({0, 50, 0});
  bullet->transform->SetEulerAngles({-90, 0, 0});  // straight up, into nothing
  auto* projectile = bullet->GetComponent<Projectile>();
  projectile->speed = 200;
  // The id can still be asked about once the bullet is destroyed; the pointer must not be used
  // after that.
  const uint64_t id = bullet->id;
  // At 200 units a second the bullet has flown about 980 units after 4.9 s and would reach 1040
  // after 5.2 s, so its end must fall between the two.
  Must("wait 4.9");
  ASSERT_TRUE(engine.IsAlive(id));
  EXPECT_GT(bullet->transform->Position().y, 900);
  Must("wait 0.3");
  EXPECT_FALSE(engine.IsAlive(id));
}

}  // namespace
}  // namespace vk::gallery::test
