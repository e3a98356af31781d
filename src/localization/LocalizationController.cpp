/*
 * Supplies translated texts, fonts and line spacing for the language stored in the preferences.
 * The language number goes through one mapping that picks the table column and font preset, and
 * the chosen column becomes a key-to-text map. Lookups use the scene controller's map, or a static
 * one when there is no controller. A language change stores the number first, then renews the
 * maps, and only then calls the handlers. Apart from that, a coroutine drains a queue of label
 * writes, at most one per frame.
 */
#include "localization/LocalizationController.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace vk::localization {

namespace {

using Controller = LocalizationController;
using Column = std::optional<std::string> LocalDictionaryWord::*;

// French players get the English texts, fonts and spacing: the French column and preset stay in
// the data but are not read.
struct LanguageUse {
  Column column;
  FontPreset Controller::*preset;
  // For use without a controller: the member pointer above needs an instance to read from, so
  // GetFont passes this name to ShippedPreset instead.
  Controller::LocalLanguage presetName;
  float lineSpacing;
};

// Takes a plain int because the stored preference can hold any number. Values without a case, FR
// (8) among them, end in the default and read as English.
LanguageUse UseOf(int language) {
  switch (language) {
    case Controller::RU:
      return {&LocalDictionaryWord::Russian, &Controller::_russian, Controller::RU, 0};
    case Controller::ES:
      return {&LocalDictionaryWord::Spanish, &Controller::_spanish, Controller::ES, 0};
    case Controller::PT:
      return {&LocalDictionaryWord::Portuguese, &Controller::_portuguese, Controller::PT, 0};
    case Controller::CH:
      return {&LocalDictionaryWord::Chinese, &Controller::_chinese, Controller::CH, 0};
    case Controller::JP:
      return {&LocalDictionaryWord::Japanese, &Controller::_japanese, Controller::JP, 0};
    case Controller::KO:
      return {&LocalDictionaryWord::Korean, &Controller::_korean, Controller::KO, 0};
    case Controller::DE:
      return {&LocalDictionaryWord::German, &Controller::_german, Controller::DE, 0};
    default:
      return {&LocalDictionaryWord::English, &Controller::_english, Controller::EN, -77.2f};
  }
}

// Used in messages only; when no file resolves, the resource path itself stands in for the name.
std::string TableFileName() {
  const auto path = engine::resources::Resolve(Controller::kTablePath, {".json", ".txt", ""});
  return path ? path->string() : std::string(Controller::kTablePath);
}

}  // namespace

Controller::Dictionary BuildDictionary(int language) {
  Controller::Dictionary dictionary;
  const auto text = engine::resources::LoadText(Controller::kTablePath);
  if (!text) {
    const bool exists =
        engine::resources::Resolve(Controller::kTablePath, {".json", ".txt", ""}).has_value();
    log::Error("localization: {} {}; every text shows its key", TableFileName(),
               exists ? "cannot be read"
                      : "is missing (looked in " + engine::resources::AssetsDir().string() + ")");
    // An empty map still counts as built, so lookups show their keys without trying the file again
    // until the next rebuild.
    return dictionary;
  }
  const std::string fileName = TableFileName();
  const Column column = UseOf(language).column;
  // A broken table was logged by the parser and stops the start (CheckTable); no texts then.
  auto table = ParseLocalDictionary(*text, fileName);
  if (!table) return dictionary;
  // The parser drops rows without a key, so dereferencing Key is valid here. try_emplace leaves an
  // existing entry alone, which makes the first row of a key win. A missing column is stored as an
  // absent text, which lookups treat differently from a missing key.
  for (LocalDictionaryWord& word : table->Words)
    dictionary.try_emplace(std::move(*word.Key), std::move(word.*column));
  return dictionary;
}

Result<void> Controller::CheckTable() {
  const auto text = engine::resources::LoadText(Controller::kTablePath);
  if (!text) {
    const bool exists =
        engine::resources::Resolve(Controller::kTablePath, {".json", ".txt", ""}).has_value();
    return Fail(fmt::format(
        "the translation table {} {}", TableFileName(),
        exists ? "cannot be read"
               : "is missing (looked in " + engine::resources::AssetsDir().string() + ")"));
  }
  const auto table = ParseLocalDictionary(*text, TableFileName());
  if (!table) return Fail("the translation table is broken: " + table.error());
  // Skipped rows alone do not fail the check, but a table where none is left does: three rows that
  // all lack a key give an empty list and end here.
  if (table->Words.empty())
    return Fail(fmt::format("the translation table {} has no rows", TableFileName()));
  return Ok();
}

int Controller::CurrentLanguage() {
  if (!prefs::Prefs::HasKey(kLanguageKey)) prefs::Prefs::SetInt(kLanguageKey, EN);
  return prefs::Prefs::GetInt(kLanguageKey, EN);
}

void Controller::SetCurrentLanguage(int language) {
  prefs::Prefs::SetInt(kLanguageKey, language);
}

// The order matters: the event rebuilds the dictionary from the stored language, so storing it
// after the event would load the old texts again.
void Controller::SetLanguage(LocalLanguage language) {
  SetCurrentLanguage(language);
  prefs::Prefs::SaveOrRetryLater();
  OnLanguageChanged.Invoke();
}

