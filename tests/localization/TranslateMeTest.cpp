/*
 * Tests TranslateMe, the component that puts a translation into a label's format and gives the
 * label its font. Labels are set up in their first frame, which reads the key, format and kind
 * from the component. After that a language change rewrites the text at once through the
 * controller's event, while font and spacing stay as they were.
 */
#include "Fixture.h"

namespace vk::localization::testing {
namespace {

using Language = LocalizationController::LocalLanguage;

// For a malformed format, the expected text is the bare translation, without any part of the
// format.
struct FormatCase {
  const char* format;
  const char* shown;
  bool malformed;
};

class Formats : public LocalizationFixture, public ::testing::WithParamInterface<FormatCase> {};

// The cases follow composite formatting: doubled braces give literal ones, and {0,14} pads on the
// left, so the 12 characters of the "hello" text get two spaces. {1} is malformed because there is
// a single argument. Both /n and \n in a format become <br>.
TEST_P(Formats, TranslationGoesIntoTheFormat) {
  const FormatCase& c = GetParam();
  WriteTable(kTable);
  MakeController();
  const Label label = AddLabel("hello", false, c.format);
  Frame();
  EXPECT_EQ(label.text->text, c.shown);
  EXPECT_EQ(LogLinesWith("malformed format"), c.malformed ? 1u : 0u);
  EXPECT_EQ(LogLinesWith("culture:"), 0u);
  Controller::SetLanguage(Language::DE);  // a malformed format is reported once, not per change
  EXPECT_EQ(LogLinesWith("malformed format"), c.malformed ? 1u : 0u);
}

// The table text of "hello" holds a backslash and an n itself; only the format's are turned
// into line breaks.
INSTANTIATE_TEST_SUITE_P(Cases, Formats,
                         ::testing::Values(FormatCase{"{0}", "Hello\\nworld", false},
                                           FormatCase{"A\\nB/n{0}", "A<br>B<br>Hello\\nworld",
                                                      false},
                                           FormatCase{"{0}\\n\\n", "Hello\\nworld<br><br>", false},
                                           FormatCase{"{{{0}}}", "{Hello\\nworld}", false},
                                           FormatCase{"[{0,14}]", "[  Hello\\nworld]", false},
                                           FormatCase{"{0:N2}!", "Hello\\nworld!", false},
                                           FormatCase{"{1} {0}", "Hello\\nworld", true},
                                           FormatCase{"{0", "Hello\\nworld", true},
                                           FormatCase{"} {0}", "Hello\\nworld", true},
                                           FormatCase{"{x}", "Hello\\nworld", true}));

// The replacement is stored back in the component, so later translations start from a format that
// already holds <br>.
TEST_F(LocalizationFixture, FormatLineBreaksAreReplacedInTheField) {
  WriteTable(kTable);
  MakeController();
  const Label label = AddLabel("sec", true, "x/ny\\nz");
  Frame();
  EXPECT_EQ(label.translator->_format, "x<br>y<br>z");
}

// Plain labels take the preset's Normal font and its line spacing. Rich ones take the TextMesh
// font and keep their own spacing, hence 1.5 even for "RichEnglish". With changeFont off, both
// stay untouched.
struct FontCase {
  const char* name;
  int language;
  bool rich;
  bool changeFont;
  const char* font;
  float lineSpacing;
};

class Fonts : public LocalizationFixture, public ::testing::WithParamInterface<FontCase> {};

TEST_P(Fonts, LabelTakesTheFontOfItsKind) {
  const FontCase& c = GetParam();
  WriteTable(kTable);
  prefs::Prefs::SetInt("CurrentLanguage", c.language);
  auto* controller = MakeController();
  // Set after the controller is made but before the label's first frame, which is when the label
  // reads the preset.
  controller->_english = {"en-normal", "en-mesh"};
  controller->_chinese = {"ch-normal", "ch-mesh"};
  const Label label = AddLabel("sec", c.rich, "{0}", c.changeFont);
  Frame();
  EXPECT_EQ(label.text->font, c.font);
  EXPECT_FLOAT_EQ(label.text->lineSpacing, c.lineSpacing);
  EXPECT_EQ(label.text->text, Controller::GetTranslate("sec"));
  // Just the pointer that matches the label's kind is checked, and it must refer to the Text on
  // the same object.
  EXPECT_EQ(c.rich ? label.translator->_tmLabel : label.translator->_myLabel, label.text);
}

// The fixture's labels start with "own-font" and spacing 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fonts,
    ::testing::Values(FontCase{"PlainEnglish", Language::EN, false, true, "en-normal", -77.2f},
                      FontCase{"RichEnglish", Language::EN, true, true, "en-mesh", 1.5f},
                      FontCase{"PlainFrench", Language::FR, false, true, "en-normal", -77.2f},
                      FontCase{"PlainChinese", Language::CH, false, true, "ch-normal", 0},
                      FontCase{"RichChinese", Language::CH, true, true, "ch-mesh", 1.5f},
                      FontCase{"KeepPlain", Language::CH, false, false, "own-font", 1.5f},
                      FontCase{"KeepRich", Language::EN, true, false, "own-font", 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationFixture, LabelOfTheWrongKindIsReportedAndLeftAlone) {
  WriteTable(kTable);
  MakeController();
  Label label = AddLabel("sec", false);
  label.translator->_tmproLabel = true;  // the scene says rich, the Text is plain
  Frame();
  EXPECT_EQ(label.text->text, "");
  EXPECT_EQ(label.text->font, "own-font");
  EXPECT_EQ(LogLinesWith("has no rich-text label"), 1u);
  // A language change must not write to the mismatched label either, so its text stays empty.
  Controller::SetLanguage(Language::RU);
  EXPECT_EQ(label.text->text, "");
}

TEST_F(LocalizationFixture, LanguageSwitchRetranslatesLiveLabelsOnly) {
  WriteTable(kTable);
  MakeController();
  const Label live = AddLabel("sec");
  const Label rich = AddLabel("hello", true, "<b>{0}</b>");
  const Label detached = AddLabel("sec", true);
  Frame();
  ASSERT_EQ(live.text->text, "sec");
  ASSERT_EQ(detached.text->text, "sec");

  // Removes the translator alone; the object and its Text stay, so the old "sec" can still be read
  // after the switch.
  engine.Destroy(detached.translator);
  Frame();
  // No frame follows before the checks: SetLanguage updates live labels within the call, and the
  // rich one puts the new text into its <b> format again.
  Controller::SetLanguage(Language::CH);
  EXPECT_EQ(prefs::Prefs::GetInt("CurrentLanguage"), Language::CH);
  EXPECT_EQ(live.text->text, "秒");
  EXPECT_EQ(rich.text->text, "<b>你好</b>");
  EXPECT_EQ(detached.text->text, "sec");
  // Fonts are a start-up matter: the live label keeps the English font and spacing.
  EXPECT_EQ(live.text->font, std::string(kLatinFont));
  EXPECT_FLOAT_EQ(live.text->lineSpacing, -77.2f);

  // Created after the switch, so its first frame picks the Chinese font and spacing that the older
  // label did not get.
  const Label late = AddLabel("sec");
  Frame();
  EXPECT_EQ(late.text->text, "秒");
  EXPECT_EQ(late.text->font, std::string(kChineseFont));
  EXPECT_FLOAT_EQ(late.text->lineSpacing, 0);

  // A destroyed object's label is gone from the event too (ASan would catch a call into it).
  engine.Destroy(live.text->gameObject);
  Frame();
  Controller::SetLanguage(Language::JP);
  EXPECT_EQ(late.text->text, "秒jp");
}

}  // namespace
}  // namespace vk::localization::testing
