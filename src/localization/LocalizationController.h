#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "localization/Fonts.h"
#include "localization/LocalDictionary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace vk::ui {
class Text;
}

namespace vk::localization {

// The language-changed event. Raising it rebuilds the dictionary before any handler runs: the
// main scene is built a step a frame, so most labels subscribe before the controller wakes, and
// a rebuild that waited for its turn would leave them translating from the old language.
class LanguageChangedEvent : public engine::Event<> {
 public:
  void Invoke();
};

// The translation table, the player's language and the font each language wants. One lives in
// the main scene; the static operations also work without it (tools, tests, early start-up),
// from a dictionary built on demand.
class LocalizationController : public engine::Component {
 public:
  enum LocalLanguage { EN = 0, RU, ES, PT, CH, JP, KO, DE, FR };

  using FontPreset = localization::FontPreset;
  using LocalDictionaryWord = localization::LocalDictionaryWord;
  using LocalDictionary = localization::LocalDictionary;
  // An absent text is a row that has the key but not the language's column.
  using Dictionary = std::unordered_map<std::string, std::optional<std::string>>;

  static constexpr std::string_view kLanguageKey = "CurrentLanguage";
  static constexpr std::string_view kTablePath = "Localizations/Localization";

  static inline LocalizationController* Instance = nullptr;
  // Raised on a language change; labels re-translate from the dictionary rebuilt first.
  static inline LanguageChangedEvent OnLanguageChanged;

  // Scene settings; the defaults are the fonts we ship.
  FontPreset _english = ShippedPreset(EN);
  FontPreset _russian = ShippedPreset(RU);
  FontPreset _spanish = ShippedPreset(ES);
  FontPreset _chinese = ShippedPreset(CH);
  FontPreset _german = ShippedPreset(DE);
  FontPreset _french = ShippedPreset(FR);
  FontPreset _korean = ShippedPreset(KO);
  FontPreset _portuguese = ShippedPreset(PT);
  FontPreset _japanese = ShippedPreset(JP);

  LocalizationController() = default;

  // The stored language; an absent key is first written as EN.
  static int CurrentLanguage();
  // Only stores it: the dictionary follows on the next language-changed event.
  static void SetCurrentLanguage(int language);
  // What a language button does: store the choice and let every listener catch up.
  static void SetLanguage(LocalLanguage language);

  // The text of `key` in the current language. A key the table lacks gives the key itself (and
  // one log line per key), so a missing row shows on screen instead of an empty label.
  static std::string GetTranslate(std::string_view key);
  // The same, added to the end of `out`: a label rewritten every cycle composes in room it keeps.
  static void AppendTranslate(std::string_view key, std::string& out);
  // Whether the translation table can serve, and why not (missing, unreadable, not JSON, bad
  // UTF-8 in a row), naming the file. The game does not start without its texts.
  static Result<void> CheckTable();
  static FontPreset GetFont();
  static float GetLineSpacing();
  // The preset we ship under a language's name (not the one the language ends up using: French
  // reads the English preset).
  static FontPreset ShippedPreset(LocalLanguage language);

  void LoadDictionary();
  // Queues a label write for the pool writer, unless the same label already waits for that text.
  void AddToPool(ui::Text* label, std::string text);
  size_t PoolSize() const { return _translatorPool.size(); }
  bool HasDictionary() const { return _currentDictionary.has_value(); }

  static void ResetStatics();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct PoolEntry {
    ui::Text* label;
    uint64_t objectId;  // the pointer is only trusted while this object still holds it
    std::string text;
  };

  const FontPreset& PresetOf(int language) const;
  engine::Routine WritePool();
  static bool StillAlive(const PoolEntry& entry);

  std::optional<Dictionary> _currentDictionary;
  std::deque<PoolEntry> _translatorPool;

  // Without a controller: built on the first lookup, dropped when the language changes.
  static inline std::optional<Dictionary> detachedDictionary_;
  static inline std::unordered_set<std::string> reportedKeys_;

  friend class LanguageChangedEvent;
};

// The key → text map of `language` from the table resource; the first row of a key wins.
LocalizationController::Dictionary BuildDictionary(int language);

}  // namespace vk::localization
