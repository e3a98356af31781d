/*
 * Presses, releases and clicks buttons and toggles through their simulate calls and counts the
 * events that follow. A click needs a press and then a release over the same control while it can
 * still be used; releasing outside, hiding it or disabling it in between or beforehand gives none.
 * The toggle test adds the link between the on state, its event and the mark it shows.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

using namespace vk::ui;

namespace {

// The button sits in a panel so that tests can hide it through its parent while its own flags stay
// on.
struct ButtonFixture : ::testing::Test, fixture::UiFixture {
  vk::engine::GameObject* panel = Box("panel", nullptr, {0, 0}, {600, 600});
  vk::engine::GameObject* object = Box("upgrade_bt", panel->transform, {0, 0}, {200, 100});
  Button* button = object->AddComponent<Button>();
  int downs = 0, ups = 0, clicks = 0;

  void SetUp() override {
    // The tint applies to this graphic, the Image that Box has put on the object.
    button->targetGraphic = object->GetComponent<Image>();
    button->onDown.Add([this] { ++downs; });
    button->onUp.Add([this] { ++ups; });
    button->onClick.Add([this] { ++clicks; });
  }
};

TEST_F(ButtonFixture, PressAndReleaseOverItClicks) {
  EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
  EXPECT_TRUE(button->SimulatePress());
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
  EXPECT_EQ(button->CurrentTint(), button->colors.pressedColor);
  // Pressing raises onDown alone; the click waits for the release.
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->SimulateRelease());
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);

  EXPECT_TRUE(button->SimulateClick());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, ReleaseOutsideOrWithoutPressDoesNotClick) {
  EXPECT_TRUE(button->SimulatePress());
  EXPECT_TRUE(button->SimulateRelease(false));
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  // The result is true although nothing happens, so it cannot be read as "a click was raised"; the
  // counters tell that.
  EXPECT_TRUE(button->SimulateRelease());  // nothing was pressed
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, NonInteractableOrInactiveDoesNothing) {
  button->interactable = false;
  EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
  EXPECT_EQ(button->CurrentTint(), button->colors.disabledColor);
  EXPECT_FALSE(button->SimulateClick());
  EXPECT_FALSE(button->SimulatePress());
  EXPECT_FALSE(button->IsPressed());

  button->interactable = true;
  panel->SetActive(false);  // the button's own flag stays on
  EXPECT_FALSE(button->SimulateClick());
  button->SetEnabled(true);
  panel->SetActive(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->SimulateClick());
  // None of the counters can go below zero, so a sum of zero means no event at all.
  EXPECT_EQ(downs + ups + clicks, 0);
}

TEST_F(ButtonFixture, HidingWhilePressedCancelsTheClick) {
  EXPECT_TRUE(button->SimulatePress());
  // Hiding drops the press, and showing the object again does not bring it back.
  object->SetActive(false);
  EXPECT_FALSE(button->IsPressed());
  object->SetActive(true);
  EXPECT_TRUE(button->SimulateRelease());
  EXPECT_EQ(clicks, 0);

  // A window closing itself in onUp gets no click afterwards.
  button->onUp.Add([this] { panel->SetActive(false); });
  // onUp runs before onClick, so the panel is already hidden when the click would be raised.
  EXPECT_TRUE(button->SimulatePress());
  button->SimulateRelease();
  EXPECT_EQ(clicks, 0);
}

TEST(ToggleTest, ClickFlipsAndNotifies) {
  fixture::UiFixture ui;
  auto* obj = ui.Box("soundToggle", nullptr, {0, 0}, {100, 100});
  auto* check = ui.Box("checkmark", obj->transform, {0, 0}, {80, 80});
  auto* toggle = obj->AddComponent<Toggle>();
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  // The mark starts out active and takes on the toggle's state in the first frame.
  ui.Frame();
  EXPECT_FALSE(check->ActiveSelf());  // off at start hides the mark

  EXPECT_TRUE(toggle->SimulateClick());
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->ActiveSelf());
  EXPECT_TRUE(toggle->SimulatePress());
  EXPECT_TRUE(toggle->SimulateRelease(false));
  EXPECT_TRUE(toggle->isOn);  // released outside: no flip
  EXPECT_TRUE(toggle->SimulateClick());
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  // The second argument turns the event off, but the mark still follows at once.
  toggle->SetIsOn(true, false);
  toggle->SetIsOn(true);  // no change, no event
  EXPECT_TRUE(check->ActiveSelf());
  EXPECT_EQ(seen.size(), 2u);

  toggle->interactable = false;
  EXPECT_FALSE(toggle->SimulateClick());
  EXPECT_TRUE(toggle->isOn);

  // Writing the field skips SetIsOn, so the mark catches up only in the next frame.
  toggle->isOn = false;  // set directly, as game code may
  ui.Frame();
  EXPECT_FALSE(check->ActiveSelf());
}

}  // namespace
