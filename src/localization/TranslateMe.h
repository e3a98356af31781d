#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace vk::ui {
class Text;
}

namespace vk::localization {

// Fills the label on its object from a table key when it starts and on every language change.
// A rich-text label (a Text with richText on) takes the TextMesh font; a plain-text label the
// Normal font and the language's line spacing.
class TranslateMe : public engine::Component {
 public:
  std::string _key;
  // Composite format; "{0}" is the translation. "\n" and "/n" typed in the scene mean a line break.
  std::string _format = "{0}";
  bool _tmproLabel = false;
  bool _changeFont = true;
  ui::Text* _myLabel = nullptr;
  ui::Text* _tmLabel = nullptr;

  void Translate();

  void OnFirstFrame() override;
  void OnDestroy() override;

  // Whether `pattern` formats cleanly with a single argument.
  static bool IsValidFormat(std::string_view pattern);

 private:
  ui::Text* Label() const { return _tmproLabel ? _tmLabel : _myLabel; }
  ui::Text* FindLabel() const;

  engine::Event<>::Token translateToken_ = 0;
  bool subscribed_ = false;
  bool reportedFormat_ = false;
};

}  // namespace vk::localization
