#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace vk::ui {

class Text;

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress };

  std::string text;
  int characterLimit = 0;  // in characters; 0 = no limit
  ContentType contentType = ContentType::Standard;
  Text* textComponent = nullptr;  // shows the typed text
  Text* placeholder = nullptr;    // shown while the field is empty
  engine::Event<const std::string&> onValueChanged;
  engine::Event<const std::string&> onEndEdit;

  bool IsFocused() const { return focused_; }
  // Filtered like typing is; raises nothing.
  void SetTextWithoutNotify(std::string_view value);
  // Types characters at the end; those the content type or the limit refuse are dropped.
  // True when the text changed.
  bool AppendText(std::string_view typed);
  // Removes the last character (a whole UTF-8 sequence).
  bool Backspace();
  // Leaves editing and reports the final text.
  void EndEdit();

  // Whether `c` (one code point, UTF-8) may follow `current` under `type`.
  static bool Accepts(ContentType type, std::string_view current, std::string_view c);

  // While focused, the developer keyboard types into the field (letters, digits, space).
  void Tick() override;
  void AfterTick() override { ShowText(); }
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void OnClicked() override;

 private:
  static inline InputField* focusedField_ = nullptr;
  std::string Filtered(std::string current, std::string_view typed) const;
  void ShowText();
  bool focused_ = false;
};

}  // namespace vk::ui
