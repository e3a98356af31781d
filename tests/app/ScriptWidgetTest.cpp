/*
 * Drives widgets with script commands and checks what their listeners receive. SetUp builds a
 * small tree under one canvas, where every button records itself in clicks and downs, so tests can
 * compare which button was reached and in what order. Commands find a target by its name or by a
 * path of names. Each Run makes a new loop over the same engine, so a button pressed by one script
 * is still pressed for the next.
 */
#include <gtest/gtest.h>

#include "app/Script.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace vk::app {
namespace {

using engine::GameObject;
using engine::TransformKind;

// A tiny screen: buttons that count what reaches them, a label, a toggle and a field, some of
// them sharing names under different rows.
class ScriptWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = engine.CreateObject("Canvas", nullptr, TransformKind::Rect);
    ok = AddButton("ok_bt", canvas);
    // The two buttons share a name, so only a path through the row tells them apart.
    row1 = AddButton("upgrade_bt", Child("Row_3_-1"));
    row2 = AddButton("upgrade_bt", Child("Row_3_0"));
    locked = AddButton("locked_bt", canvas);
    // This button, the disabled one and the hidden one are each out of reach in a different way,
    // and each gets its own error message.
    locked->interactable = false;
    off = AddButton("off_bt", canvas);
    off->SetEnabled(false);
    AddButton("hidden_bt", canvas)->gameObject->SetActive(false);

    label = Child("gems_text")->AddComponent<ui::Text>();
    label->text = "Gems: <b>1,000</b>";
    toggle = Child("sound_tg")->AddComponent<ui::Toggle>();
    field = Child("name_field")->AddComponent<ui::InputField>();
    field->text = "Ann";
  }
  // Without a parent the object goes under the canvas, which must therefore exist first.
  GameObject* Child(const char* name, GameObject* parent = nullptr) {
    return engine.CreateObject(name, (parent ? parent : canvas)->transform, TransformKind::Rect);
  }
  ui::Button* AddButton(const char* name, GameObject* parent) {
    auto* b = Child(name, parent)->AddComponent<ui::Button>();
    // The pointer is recorded rather than the name, since a name may belong to two buttons.
    b->onClick.Add([this, b] { clicks.push_back(b); });
    b->onDown.Add([this, b] { downs.push_back(b); });
    return b;
  }
  Script::Result Run(std::string_view text) {
    FrameLoop loop(engine);
    return Script::FromText(text, "w.txt").Run(loop);
  }

  engine::Engine engine{1};
  GameObject* canvas = nullptr;
  ui::Button *ok = nullptr, *row1 = nullptr, *row2 = nullptr, *locked = nullptr, *off = nullptr;
  ui::Text* label = nullptr;
  ui::Toggle* toggle = nullptr;
  ui::InputField* field = nullptr;
  std::vector<ui::Button*> clicks, downs;
};

TEST_F(ScriptWidgetTest, ClickPressesAndReleasesTheNamedButton) {
  // A path may start at any level, at the row or at the canvas. An empty message means that no
  // line failed.
  EXPECT_EQ(Run("click ok_bt\nclick Row_3_0/upgrade_bt\nclick Canvas/Row_3_-1/upgrade_bt").message,
            "");
  EXPECT_EQ(clicks, (std::vector<ui::Button*>{ok, row2, row1}));
  EXPECT_EQ(downs, clicks);
  EXPECT_FALSE(ok->IsPressed());
  // Press and release both happen without stepping a frame.
  EXPECT_EQ(engine.FrameCount(), 0);
}

TEST_F(ScriptWidgetTest, ClickTurnsAToggle) {
  EXPECT_EQ(Run("click sound_tg").message, "");
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(Run("click sound_tg").message, "");
  EXPECT_FALSE(toggle->isOn);
}

TEST_F(ScriptWidgetTest, PressHoldsUntilRelease) {
  // A press alone fires onDown; onClick waits for the release, here from a second script 30 frames
  // later.
  EXPECT_EQ(Run("press ok_bt\nwait 0.5").message, "");
  EXPECT_TRUE(ok->IsPressed());
  EXPECT_EQ(downs, std::vector<ui::Button*>{ok});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(Run("release ok_bt").message, "");
  EXPECT_FALSE(ok->IsPressed());
  EXPECT_EQ(clicks, std::vector<ui::Button*>{ok});
}

TEST_F(ScriptWidgetTest, OnlyWhatAFingerCouldReachReacts) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"click locked_bt", "click: \"locked_bt\" is not interactable"},
      {"press locked_bt", "press: \"locked_bt\" is not interactable"},
      {"click off_bt", "click: \"off_bt\" is disabled"},
      {"click hidden_bt", "click: no active object \"hidden_bt\""},
      {"click gems_text", "click: \"gems_text\" is not a button"},
      {"click upgrade_bt/nothing", "click: no active object \"upgrade_bt/nothing\""},
      {"release ok_bt", "release: \"ok_bt\" is not pressed"},
  };
  for (const auto& [line, says] : cases)
    EXPECT_EQ(Run(line).message, "script w.txt:1: " + says) << line;
  // A refused command must not reach any listener, not even with the press half of a click.
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(downs.empty());
}

TEST_F(ScriptWidgetTest, ExpectTextReadsWhatAPersonSees) {
  // Part of the text is enough: "1,0" is found inside "1,000". An input field is read the same way
  // as a label.
  EXPECT_EQ(Run("expect-text gems_text Gems: 1,000\nexpect-text gems_text 1,0\n"
                "expect-text name_field Ann")
                .status,
            Script::Status::Finished);

  const Script::Result r = Run("wait 0.1\nexpect-text gems_text Gems: 2,000\nwait 1");
  EXPECT_EQ(r.status, Script::Status::Failed);
  EXPECT_EQ(r.message,
            "script w.txt:2: expect-text: \"gems_text\" reads \"Gems: 1,000\", which does not "
            "contain \"Gems: 2,000\"");
  EXPECT_EQ(engine.FrameCount(), 6) << "nothing after the failed line runs";
  // The markup is not part of what is read.
  EXPECT_EQ(Run("expect-text gems_text <b>").status, Script::Status::Failed);
}

}  // namespace
}  // namespace vk::app
