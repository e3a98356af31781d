/*
 * Checks the path from a JSON table of translations and a stored language number to the text, font
 * and line spacing that labels show. Most tests write a table, store a language under
 * "CurrentLanguage" and only then make the controller, because that order is what lets it start in
 * the stored language. Results are read through static calls such as GetTranslate and GetFont, or
 * from a label after a frame has run. Log lines are counted as well, since broken data must be
 * reported without stopping the game. The shared state is the preferences, the controller
 * instance, the language event and the log. The last test drops the small test table and goes
 * through the shipped one.
 */
#include "Fixture.h"

#include <vector>

#include "localization/Fonts.h"

namespace vk::localization::testing {
namespace {

using Language = LocalizationController::LocalLanguage;

// The missing key is asserted before the controller is made, so the 0 found afterwards must have
// been stored by the controller and not left over from earlier.
TEST_F(LocalizationFixture, FirstRunStoresEnglishAndShowsIt) {
  WriteTable(kTable);
  ASSERT_FALSE(prefs::Prefs::HasKey("CurrentLanguage"));
  auto* controller = MakeController();
  EXPECT_TRUE(controller->HasDictionary());
  EXPECT_EQ(Controller::Instance, controller);
  ASSERT_TRUE(prefs::Prefs::HasKey("CurrentLanguage"));
  EXPECT_EQ(prefs::Prefs::GetInt("CurrentLanguage", -1), 0);

  // The English text of "sec" is "sec", the same as its key, so the text alone would not tell a
  // translation from a failed lookup. The Latin font and the -77.2 spacing show that the English
  // settings reached the label.
  const Label label = AddLabel("sec");
  Frame();
  EXPECT_EQ(label.text->text, "sec");
  EXPECT_EQ(label.text->font, std::string(kLatinFont));
  EXPECT_FLOAT_EQ(label.text->lineSpacing, -77.2f);
}

// `stored` is a plain int so that numbers outside the language list, such as 42 and -1, can be
// cases too. `preset` points to the controller field whose fonts GetFont must return, which lets
// one test body serve every language.
struct LanguageCase {
  int stored;
  const char* sec;
  const char* hello;
  FontPreset LocalizationController::*preset;
  float lineSpacing;
};

class LanguageTable : public LocalizationFixture,
                      public ::testing::WithParamInterface<LanguageCase> {};

// Each case stores its number before the controller exists, then asks for text, font and spacing
// through the static calls.
TEST_P(LanguageTable, ReadsItsColumnPresetAndSpacing) {
  const LanguageCase& c = GetParam();
  WriteTable(kTable);
  prefs::Prefs::SetInt("CurrentLanguage", c.stored);
  auto* controller = MakeController();
  // Distinct scene fonts per preset, so the preset chosen is visible, French's included.
  controller->_french = {"fr-normal", "fr-mesh"};
  // These fields are replaced after the controller was made, so GetFont has to follow their
  // present values. For a stored French, returning _french would give "fr-normal" where
  // "en-normal" is expected, and the case would fail.
  controller->_english = {"en-normal", "en-mesh"};
  controller->_chinese = {"ch-normal", "ch-mesh"};

  EXPECT_EQ(Controller::GetTranslate("sec"), c.sec);
  EXPECT_EQ(Controller::GetTranslate("hello"), c.hello);
  EXPECT_EQ(Controller::GetFont(), controller->*c.preset);
  EXPECT_FLOAT_EQ(Controller::GetLineSpacing(), c.lineSpacing);
  // Falling back to English does not rewrite the choice: with 42 stored, the text is "sec" and the
  // spacing -77.2, yet the current language is still reported as 42.
  EXPECT_EQ(Controller::CurrentLanguage(), c.stored);
}

// An empty `hello` means that the row exists but has no text in that language: the result is then
// empty, neither the key nor the English text. "Hello\\nworld" holds a backslash and the letter n,
// so the table's text must come through without being turned into a line break.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTable,
    ::testing::Values(
        LanguageCase{Language::EN, "sec", "Hello\\nworld", &LocalizationController::_english,
                     -77.2f},
        LanguageCase{Language::RU, "сек", "", &LocalizationController::_russian, 0},
        LanguageCase{Language::ES, "seg", "", &LocalizationController::_spanish, 0},
        LanguageCase{Language::PT, "seg-pt", "", &LocalizationController::_portuguese, 0},
        LanguageCase{Language::CH, "秒", "你好", &LocalizationController::_chinese, 0},
        LanguageCase{Language::JP, "秒jp", "", &LocalizationController::_japanese, 0},
        LanguageCase{Language::KO, "초", "", &LocalizationController::_korean, 0},
        LanguageCase{Language::DE, "Sek.", "", &LocalizationController::_german, 0},
        // French reads the English column and preset, never its own.
        LanguageCase{Language::FR, "sec", "Hello\\nworld", &LocalizationController::_english,
                     -77.2f},
        LanguageCase{42, "sec", "Hello\\nworld", &LocalizationController::_english, -77.2f},
        LanguageCase{-1, "sec", "Hello\\nworld", &LocalizationController::_english, -77.2f}));

// Needs no fixture, table or controller, as ShippedPreset and FontFile are asked directly. Both
// fonts of a preset must carry the same name, and that name must lead to a file.
TEST(ShippedPresets, LatinAndCjkFontsEachHaveAFile) {
  const std::vector<std::pair<Language, std::string_view>> cases{
      {Language::EN, kLatinFont},   {Language::RU, kLatinFont},    {Language::ES, kLatinFont},
      {Language::PT, kLatinFont},   {Language::DE, kLatinFont},    {Language::FR, kLatinFont},
      {Language::CH, kChineseFont}, {Language::JP, kJapaneseFont}, {Language::KO, kKoreanFont}};
  for (const auto& [language, font] : cases) {
    const FontPreset preset = LocalizationController::ShippedPreset(language);
    EXPECT_EQ(preset.Normal, font) << language;
    EXPECT_EQ(preset.TextMesh, font) << language;
    EXPECT_TRUE(FontFile(preset.Normal).has_value()) << preset.Normal;
  }
  // The three CJK faces share one collection and must not share a face.
  EXPECT_NE(FontFile(kChineseFont)->faceIndex, FontFile(kJapaneseFont)->faceIndex);
  // All three pairs are compared because two inequalities do not give the third: Japanese and
  // Korean could each differ from Chinese and still share a face.
  EXPECT_NE(FontFile(kChineseFont)->faceIndex, FontFile(kKoreanFont)->faceIndex);
  EXPECT_NE(FontFile(kJapaneseFont)->faceIndex, FontFile(kKoreanFont)->faceIndex);
  // An unknown font name gives no file at all, not a default one, so a misspelt name can be
  // noticed by the caller.
  EXPECT_FALSE(FontFile("Comic").has_value());
}

// Covers the lookup through the controller first, then the parsed rows behind it.
TEST_F(LocalizationFixture, FirstRowOfAKeyWinsAndMemberNamesIgnoreCase) {
  WriteTable(kTable);
  prefs::Prefs::SetInt("CurrentLanguage", Language::RU);
  MakeController();
  EXPECT_EQ(Controller::GetTranslate("sec"), "сек");
  EXPECT_EQ(Controller::GetTranslate("Sec"), "Sec");  // keys themselves are case-sensitive

  // Parsing keeps all four rows, including the one whose Russian text is "второй", while the
  // lookup above still answers "сек". The choice of the first row is therefore not made by
  // dropping rows here.
  const auto read = ParseLocalDictionary(kTable, "table");
  ASSERT_TRUE(read) << read.error();
  const LocalDictionary& parsed = *read;
  ASSERT_EQ(parsed.Words.size(), 4u);
  EXPECT_EQ(parsed.Words[1].Russian, "второй");
  EXPECT_EQ(parsed.Words[2].Key, "hello");
  EXPECT_EQ(parsed.Words[2].Chinese, "你好");
  // An absent column stays an empty optional, which is different from a column holding an empty
  // text.
  EXPECT_FALSE(parsed.Words[2].Russian.has_value());
  EXPECT_FALSE(parsed.Words[3].Russian.has_value());  // null reads as absent
  // Only the unknown "Sec" is reported: repeated keys and odd member names are fine.
  EXPECT_EQ(log::Recent().size(), 1u);
  EXPECT_EQ(LogLinesWith("\"Sec\""), 1u);
}

// A missing key and a missing text end differently: the first shows the key itself, the second
// shows nothing. Each is asked for repeatedly, so that a report per call would push the count
// above one.
TEST_F(LocalizationFixture, MissingKeyShowsTheKeyAndIsLoggedOnce) {
  WriteTable(kTable);
  MakeController();
  const Label label = AddLabel("no_such_key");
  Frame();
  EXPECT_EQ(label.text->text, "no_such_key");
  EXPECT_EQ(Controller::GetTranslate("no_such_key"), "no_such_key");
  // Switching the language must neither blank the label nor report the key again: the count of one
  // below covers the frame, the direct call and this switch together.
  Controller::SetLanguage(Language::DE);
  EXPECT_EQ(label.text->text, "no_such_key");
  EXPECT_EQ(LogLinesWith("\"no_such_key\""), 1u);

  // A row that has the key but not the column shows nothing, also reported once.
  EXPECT_EQ(Controller::GetTranslate("english_only"), "");
  EXPECT_EQ(Controller::GetTranslate("english_only"), "");
  EXPECT_EQ(LogLinesWith("\"english_only\""), 1u);
}

// `logged` holds fragments that must each appear in exactly one log line, so a fragment has to be
// specific enough not to match a second report. `translations` pairs a key with the text expected
// once the damage has been reported, and may be left empty.
struct BrokenTable {
  const char* name;
  const char* content;  // nullptr: no file at all
  std::vector<const char*> logged;
  std::vector<std::pair<const char*, const char*>> translations;
};

class BrokenTables : public LocalizationFixture,
                     public ::testing::WithParamInterface<BrokenTable> {};

// The table is written only if the case has content. Making the controller and running a frame
// must both survive the damage before anything is compared.
TEST_P(BrokenTables, AreReportedWithFileAndRowAndTheGameGoesOn) {
  const BrokenTable& c = GetParam();
  if (c.content) WriteTable(c.content);
  MakeController();
  const Label label = AddLabel("sec");
  Frame();
  for (const char* fragment : c.logged)
    EXPECT_EQ(LogLinesWith(fragment), 1u) << fragment << "\n"
                                          << ::testing::PrintToString(log::Recent());
  for (const auto& [key, text] : c.translations) EXPECT_EQ(Controller::GetTranslate(key), text);
  // The label must agree with the lookup whatever the damage: "sec" when the file is missing,
  // empty when the English member is a number. For NotAnArray, which lists no translations, this
  // is the only check on the text.
  EXPECT_EQ(label.text->text, Controller::GetTranslate("sec"));
}

// Reports count rows from one and give the index from zero, so the "orphan" row at index 1 is row
// 2. The numeric key at index 3 causes two lines, one for the wrong type and one for having no
// Key, while the good rows around it still translate. A text of the wrong type loses only that
// text: "sec" remains a known key and gives an empty result. The closing function turns each name
// into part of the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTables,
    ::testing::Values(
        BrokenTable{
            "Missing", nullptr, {"Localizations/Localization is missing"}, {{"sec", "sec"}}},
        BrokenTable{"NotJson",
                    R"([{"Key": "sec", "English": "s")",
                    {"Localization.json is not valid JSON"},
                    {{"sec", "sec"}}},
        BrokenTable{
            "NotAnArray", R"({"Key": "sec"})", {"Localization.json must hold an array"}, {}},
        BrokenTable{"RowWithoutKey",
                    R"([{"Key": "sec", "English": "seconds"}, {"English": "orphan"}, 42,
                        {"Key": 7, "English": "numeric key"}, {"Key": "min", "English": "minutes"}])",
                    {"Localization.json row 2 (index 1) has no Key",
                     "Localization.json row 3 (index 2) is not an object",
                     "Localization.json row 4 (index 3): member \"Key\" is not a text",
                     "Localization.json row 4 (index 3) has no Key"},
                    {{"sec", "seconds"}, {"min", "minutes"}}},
        BrokenTable{"TextNotAString",
                    R"([{"Key": "sec", "English": 5}, {"Key": "min", "English": "minutes"}])",
                    {"row 1 (index 0): member \"English\" is not a text", "\"sec\" has no text"},
                    {{"sec", ""}, {"min", "minutes"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// No controller is made here, so the static calls must find the table and the stored language by
// themselves, and the font comes from the shipped preset. After the switch, the next lookup must
// already answer in Korean.
TEST_F(LocalizationFixture, WorksWithoutAControllerAndFollowsALanguageSwitch) {
  WriteTable(kTable);
  prefs::Prefs::SetInt("CurrentLanguage", Language::RU);
  EXPECT_EQ(Controller::GetTranslate("sec"), "сек");
  EXPECT_EQ(Controller::GetFont(), Controller::ShippedPreset(Language::RU));
  Controller::SetLanguage(Language::KO);
  EXPECT_EQ(Controller::GetTranslate("sec"), "초");
  EXPECT_EQ(Controller::GetFont().Normal, kKoreanFont);
}

// SetCurrentLanguage changes the stored number and nothing else. Until the event is invoked,
// lookups keep answering from the English dictionary, so code that stores a language this way must
// also raise the event.
TEST_F(LocalizationFixture, StoringTheLanguageAloneKeepsTheDictionaryUntilTheEvent) {
  WriteTable(kTable);
  MakeController();
  Controller::SetCurrentLanguage(Language::DE);
  EXPECT_EQ(prefs::Prefs::GetInt("CurrentLanguage"), Language::DE);
  EXPECT_EQ(Controller::GetTranslate("sec"), "sec");
  Controller::OnLanguageChanged.Invoke();
  EXPECT_EQ(Controller::GetTranslate("sec"), "Sek.");
}

// Five calls leave four entries, because the second first/"x" pair is already queued. Entries are
// written in the order they were added, one a frame, and the logged number is how many remain: 3,
// 2, 1, 0.
TEST_F(LocalizationFixture, PoolWritesOnePairPerFrameAfterTheFirstFrameWithoutRepeats) {
  WriteTable(kTable);
  auto* controller = MakeController();
  auto* first =
      engine.CreateObject("first", nullptr, engine::TransformKind::Rect)->AddComponent<ui::Text>();
  auto* second =
      engine.CreateObject("second", nullptr, engine::TransformKind::Rect)->AddComponent<ui::Text>();
  auto* gone =
      engine.CreateObject("gone", nullptr, engine::TransformKind::Rect)->AddComponent<ui::Text>();
  controller->AddToPool(first, "x");
  controller->AddToPool(first, "x");
  controller->AddToPool(first, "y");
  controller->AddToPool(second, "x");
  controller->AddToPool(gone, "z");
  EXPECT_EQ(controller->PoolSize(), 4u);
  // Queuing does not touch the label; its text changes only when a frame reaches the entry.
  EXPECT_EQ(first->text, "");

  Frame();
  EXPECT_EQ(first->text, "x");
  EXPECT_EQ(LogLinesWith("3 counterx"), 1u);
  Frame();
  EXPECT_EQ(first->text, "y");
  // The object goes while its entry is still waiting, so the queue has to cope with a label that
  // died before its turn.
  engine.Destroy(gone->gameObject);
  Frame();
  EXPECT_EQ(second->text, "x");
  Frame();  // the destroyed label's entry leaves the queue without a write
  EXPECT_EQ(LogLinesWith("0 counterx"), 1u);
  // Idle frames must not log: the count stays at the four lines written while the queue was
  // emptying.
  engine.StepFrames(3);
  EXPECT_EQ(LogLinesWith(" counterx"), 4u);
  EXPECT_EQ(controller->PoolSize(), 0u);

  // Once written, the same pair may be queued again.
  controller->AddToPool(first, "x");
  // The label shows "y" by now, so "x" here proves a new write. Repeats are refused only while the
  // same pair is still waiting.
  Frame();
  EXPECT_EQ(first->text, "x");
}

// Keys the shipped table must hold, with a text in every column. A key added here needs its row in
// Localization.json as well, or the test below fails.
constexpr const char* kRequiredKeys[] = {"sec",
                                         "sec_short",
                                         "time_travel",
                                         "gears",
                                         "spin",
                                         "free",
                                         "you_won",
                                         "diamonds",
                                         "2x_speed_energy",
                                         "you_time_traveled",
                                         "upgrade_ammo",
                                         "ammo",
                                         "unlock",
                                         "get",
                                         "you_earned",
                                         "you_were_away_for",
                                         "max_afk_ammo",
                                         "max_offline_time",
                                         "you_have_designed",
                                         "cell_production",
                                         "offline_limit",
                                         "max",
                                         "100_more_tap_ammo",
                                         "claim_ammo_now",
                                         "butt",
                                         "barrel",
                                         "handle",
                                         "rocket"};

// Checks the shipped table twice: first as parsed rows, column by column, then through the
// controller in each language.
TEST_F(LocalizationFixture, ShippedTableLoadsCleanlyAndHoldsEveryKeyInEveryColumn) {
  engine::resources::SetAssetsDir({});
  const auto text = engine::resources::LoadText(Controller::kTablePath);
  ASSERT_TRUE(text.has_value()) << engine::resources::AssetsDir();
  const auto read = ParseLocalDictionary(*text, "Localization.json");
  ASSERT_TRUE(read) << read.error();
  const LocalDictionary& table = *read;

  using Column = std::optional<std::string> LocalDictionaryWord::*;
  // Pairing each column's name with a pointer to its member lets one loop check all nine and name
  // the one that is lacking.
  const std::pair<const char*, Column> columns[] = {
      {"English", &LocalDictionaryWord::English},      {"Russian", &LocalDictionaryWord::Russian},
      {"German", &LocalDictionaryWord::German},        {"French", &LocalDictionaryWord::French},
      {"Spanish", &LocalDictionaryWord::Spanish},      {"Chinese", &LocalDictionaryWord::Chinese},
      {"Korean", &LocalDictionaryWord::Korean},        {"Japanese", &LocalDictionaryWord::Japanese},
      {"Portuguese", &LocalDictionaryWord::Portuguese}};
  for (const char* key : kRequiredKeys) {
    const auto row = std::find_if(table.Words.begin(), table.Words.end(),
                                  [&](const LocalDictionaryWord& w) { return w.Key == key; });
    // This stops the test when the row is missing, because the loop below reads through `row`.
    ASSERT_NE(row, table.Words.end()) << key;
    for (const auto& [name, column] : columns) {
      const auto& value = (*row).*column;
      EXPECT_TRUE(value && !value->empty()) << key << " lacks " << name;
    }
  }

  MakeController();
  // Counting from EN to FR relies on the languages being numbered without gaps and on FR being the
  // last; one numbered after it would be skipped. French reads the English column here, so only
  // the loop above checks the French texts.
  for (int language = Language::EN; language <= Language::FR; ++language) {
    Controller::SetLanguage(static_cast<Language>(language));
    for (const char* key : kRequiredKeys)
      EXPECT_FALSE(Controller::GetTranslate(key).empty()) << key << " in " << language;
  }
  // A missing key would pass the check above, as its lookup returns the key and not an empty text.
  // The empty log rules that out, along with any complaint about rows that are not in the list.
  EXPECT_TRUE(log::Recent().empty()) << ::testing::PrintToString(log::Recent());
}

}  // namespace
}  // namespace vk::localization::testing
