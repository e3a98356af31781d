/*
 * Checks the main screen's tap button and its marks, then the flying coins and pooled effects.
 * TapTest calls a disabled UiController directly: a tap pays into the global wallet, hangs a
 * floating label under the button and counts towards the tutorial, while wallet changes refresh
 * the exclamation mark. CoinTest spawns coins through static calls into a panel named in the
 * global game state and follows them by object id while the engine steps. Since that state is
 * shared by the whole program, pointers into a test's engine are dropped in TearDown.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "guns/UiLabel.h"
#include "guns/slots/SlotsFixture.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Text.h"
#include "util/PoolManager.h"

namespace vk::testing {
namespace {

using core::GameController;
using core::UiController;
using engine::GameObject;
using guns::CoinController;
using guns::typeUpgrade;

// The main-screen controller without its frame: it woke (and listens to the wallet) but its
// start-up, which puts the saved gun on screen, never runs.
class TapTest : public SlotsFixture {
 protected:
  void SetUp() override {
    SlotsFixture::SetUp();
    GameObject* controllerObject = engine.CreateObject("Controller");
    ui = controllerObject->AddComponent<UiController>();
    // Must come before the first frame is stepped, or the start-up would run.
    ui->SetEnabled(false);
    GameObject* button =
        engine.CreateObject("addMoneyButton", canvas->transform, engine::TransformKind::Rect);
    ui->addMoneyButton = button->Rect();
    GameObject* label =
        engine.CreateObject("secondX_label", canvas->transform, engine::TransformKind::Rect);
    ui->secondX_label = label->AddComponent<ui::Text>();
  }

  void TearDown() override {
    // These lists hold plain pointers to objects of this test's engine. They are emptied while the
    // engine still lives, so nothing global points at them once the fixture is destroyed.
    core::Game().wallet.allGunsCreate.clear();
    core::Game().assembly.allUiPartyContainers.clear();
    SlotsFixture::TearDown();
  }

  // Collects the texts of the button's children that carry a UiLabel and passes over any other
  // child. The order is that of the children, so back() is the label of the latest tap.
  std::vector<ui::Text*> TapLabels() const {
    std::vector<ui::Text*> out;
    for (engine::Transform* child : ui->addMoneyButton->Children())
      if (child->gameObject->GetComponent<guns::UiLabel>())
        out.push_back(child->gameObject->GetComponent<ui::Text>());
    return out;
  }

  GameObject* Mark(const std::string& name) {
    GameObject* mark = engine.CreateObject(name, canvas->transform, engine::TransformKind::Rect);
    // Starts hidden, so an active mark is one the controller switched on.
    mark->SetActive(false);
    return mark;
  }

  UiController* ui = nullptr;
};

TEST_F(TapTest, TapPaysTheTapValueAndShowsIt) {
  struct Case {
    int kof;
    double paid;
    const char* label;
  };
  // A tap is worth 100 in a new game, times the multiplier: 100 x 1 shows as "+ 100", and 100 x
  // 100 = 10000 is shortened to "+ 10.00K".
  const Case cases[] = {{1, 100, "+ 100"}, {100, 10000, "+ 10.00K"}};
  for (const Case& c : cases) {
    core::Game().economy.tapMultiplier = c.kof;
    // Reset on each pass, so the balance afterwards is the pay of one tap alone.
    core::Game().wallet.curMoney = 0;
    // The haptics counter runs on between passes, so the test compares against its value just
    // before the tap.
    const int haptics = sdk::Haptics::LightCount();
    ui->ClickAddMoneyButton();
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, c.paid) << c.kof;
    EXPECT_EQ(sdk::Haptics::LightCount(), haptics + 1);
    const std::vector<ui::Text*> labels = TapLabels();
    // Calling back() on an empty vector is undefined, so the test must stop here if no label
    // appeared.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back()->text, c.label);
    EXPECT_FLOAT_EQ(labels.back()->transform->LocalPosition().z, 10);
  }
  // Counts taps, not money: two passes give 2, although the second paid a hundred times more.
  EXPECT_EQ(ui->countBulletClick, 2);
}

TEST_F(TapTest, TapWithoutTheLabelTemplateStillPays) {
  // A second engine with no templates registered, so the floating label cannot be made. The tap
  // must still add its 100 to the 5 in the wallet.
  engine::Engine bare{3};
  GameObject* owner = bare.CreateObject("Controller");
  auto* controller = owner->AddComponent<UiController>();
  controller->SetEnabled(false);
  core::Game().wallet.curMoney = 5;
  controller->ClickAddMoneyButton();
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 105);
  // Makes the fixture's engine the current one again, for whatever runs after this test's own
  // engine is gone.
  engine.MakeCurrent();
}

TEST_F(TapTest, ButtonPunchesAndSettlesBackToItsSize) {
  ui->ClickAddMoneyButton();
  Frames(3);
  EXPECT_NE(ui->addMoneyButton->LocalScale().x, 1.0f);
  Seconds(1.0);
  // The scale has to come back to exactly 1; any remainder would add up over many taps.
  EXPECT_FLOAT_EQ(ui->addMoneyButton->LocalScale().x, 1.0f);
}

TEST_F(TapTest, FloatingLabelRisesFadesAndGoes) {
  ui->ClickAddMoneyButton();
  ui::Text* label = TapLabels().at(0);
  // The label destroys itself, so its id is kept and the engine is asked about it; the pointer
  // must not be used after that.
  const uint64_t id = label->gameObject->id;
  Seconds(0.95);
  // An assertion, because the next lines read through the pointer. At 0.95 s the label is still
  // there but nearly transparent; by 1.15 s it is gone.
  ASSERT_TRUE(engine.IsAlive(id));
  EXPECT_GT(label->transform->LocalPosition().y, 90);
  EXPECT_LT(label->color.a, 0.2f);
  Seconds(0.2);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(TapTest, SwitchCyclesTheSecondsMultiplier) {
  // The order of the cycle from a new game's 1: to 10, 50, 100 and back to 1.
  const char* texts[] = {"X10", "X50", "X100", "X1"};
  const int values[] = {10, 50, 100, 1};
  for (int i = 0; i < 4; ++i) {
    ui->SwitchSecondAddX();
    EXPECT_EQ(core::Game().economy.GlobalSecondX, values[i]);
    EXPECT_EQ(ui->secondX_label->text, texts[i]);
  }
  // A value outside the cycle has no successor and is left as it is.
  core::Game().economy.GlobalSecondX = 7;
  ui->SwitchSecondAddX();
  EXPECT_EQ(core::Game().economy.GlobalSecondX, 7);
}

TEST_F(TapTest, ThirdTapAdvancesTheFirstTutorialStep) {
  ui->ClickAddMoneyButton();
  ui->ClickAddMoneyButton();
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 1);
  ui->ClickAddMoneyButton();
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 2);

  // Taps advance only the first step; a tutorial that is already further on is not moved by them.
  core::Game().tutorial.curStepTutor = 4;
  ui->ClickAddMoneyButton();
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 4);
}

TEST_F(TapTest, ExclamationMarkFollowsWhatCanBeBought) {
  ui->exclamationMarkUpgrade = Mark("exclamationMarkUpgrade");
  guns::UiUpgradeContainer* tab = TabSlot(typeUpgrade::offlineCells);
  ui->allUiUpgradeContainer = {tab};
  // Written directly, so no event fires and the check is called by hand. 1000 is below the tab
  // slot's price, and the 200000 added next is enough.
  core::Game().wallet.curMoney = 1000;
  ui->CheckCanUpgrade();
  EXPECT_FALSE(ui->exclamationMarkUpgrade->ActiveSelf());
  GameController::AddMoney(200000);  // the controller listens to the wallet
  EXPECT_TRUE(ui->exclamationMarkUpgrade->ActiveSelf());

  // Bought up to its limit, the slot no longer counts, whatever the money.
  core::Game().economy.curGear = 100;
  GameController::AddMoney(1e12);
  EXPECT_FALSE(ui->exclamationMarkUpgrade->ActiveSelf());

  // A row's slots count only while the upgrade tab offers them: the row on screen, open and
  // built to 20; the video slot only while a video is ready.
  core::Game().wallet.allGunsCreate.assign(2, nullptr);
  core::Game().wallet.IdCurGunSelect.emplace("IdCurGunSelect", -1);
  guns::UiPartyContainer* row = Row(0);
  // The outer list goes by gun and the inner one by row, so this puts a single row under the first
  // gun, the selected gun -1.
  core::Game().assembly.allUiPartyContainers = {{row}};
  // Both part slots stay hidden, so they are counted by the state of their row and not by being
  // visible.
  guns::UiUpgradeContainer* video = PartSlot(typeUpgrade::partyUpgrade_ads, row, false);
  guns::UiUpgradeContainer* money = PartSlot(typeUpgrade::partyUpgrade, row, false);
  ui->allUiUpgradeContainer = {tab, video};
  ui->CheckCanUpgrade();
  EXPECT_FALSE(ui->exclamationMarkUpgrade->ActiveSelf()) << "a price of 0 is not a purchase";
  row->curProgress = 20;
  ui->CheckCanUpgrade();
  EXPECT_FALSE(ui->exclamationMarkUpgrade->ActiveSelf()) << "no video ready";

  ui->allUiUpgradeContainer = {tab, video, money};
  ui->CheckCanUpgrade();
  EXPECT_TRUE(ui->exclamationMarkUpgrade->ActiveSelf());
  // Too little for the money slot, and the tab slot is still at its limit, so from here on only
  // the video slot can light the mark.
  core::Game().wallet.curMoney = 100;
  ui->CheckCanUpgrade();
  EXPECT_FALSE(ui->exclamationMarkUpgrade->ActiveSelf());

  sdk::AdsSettings settings;
  settings.rewardedAdUnitId = "rewarded";
  sdk::Ads::Configure(settings);
  // The ad unit id is set both in the ad settings and in the controller's state before a video is
  // forced ready.
  services::AdsController::State().rewardedAdUnitId = "rewarded";
  sdk::Ads::ForceReady();
  ui->CheckCanUpgrade();
  EXPECT_TRUE(ui->exclamationMarkUpgrade->ActiveSelf());
  video->isUse = true;
  ui->CheckCanUpgrade();
  EXPECT_FALSE(ui->exclamationMarkUpgrade->ActiveSelf());
  // Ad state is static and the fixture's SetUp does not reset it; left alone, the ready video
  // would carry over into later tests.
  sdk::Ads::ResetStatics();
}

TEST_F(TapTest, CategoryMarksShowOnlyForOpenUnfinishedRowsOfTheirTab) {
  for (int i = 0; i < 3; ++i) ui->allIndicatorsOnPartyChoiceBt.push_back(Mark("mark"));
  guns::UiPartyContainer* first = Row(0);
  guns::UiPartyContainer* second = Row(1);
  // Neither row belongs to one of the three marks at first. Once the second row's id_party becomes
  // 2, mark 1 lights up, so the index is one below the id.
  first->id_party = 4;
  second->id_party = 4;
  core::Game().assembly.allUiPartyContainers = {{first, second}};
  core::Game().wallet.allGunsCreate.assign(2, nullptr);
  // Switched on beforehand to show that the cycle also hides marks and does not only show them.
  ui->allIndicatorsOnPartyChoiceBt[0]->SetActive(true);
  // Started by hand, since the controller's start-up never runs here. The coroutine keeps going
  // although the component is disabled.
  ui->StartCoroutine(ui->UpgradeIndicatorCycle());
  Frames(1);
  for (GameObject* mark : ui->allIndicatorsOnPartyChoiceBt) EXPECT_FALSE(mark->ActiveSelf());

  second->id_party = 2;
  Seconds(0.5);
  EXPECT_FALSE(ui->allIndicatorsOnPartyChoiceBt[0]->ActiveSelf());
  EXPECT_TRUE(ui->allIndicatorsOnPartyChoiceBt[1]->ActiveSelf());
  EXPECT_FALSE(ui->allIndicatorsOnPartyChoiceBt[2]->ActiveSelf());

  // A row at its maximum progress has nothing left to build, so its mark goes out on the next
  // pass.
  second->curProgress = second->maxProgress;
  Seconds(0.5);
  EXPECT_FALSE(ui->allIndicatorsOnPartyChoiceBt[1]->ActiveSelf());
}

class CoinTest : public SlotsFixture {
 protected:
  // The name matters: coins find their counter by it, which is why the tests only create the
  // object and never assign it.
  GameObject* Panel(const char* name) {
    return engine.CreateObject(name, canvas->transform, engine::TransformKind::Rect);
  }
  // Coins destroy themselves on arrival, so the tests keep ids, which can still be asked about
  // afterwards.
  std::vector<uint64_t> CoinIds(const GameObject* panel) const {
    std::vector<uint64_t> ids;
    for (engine::Transform* child : panel->transform->Children())
      ids.push_back(child->gameObject->id);
    return ids;
  }
};

TEST_F(CoinTest, CoinsGrowInFlyToTheCounterAndGo) {
  GameObject* target = Panel("ico_coin_pivot");
  target->Rect()->anchoredPosition = {400, 800};
  GameObject* panel = Panel("panel_for_coins");
  core::Game().flyIns.panelForCoin = panel->Rect();
  UiController::CreateCoin();
  const std::vector<uint64_t> ids = CoinIds(panel);
  // The number of coins varies, so the test accepts a range. Each coin starts at scale 0, at most
  // 350 to either side of the middle.
  ASSERT_GE(ids.size(), 10u);
  ASSERT_LE(ids.size(), 24u);
  for (engine::Transform* coin : panel->transform->Children()) {
    EXPECT_FLOAT_EQ(coin->LocalScale().x, 0);
    EXPECT_LE(std::abs(coin->gameObject->Rect()->anchoredPosition.x), 350.5f);
  }

  Frames(1);
  EXPECT_EQ(CoinController::State().ico_coin_pivot, target->Rect());
  // By 1.35 s every coin has grown (0.4 to 1.3 s); those still flying get closer every frame.
  Seconds(1.35);
  const engine::Vector3 goal = target->transform->Position();
  const auto distance = [&](uint64_t id) {
    return engine::Vector3::Distance(engine.ObjectById(id)->transform->Position(), goal);
  };
  std::vector<std::pair<uint64_t, float>> flying;
  for (uint64_t id : ids) {
    // Some coins may have arrived already; only the living ones are measured.
    if (!engine.IsAlive(id)) continue;
    const float scale = engine.ObjectById(id)->transform->LocalScale().x;
    EXPECT_GE(scale, 0.69f);
    EXPECT_LE(scale, 1.31f);
    flying.emplace_back(id, distance(id));
  }
  // Without this the loop below could pass with no coin left to compare.
  ASSERT_FALSE(flying.empty());
  Frames(6);
  for (const auto& [id, before] : flying) {
    if (!engine.IsAlive(id)) continue;
    EXPECT_LT(distance(id), before);
  }
  Seconds(2.1);
  for (uint64_t id : ids) EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(CoinTest, CrystalsFlyToTheGemCounter) {
  Panel("ico_coin_pivot");
  // Both counters exist, so picking the gem one is a real choice. The shared field ico_coin_pivot
  // then holds the gem counter despite its name.
  GameObject* gems = Panel("ico_gems_pivot");
  GameObject* panel = Panel("panel_for_coins");
  core::Game().flyIns.panelForCoin = panel->Rect();
  UiController::CreateCrystal();
  ASSERT_GE(panel->transform->ChildCount(), 5);
  Frames(1);
  EXPECT_EQ(CoinController::State().ico_coin_pivot, gems->Rect());
}

TEST_F(CoinTest, CoinWithoutACounterShrinksAwayAndGoes) {
  GameObject* panel = Panel("panel_for_coins");
  core::Game().flyIns.panelForCoin = panel->Rect();
  UiController::CreateCoin();
  const std::vector<uint64_t> ids = CoinIds(panel);
  Frames(1);
  // With no counter to be found the target stays null, and the coins must still remove themselves.
  EXPECT_EQ(CoinController::State().ico_coin_pivot, nullptr);
  Seconds(4.0);
  for (uint64_t id : ids) EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(CoinTest, NoCoinLayerNoCoins) {
  const size_t objects = engine.ObjectCount();
  // panelForCoin was never set, so the call returns without creating any object; the object count
  // would reveal even one stray coin.
  UiController::CreateCoin();
  EXPECT_EQ(engine.ObjectCount(), objects);
}

TEST_F(CoinTest, PooledEffectsGoAfterASecond) {
  for (const char* name : {"ps_button_click", "label", "ICO"}) {
    GameObject* effect = util::PoolManager::GetObject(name);
    ASSERT_NE(effect, nullptr) << name;
    const uint64_t id = effect->id;
    // Alive at 0.9 s and gone at 1.1 s, which places the end of each effect around one second.
    Seconds(0.9);
    EXPECT_TRUE(engine.IsAlive(id)) << name;
    Seconds(0.2);
    EXPECT_FALSE(engine.IsAlive(id)) << name;
  }
  // The burst from the loop is gone by now, so a new one is taken to see that it emits within two
  // frames.
  GameObject* burst = util::PoolManager::GetObject("ps_button_click");
  Frames(2);
  EXPECT_GT(burst->GetComponent<anim::ParticleSystem>()->ParticleCount(), 0);
}

}  // namespace
}  // namespace vk::testing
