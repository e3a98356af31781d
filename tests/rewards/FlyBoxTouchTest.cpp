// The flying box and what lies over it: the settings panel and the gun view's buttons cover it,
// and its window's collect pays once however fast it is clicked. Played headless through the
// script's pointer commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/GameController.h"
#include "platform/ui/Graphic.h"
#include "rewards/RewardsFixture.h"
#include "rewards/flybox/FlyRewardController.h"

namespace vk::rewards {
namespace {

using Kind = FlyRewardController::typeFlyReward;

class FlyBoxTouchTest : public test::RewardsFixture {
 protected:
  FlyRewardController& Fly() { return *FlyRewardController::Instance(); }
  engine::Rect Box() { return ui::WorldRectOf(*Fly().flyReward_box->Rect()); }

  // Plays on, a second at a time, until the box flies where `where` says, each box carrying
  // `kind`; the prompts that come at their minutes of play are sent away.
  template <typename Where>
  void UntilTheBox(Kind kind, Where where) {
    ASSERT_EQ(Play("ads ready"), "");
    for (int i = 0; i < 3000; ++i) {
      if (Shown("flyBox") && Fly().animState && where()) return;
      Fly().curIndexTypeReward = (static_cast<int>(kind) + 3) % 4;
      ASSERT_EQ(Play("wait 0.1"), "");
      if (Shown("panelRateUs")) {
        ASSERT_EQ(Play("tap NotSetRate_bt"), "");
      }
      if (Shown("panelShare")) {
        ASSERT_EQ(Play("tap NotShare_bt"), "");
      }
    }
    FAIL() << "the box never came there";
  }

  // The window pixel a little inside the object's edge nearest the screen's centre.
  static std::string Inner(const engine::Rect& r) {
    const float x = std::clamp(0.0f, r.x + 6, r.x + r.width - 6);
    const float y = std::clamp(0.0f, r.y + 6, r.y + r.height - 6);
    return fmt::format("{} {}", static_cast<int>((x + 540) / 2), static_cast<int>((960 - y) / 2));
  }
};

TEST_F(FlyBoxTouchTest, TheOpenSettingsPanelCoversTheBox) {
  Begin();
  ASSERT_EQ(Play("wait 1.2\ntap settings_bt\nwait 0.5"), "");
  const engine::Rect panel = ui::WorldRectOf(*engine.Find("settings_panel")->Rect());
  ASSERT_GT(panel.height, 1000);
  UntilTheBox(Kind::money, [&] {
    const engine::Rect box = Box();
    return panel.Contains(box.Center()) && std::abs(box.Center().x) < 300;
  });
  ASSERT_EQ(
      Play("pointer " + PixelsOf(Fly().flyReward_box) + "\npointer-down\npointer-up\nwait 0.3"),
      "");
  EXPECT_FALSE(Shown("flyReward_window_pickup")) << "the box was hit through the settings";
  EXPECT_TRUE(Shown("flyBox"));
}

TEST_F(FlyBoxTouchTest, TheGunsButtonCoversTheBox) {
  Begin();
  ASSERT_EQ(Play("wait 1.2"), "");
  const engine::Rect guns = ui::WorldRectOf(*engine.Find("choiseGun_bt")->Rect());
  UntilTheBox(Kind::money, [&] { return guns.Contains(Box().Center()); });
  ASSERT_EQ(
      Play("pointer " + PixelsOf(Fly().flyReward_box) + "\npointer-down\npointer-up\nwait 0.5"),
      "");
  EXPECT_FALSE(Shown("flyReward_window_pickup"));
  EXPECT_GT(engine.Find("choiseGunPanel")->transform->LocalScale().x, 0.99f)
      << "the Guns button under the finger takes the click";
}

TEST_F(FlyBoxTouchTest, ItsCollectClickedTwiceInTwoFramesPaysOnce) {
  Begin();
  UntilTheBox(Kind::money, [&] { return std::abs(Box().Center().x) < 300; });
  ASSERT_EQ(Play("tap flyBox\nwait 0.5"), "");
  ASSERT_TRUE(Shown("flyReward_window_pickup"));
  const std::string at = Inner(ui::WorldRectOf(*engine.Find("GetFlyRewardPickup_bt")->Rect()));
  const double before = core::Game().wallet.curMoney;
  ASSERT_EQ(
      Play("pointer " + at + "\npointer-down\npointer-up\npointer-down\npointer-up\nwait 0.5"), "");
  // 300 s of the income of 10 a second, and a tick at most.
  EXPECT_NEAR(core::Game().wallet.curMoney - before, 3000, 10.5);
  EXPECT_FALSE(Shown("flyReward_window_pickup"));
}

}  // namespace
}  // namespace vk::rewards