void LanguageChangedEvent::Invoke() {
  // Dropped even when a controller exists; otherwise a lookup after the controller is gone could
  // find texts in the old language.
  Controller::detachedDictionary_.reset();
  if (Controller::Instance) Controller::Instance->LoadDictionary();
  engine::Event<>::Invoke();
}

std::string Controller::GetTranslate(std::string_view key) {
  std::string out;
  AppendTranslate(key, out);
  return out;
}

// Has three outcomes: a known text is appended, a key without a row is appended itself, and a row
// without this language's text adds nothing. With "Lv " in `out` and no row for "shop", the result
// is "Lv shop".
void Controller::AppendTranslate(std::string_view key, std::string& out) {
  std::optional<Dictionary>& dictionary =
      Instance ? Instance->_currentDictionary : detachedDictionary_;
  if (!dictionary) dictionary = BuildDictionary(CurrentLanguage());
  const auto it = dictionary->find(std::string(key));
  if (it == dictionary->end()) {
    // Both warnings share this set and a language change does not clear it, so a key is logged
    // once until ResetStatics.
    if (reportedKeys_.emplace(key).second)
      log::Warn("localization: no row for key \"{}\"; showing the key", key);
    out += key;
    return;
  }
  if (!it->second) {
    if (reportedKeys_.emplace(key).second)
      log::Warn("localization: key \"{}\" has no text in language {}", key, CurrentLanguage());
    return;
  }
  out += *it->second;
}

Controller::FontPreset Controller::GetFont() {
  const int language = CurrentLanguage();
  // A controller's presets are scene settings and may differ from the shipped ones, so they come
  // first.
  if (Instance) return Instance->PresetOf(language);
  return ShippedPreset(UseOf(language).presetName);
}

float Controller::GetLineSpacing() {
  return UseOf(CurrentLanguage()).lineSpacing;
}

Controller::FontPreset Controller::ShippedPreset(LocalLanguage language) {
  switch (language) {
    case CH:
      return {std::string(kChineseFont), std::string(kChineseFont)};
    case JP:
      return {std::string(kJapaneseFont), std::string(kJapaneseFont)};
    case KO:
      return {std::string(kKoreanFont), std::string(kKoreanFont)};
    default:
      return {std::string(kLatinFont), std::string(kLatinFont)};
  }
}

const Controller::FontPreset& Controller::PresetOf(int language) const {
  return this->*UseOf(language).preset;
}

void Controller::LoadDictionary() {
  _currentDictionary = BuildDictionary(CurrentLanguage());
}

void Controller::AddToPool(ui::Text* label, std::string text) {
  if (!label || !label->gameObject) return;
  // Only an equal label and text pair is dropped; another text for the same label gets an entry of
  // its own.
  const bool queued =
      std::any_of(_translatorPool.begin(), _translatorPool.end(),
                  [&](const PoolEntry& e) { return e.label == label && e.text == text; });
  if (queued) return;
  _translatorPool.push_back({label, label->gameObject->id, std::move(text)});
}

// The label may already be freed, so its pointer is only compared, not followed, until a live
// object is found to hold it. The object id guards against a new label elsewhere that happens to
// reuse the address.
bool Controller::StillAlive(const PoolEntry& entry) {
  const engine::GameObject* obj = engine::Engine::Current().ObjectById(entry.objectId);
  if (!obj || obj->IsDestroyed()) return false;
  return std::any_of(obj->Components().begin(), obj->Components().end(),
                     [&](const auto& c) { return c.get() == entry.label && !c->IsDestroyed(); });
}

// Spreads the writes out: ten queued labels take ten frames. The entry leaves the queue before its
// text is set, so a dead label cannot block those behind it.
engine::Routine Controller::WritePool() {
  co_await engine::EndOfFrame();
  for (;;) {
    if (!_translatorPool.empty()) {
      PoolEntry entry = std::move(_translatorPool.front());
      _translatorPool.pop_front();
      // A label destroyed while it waited just drops out of the queue.
      if (StillAlive(entry)) entry.label->SetText(std::move(entry.text));
      log::Info("{} counterx", _translatorPool.size());
    }
    // An empty queue waits for its next label without asking for every frame: a window at rest
    // would otherwise never rest. Either way the next label is written in the first frame after.
    if (_translatorPool.empty())
      co_await engine::WaitUntil([this] { return !_translatorPool.empty(); });
    else
      co_await engine::NextFrame();
  }
}

void Controller::OnCreate() {
  Instance = this;
  _translatorPool.clear();
  // Loaded here so that the first lookup through this controller finds its map ready;
  // AppendTranslate would otherwise build it on demand.
  LoadDictionary();
  StartCoroutine(WritePool());
}

void Controller::OnDestroy() {
  // A newer controller may have taken the place already and must keep it.
  if (Instance == this) Instance = nullptr;
}

void Controller::ResetStatics() {
  Instance = nullptr;
  // Cleared, not replaced: tokens that labels still hold must never match a new handler.
  OnLanguageChanged.Clear();
  detachedDictionary_.reset();
  reportedKeys_.clear();
}

}  // namespace vk::localization
