#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Device.h"
#include "rewards/RewardsFixture.h"
#include "rewards/prompts/AdsGadgetItem.h"
#include "rewards/prompts/Prompts.h"
#include "support/AssetsCopy.h"

namespace vk::rewards {
namespace {

constexpr const char* kPage = "https://games.example.org/voskara?from=share";

// The build this runs on names a store page: a copy of the content that says so.
class PromptsTest : public test::RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    assets.Write("Settings/store.json", std::string(R"({"page": ")") + kPage + R"("})");
    sdk::Device::ResetStatics();
    sdk::Device::launcher = [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    };
  }
  void TearDown() override {
    sdk::Device::launcher = nullptr;
    sdk::Device::ResetStatics();
    RewardsFixture::TearDown();
  }
  // Plays on until `name` shows, for at most `limit` seconds, one second at a time after the
  // first `skip` seconds; the seconds played, or -1.
  int SecondsUntilShown(const char* name, int limit, int skip = 0) {
    if (skip > 0 && (!Play("wait " + std::to_string(skip)).empty() || Shown(name))) return -1;
    for (int s = skip + 1; s <= limit; ++s) {
      if (!Play("wait 1").empty()) return -1;
      if (Shown(name)) return s;
    }
    return -1;
  }
  std::vector<std::vector<std::string>> launched;
  vk::test::AssetsCopy assets;
};

TEST_F(PromptsTest, TheSharePromptComesAfter361And701SecondsOfPlay) {
  Store().SetInt("howPanelRateUsShowen", 2);  // the rate prompt would cover it
  Begin();
  const int first = SecondsUntilShown("panelShare", 800, 355);
  EXPECT_GE(first, 361);
  EXPECT_LE(first, 362);
  EXPECT_EQ(Store().GetInt("howPanelShowen", -1), 1);
  ASSERT_EQ(Play("tap NotShare_bt"), "");
  const int second = SecondsUntilShown("panelShare", 800, 330);
  EXPECT_GE(first + second, 701);
  EXPECT_LE(first + second, 702);
  EXPECT_EQ(Store().GetInt("howPanelShowen", -1), 2);
  ASSERT_EQ(Play("tap NotShare_bt\nwait 60"), "");
  EXPECT_FALSE(Shown("panelShare"));  // never a third time
}

TEST_F(PromptsTest, TheRatePromptComesAfter181And481SecondsAndOpensTheStorePage) {
  Begin();
  const int first = SecondsUntilShown("panelRateUs", 800, 175);
  EXPECT_GE(first, 181);
  EXPECT_LE(first, 182);
  ASSERT_EQ(Play("tap NotSetRate_bt"), "");
  const int second = SecondsUntilShown("panelRateUs", 800, 290);
  EXPECT_GE(first + second, 481);
  EXPECT_LE(first + second, 482);
  ASSERT_EQ(Play("tap SetRate_bt"), "");
  EXPECT_FALSE(Shown("panelRateUs"));
  ASSERT_EQ(launched.size(), 1u);
  ASSERT_EQ(launched[0].size(), 2u);
  EXPECT_EQ(launched[0][0], "xdg-open");
  EXPECT_EQ(launched[0][1], kPage);
}

// The game as it ships names no store page: nothing offers to share or rate it, however long
// the run, and the gallery's opener keeps its place (the share button came after it).
TEST_F(PromptsTest, WithoutAStorePageNothingOffersToShareOrRate) {
  assets.Restore("Settings/store.json");
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_TRUE(Shown("gallery_bt"));
  EXPECT_FALSE(Shown("shareBt"));
  EXPECT_NE(Play("tap shareBt"), "");
  for (int s = 10; s <= 720; s += 10) {
    ASSERT_EQ(Play("wait 10"), "");
    ASSERT_FALSE(Shown("panelRateUs")) << s << " s";
    ASSERT_FALSE(Shown("panelShare")) << s << " s";
  }
  EXPECT_EQ(Store().GetInt("howPanelShowen", 0), 0);
  EXPECT_EQ(Store().GetInt("howPanelRateUsShowen", 0), 0);
  EXPECT_TRUE(launched.empty());
  EXPECT_TRUE(sdk::Device::SharedTexts().empty());
}

TEST_F(PromptsTest, APromptDueDuringTheGalleryWaitsUntilItIsClosed) {
  // The gallery's windows open and close by their scale.
  const auto open = [&](const char* name) {
    const engine::GameObject* obj = engine.Find(name);
    return obj && obj->ActiveInHierarchy() && obj->transform->LocalScale().x > 0.9f;
  };
  Begin();
  ASSERT_EQ(Play("wait 170\ntap gallery_bt\nwait 0.4"), "");
  ASSERT_EQ(Play("wait 15"), "") << "the choice of gun is the gallery too";
  EXPECT_FALSE(Shown("panelRateUs"));
  ASSERT_EQ(Play("tap shoot_bt\nwait 0.4\ntap tutorOk_bt"), "");
  int played = 0;
  while (!open("revive_panel") && played < 300) {
    ASSERT_EQ(Play("wait 1"), "");
    ++played;
    ASSERT_FALSE(Shown("panelRateUs")) << played << " s into the level";
  }
  ASSERT_TRUE(open("revive_panel"));
  ASSERT_EQ(Play("tap reviveExit_bt\nwait 2"), "");
  ASSERT_TRUE(open("fail_panel"));
  EXPECT_FALSE(Shown("panelRateUs"));
  ASSERT_EQ(Play("tap failClose_bt\nwait 2"), "");
  EXPECT_FALSE(open("fail_panel"));
  EXPECT_TRUE(Shown("panelRateUs"));
  EXPECT_EQ(Store().GetInt("howPanelRateUsShowen", -1), 1);
}

TEST_F(PromptsTest, ASharePaysTwentyGemsOnceJustAfterTheReturnToTheGame) {
  Begin();
  ASSERT_EQ(Play("wait 1\ntap shareBt\nwait 0.5"), "");
  ASSERT_TRUE(Shown("panelShare"));
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap Share_bt\nwait 0.5"), "");
  ASSERT_EQ(sdk::Device::SharedTexts().size(), 1u);
  EXPECT_EQ(sdk::Device::Clipboard(), std::string(ShareController::kShareText) + kPage);
  EXPECT_TRUE(Shown("toast"));
  EXPECT_EQ(Play("expect-text toast_text Copied to the clipboard"), "");
  // Nothing yet: the player is still in the share sheet.
  ASSERT_EQ(Play("wait 3"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems);
  EXPECT_FALSE(Shown("toast"));
  // Away to paste the link and back (twice, quickly); whatever was done there, the reward comes.
  ASSERT_EQ(Play("focus off\nfocus on\nfocus off\nfocus on\nwait 1.4"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems);
  ASSERT_EQ(Play("wait 0.2"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 20);
  EXPECT_TRUE(Shown("panelShareDone"));
  EXPECT_FALSE(Shown("shareBt"));
  EXPECT_EQ(Store().GetInt("isShare", 0), 1);
  ASSERT_EQ(Play("wait 3\nfocus off\nfocus on\nwait 3"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 20);
  // No further prompt in this run, even past the second moment.
  engine.Find("prompts")->GetComponent<ShareController>()->timer = 705;
  ASSERT_EQ(Play("tap CloseShareDonePanel_bt\nwait 3"), "");
  EXPECT_FALSE(Shown("panelShare"));
}

TEST_F(PromptsTest, TheShareButtonIsGoneForGoodOnceRewarded) {
  Store().SetInt("isShare", 1);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_FALSE(Shown("shareBt"));
}

TEST_F(PromptsTest, AGunCounterUnlocksItsGunAfterItsVideos) {
  Begin();
  ASSERT_EQ(Play("ads ready\nwait 1.5\ntap choiseGun_bt\nwait 1"), "");
  const std::string gadget = "ChoiseGunBT_2/AdsGadgetItem/count";
  EXPECT_EQ(Play("expect-text " + gadget + " 0/3"), "");
  for (const char* after : {"1/3", "2/3"}) {
    ASSERT_EQ(Play("tap ChoiseGunBT_2\nwait 1"), "");
    ASSERT_TRUE(sdk::Ads::IsShowing());
    ASSERT_EQ(Play(std::string("ad watch\nwait 1.5\nexpect-text ") + gadget + " " + after), "");
    EXPECT_EQ(Store().GetInt("Gun_2", 0), 0);
  }
  EXPECT_FALSE(Shown("unlockWindow"));  // the counter has the press, not the unlock window
  ASSERT_EQ(Play("tap ChoiseGunBT_2\nwait 1\nad watch\nwait 1.5"), "");
  EXPECT_FALSE(Shown("ChoiseGunBT_2/AdsGadgetItem"));
  EXPECT_EQ(Store().GetInt("Gun_2", 0), 1);
  EXPECT_EQ(Store().GetInt("NeedAdsWatches_2", -1), 0);
  // Open now: the next press selects the gun and asks for no video.
  ASSERT_EQ(Play("tap ChoiseGunBT_2\nwait 1"), "");
  EXPECT_FALSE(sdk::Ads::IsShowing());
}

}  // namespace
}  // namespace vk::rewards
