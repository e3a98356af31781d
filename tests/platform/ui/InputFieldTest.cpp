/*
 * Drives input fields through typed strings, simulated taps and engine key or text events, then
 * checks the stored text, the events raised and the focus. Typed input waits in the engine's input
 * object until a frame runs, so a test taps or adds text first, calls Frame, and then reads the
 * field. Direct calls such as AppendText and Backspace take effect at once. Each test builds its
 * own UI fixture, so focus and text do not carry over between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace vk::ui;

namespace {

using Type = InputField::ContentType;

TEST(InputFieldTest, TypingIsFilteredByContentTypeAndLimit) {
  struct Case {
    Type type;
    int limit;
    const char* typed;
    const char* text;
  };
  // The limit counts letters, not bytes: five Cyrillic letters fit a limit of 5 though they take
  // ten bytes, and 0 means no limit. The literal with \xC3 is split because the following c is a
  // hex digit and would otherwise join the escape. A minus counts at the start, so "1-2" gives
  // "12", and the second point of "-1.5.2" is dropped while its digits stay.
  const Case cases[] = {
      {Type::Standard, 0, "Hello, мир 你好", "Hello, мир 你好"},
      {Type::Standard, 5, "Привет", "Приве"},
      {Type::Standard, 0, "a\nb\tc", "abc"},
      {Type::Standard, 0,
       "ab\xFF\xC3"
       "c",
       "abc"},
      {Type::IntegerNumber, 0, "-12a3-", "-123"},
      {Type::IntegerNumber, 0, "1-2", "12"},
      {Type::IntegerNumber, 3, "12345", "123"},
      {Type::IntegerNumber, 0, "٣4", "4"},
      {Type::DecimalNumber, 0, "-1.5.2", "-1.52"},
      {Type::DecimalNumber, 0, "3,5", "35"},
      {Type::Alphanumeric, 0, "ab_12 Ц!", "ab12"},
      {Type::EmailAddress, 0, "john.doe+x@mail.com", "john.doe+x@mail.com"},
      {Type::EmailAddress, 0, "@a@b..c", "a@b.c"},
      {Type::EmailAddress, 0, ".a@.b", "a@b"},
      {Type::EmailAddress, 0, "a b<c>", "abc"},
  };
  fixture::UiFixture ui;
  auto* field = ui.Box("nameField", nullptr, {0, 0}, {400, 80})->AddComponent<InputField>();
  for (const Case& c : cases) {
    field->contentType = c.type;
    field->characterLimit = c.limit;
    // The field is shared by all rows, so it is emptied first; otherwise AppendText would add to
    // the text of the row before.
    field->SetTextWithoutNotify("");
    field->AppendText(c.typed);
    EXPECT_EQ(field->text, c.text) << c.typed;
    // Replacing the whole text goes through the same filter and limit as typing, so the same
    // result is expected.
    field->SetTextWithoutNotify(c.typed);
    EXPECT_EQ(field->text, c.text) << "set: " << c.typed;
  }
}

TEST(InputFieldTest, EditingRaisesEventsAndShowsText) {
  fixture::UiFixture ui;
  auto* obj = ui.Box("nameField", nullptr, {0, 0}, {400, 80});
  auto* field = obj->AddComponent<InputField>();
  auto* shown = ui.Box("text", obj->transform, {0, 0}, {400, 80}, false)->AddComponent<Text>();
  auto* hint =
      ui.Box("placeholder", obj->transform, {0, 0}, {400, 80}, false)->AddComponent<Text>();
  field->textComponent = shown;
  field->placeholder = hint;
  field->contentType = Type::IntegerNumber;
  // The handlers capture these by reference, so both must outlive the last event the field raises.
  std::vector<std::string> changes, ends;
  field->onValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
  field->onEndEdit.Add([&](const std::string& t) { ends.push_back(t); });

  EXPECT_TRUE(field->AppendText("1"));
  EXPECT_FALSE(field->AppendText("-x"));  // nothing valid: no event
  EXPECT_TRUE(field->AppendText("2"));
  EXPECT_EQ(shown->text, "12");
  EXPECT_FALSE(hint->gameObject->ActiveSelf());
  EXPECT_TRUE(field->Backspace());
  EXPECT_TRUE(field->Backspace());
  EXPECT_FALSE(field->Backspace());
  EXPECT_TRUE(hint->gameObject->ActiveSelf());
  // One entry for each edit that changed the text; the refused "-x" and the Backspace on an empty
  // field left none.
  EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "1", ""}));

  field->contentType = Type::Standard;
  field->SetTextWithoutNotify("<b>ёж</b>");
  EXPECT_FALSE(shown->richText);  // typed markup is shown as typed
  EXPECT_EQ(shown->PlainText(), "<b>ёж</b>");
  // Set without an event, so the Backspace below adds the fifth change, "ё".
  field->SetTextWithoutNotify("ёж");
  EXPECT_TRUE(field->Backspace());
  EXPECT_EQ(field->text, "ё");  // a whole two-byte letter went
  EXPECT_TRUE(field->SimulateClick());
  EXPECT_TRUE(field->IsFocused());
  // Keys typed while focused go in; Return ends the edit.
  ui.engine.input.TapKey(vk::engine::Key::A);
  ui.engine.input.TapKey(vk::engine::Key::Alpha7);
  ui.Frame();
  EXPECT_EQ(field->text, "ёa7");
  ui.engine.input.TapKey(vk::engine::Key::Return);
  ui.Frame();
  EXPECT_FALSE(field->IsFocused());
  // Focus is gone by now, so this key must leave the text as it was.
  ui.engine.input.TapKey(vk::engine::Key::B);
  ui.Frame();
  EXPECT_EQ(field->text, "ёa7");
  EXPECT_EQ(ends, (std::vector<std::string>{"ёa7"}));
  EXPECT_EQ(changes.size(), 6u);  // both keys of one frame in one change
}

// With a keyboard that types text (the window's text events), the field takes that text, and
// only the field tapped last takes it.
TEST(InputFieldTest, TypedTextGoesToTheOneFieldWithTheFocus) {
  fixture::UiFixture ui;
  auto* name = ui.Box("name", nullptr, {0, 100}, {400, 80})->AddComponent<InputField>();
  auto* mail = ui.Box("mail", nullptr, {0, -100}, {400, 80})->AddComponent<InputField>();
  mail->contentType = Type::EmailAddress;
  EXPECT_TRUE(name->SimulateClick());
  ui.engine.input.AddText("Zoë & #1");
  // Text and key arrive in the same frame; the text wins, or the name would end in an extra "a".
  ui.engine.input.TapKey(vk::engine::Key::A);  // the same press, as its key: not typed twice
  ui.Frame();
  EXPECT_EQ(name->text, "Zoë & #1");

  EXPECT_TRUE(mail->SimulateClick());
  EXPECT_FALSE(name->IsFocused());
  ui.engine.input.AddText("zoe@example.com");
  ui.Frame();
  // A second frame would double the address if the typed text were still waiting.
  ui.Frame();  // typed text lasts one frame
  EXPECT_EQ(mail->text, "zoe@example.com");
  EXPECT_EQ(name->text, "Zoë & #1");
}

}  // namespace
