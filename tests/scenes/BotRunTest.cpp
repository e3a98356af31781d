// A bot plays the real main scene headless, as an idle player would: every fifth of a second it
// looks at everything the screen offers for money (the open rows of the gun on screen, at each
// buy step, and the parts' income slots), takes the purchase that adds the most income per coin,
// and buys it as soon as the wallet covers it. It plays until the first gun is finished.
//
// It checks what a player must be able to trust on the way: a purchase either grants what it
// charged for or charges nothing, and no purchase takes the money below zero. The game time it
// needed is printed, to keep an eye on the pace of the first gun.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "scenes/MainSceneFixture.h"

namespace vk::test {
namespace {

using core::GameController;
using core::UiController;
using guns::UiPartyContainer;
using guns::UiUpgradeContainer;

// Coarser frames than the window's: the economy runs on one-second ticks and 0.2 s holds, and
// a few hours of play stay quick.
constexpr double kBotFrame = 0.2;
constexpr double kDecisionSeconds = 0.2;
constexpr int kUpgradeTab = 5;

struct Choice {
  UiPartyContainer* row = nullptr;
  UiUpgradeContainer* slot = nullptr;
  int step = 1;
  double price = 0;
  double value = 0;  // income per second gained per coin
};

struct Tally {
  int purchases = 0;
  int refused = 0;
  int chargedWithoutGrant = 0;
  int grantedWithoutCharge = 0;
  bool wentNegative = false;
};

class BotRunTest : public ::testing::Test, public MainSceneFixture {
 protected:
  static float GainOfRow(const UiPartyContainer& row, float step) {
    float inc = std::floor((step / 10.0f) * std::pow(float(row.id + 1), 1.05f) *
                           std::pow(row.GunFactor(), 0.6f)) *
                10.0f;
    return inc > 0 ? inc : 1.0f;
  }

  std::optional<Choice> Best(const std::vector<int>& steps) const {
    std::optional<Choice> best;
    const auto consider = [&best](Choice c) {
      if (c.price <= 0) return;
      c.value /= c.price;
      if (!best || c.value > best->value) best = c;
    };
    for (UiPartyContainer* row : core::Game().assembly.allUiPartyContainers[0]) {
      if (row->IsComplete() || !row->IsOpen()) continue;
      for (int step : steps) {
        const float units = std::min(float(step), row->maxProgress - row->curProgress);
        consider({row, nullptr, step, row->GetPrice() * units / 10.0f, GainOfRow(*row, units)});
      }
    }
    for (UiUpgradeContainer* slot : core::Game().ui->allUiUpgradeContainer) {
      if (slot->curTypeUpgrade != guns::typeUpgrade::partyUpgrade) continue;
      slot->EnsureLoaded();
      if (!slot->OnOffer() || slot->isUse) continue;
      const UiPartyContainer* row = slot->self_party_container;
      const double gain = row->countMoneyInSecondsAdded * (row->kofUpgrade + 0.05f - 1.0f);
      consider({nullptr, slot, 1, slot->GetPrice(slot->curTypeUpgrade), gain});
    }
    return best;
  }

  // One purchase as the button makes it, at the step just switched to, with no refresh between:
  // the charge must be that of the units bought.
  void Buy(const Choice& c, Tally& tally) {
    const double before = core::Game().wallet.curMoney;
    bool granted = false;
    // As a player would: the tab that shows the row (or the upgrade tab) first.
    UiController* screen = core::Game().ui;
    if (c.row && !c.row->gameObject->ActiveSelf()) screen->ChooseParty(c.row->id_party);
    if (c.slot && !c.slot->gameObject->ActiveSelf()) screen->ChooseParty(kUpgradeTab);
    if (c.row) {
      core::Game().economy.GlobalSecondX = c.step;
      const float progress = c.row->curProgress;
      c.row->Upgrade();
      granted = c.row->curProgress > progress;
    } else {
      const int level = c.slot->lvlUpgrade;
      c.slot->Upgrade();
      granted = c.slot->lvlUpgrade > level;
    }
    const bool charged = core::Game().wallet.curMoney < before;
    ++tally.purchases;
    if (!granted) ++tally.refused;
    if (charged && !granted) ++tally.chargedWithoutGrant;
    if (granted && !charged) ++tally.grantedWithoutCharge;
    if (granted &&
        std::abs((before - core::Game().wallet.curMoney) - c.price) > 1e-3 * c.price + 1e-3)
      ++tally.chargedWithoutGrant;  // charged something other than what the units cost
    if (core::Game().wallet.curMoney < 0) tally.wentNegative = true;
  }

  // Plays until the first gun is built; the game time it took, in hours.
  double PlayFirstGun(const std::vector<int>& steps, Tally& tally, double limitHours) {
    prefs::Prefs::Bind(nullptr);  // a new player each time
    Start();
    Seconds(1.5);  // the saved gun and category are on screen after a second
    const size_t objectsAtStart = engine.ObjectCount();
    double played = 0;
    const auto& rows = core::Game().assembly.allUiPartyContainers[0];
    const auto built = [&rows] {
      for (const UiPartyContainer* row : rows)
        if (!row->IsComplete()) return false;
      return true;
    };
    while (!built() && played < limitHours * 3600) {
      if (const std::optional<Choice> c = Best(steps)) {
        // The button is bought only while it is lit: money strictly above the price.
        if (core::Game().wallet.curMoney > c->price) Buy(*c, tally);
      }
      engine.StepSeconds(kDecisionSeconds, kBotFrame);
      played += kDecisionSeconds;
    }
    // Nothing a purchase shows outlives its second on screen.
    EXPECT_LT(engine.ObjectCount(), objectsAtStart + 200);
    return played / 3600.0;
  }
};

TEST_F(BotRunTest, TheFirstGunIsBuiltWithinHoursAndNoPurchaseChargesWithoutGranting) {
  struct Run {
    const char* name;
    std::vector<int> steps;
    double limitHours;
  };
  const Run runs[] = {{"X1 to X100", {1, 10, 50, 100}, 3}, {"X1 only", {1}, 8}};
  for (const Run& run : runs) {
    Tally tally;
    const double hours = PlayFirstGun(run.steps, tally, run.limitHours);
    std::printf("bot (%s): the first gun built after %.2f h of game time, %d purchases\n", run.name,
                hours, tally.purchases);
    RecordProperty(run.steps.size() > 1 ? "hours_all_steps" : "hours_x1_only",
                   std::to_string(hours));
    EXPECT_LT(hours, run.limitHours) << run.name << ": the first gun was not finished";
    EXPECT_GT(tally.purchases, 50) << run.name;
    EXPECT_EQ(tally.refused, 0) << run.name << ": a lit button refused to buy";
    EXPECT_EQ(tally.chargedWithoutGrant, 0) << run.name;
    EXPECT_EQ(tally.grantedWithoutCharge, 0) << run.name;
    EXPECT_FALSE(tally.wentNegative) << run.name;
  }
}

}  // namespace
}  // namespace vk::test
