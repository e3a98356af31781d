/*
 * Tells the player once that a damaged save was set aside. SetStoreNotice stores the file's name,
 * and BuildStoreNotice later turns it into a dimmed full-screen panel with a window and clears it.
 * The name itself is the flag, so the setter has to run before the scene is built.
 */
#include "scenes/StoreNotice.h"

#include "localization/LocalizationController.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "look/Widgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Widgets.h"

namespace vk::scenes {
namespace {

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;


// A static inside a function is created on first use, so the setter can run early in the start
// without depending on the order of global initialisation. Empty means there is nothing to show.
std::string& Pending() {
  static std::string keptAs;
  return keptAs;
}

// A label in the player's language.
ui::Text* Translated(const std::string& name, engine::Transform* parent, const Place& place,
                     float fontSize, engine::Color color, const std::string& key) {
  return Label(name, parent, place, localization::LocalizationController::GetTranslate(key),
               fontSize, color, key);
}

}  // namespace

// A second call before the scene is built replaces the first name, and an empty name cancels the
// notice.
void SetStoreNotice(std::string keptAs) {
  Pending() = std::move(keptAs);
}

// The window is a child of the shade, so hiding the shade removes the whole notice.
void BuildStoreNotice(engine::Transform* canvas) {
  if (Pending().empty()) return;
  ui::Image* shade = Panel("storeNotice", canvas, {}, colour::kBackdrop);
  shade->gameObject->Rect()->StretchToParent();
  engine::Transform* root = shade->transform;

  constexpr engine::Vector2 kSize{900, 860};
  const float inner = kSize.x - 2 * space::kL;
  ui::Image* window = Panel("storeNoticeWindow", root, {{0.5f, 0.5f}, {}, kSize}, colour::kCard,
                            "panel");
  window->type = ui::Image::Type::Sliced;
  engine::Transform* card = window->transform;
  Translated("title", card, {{0.5f, 1}, {0, -110}, {inner, 140}}, type::kHeading, colour::kText,
        "store_set_aside_title")
      ->fontStyle = ui::FontStyle::Bold;
  Translated("text", card, {{0.5f, 1}, {0, -360}, {inner, 300}}, type::kBody, colour::kTextMuted,
        "store_set_aside");
  // The file's own name, so a player who wants the old game back can hand it to support.
  ui::Text* file =
      look::Caption("storeNoticeFile", card, {{0.5f, 1}, {0, -580}, {inner, 100}}, type::kSmall,
                    colour::kText);
  // Set as plain text with no translation key, so a change of language leaves the file name alone.
  // It must be copied before Pending is cleared below.
  file->text = Pending();

  ui::Image* face =
      Panel("storeNoticeClose", card, {{0.5f, 0}, {0, 113}, {520, 130}}, colour::kAction, "panel");
  face->type = ui::Image::Type::Sliced;
  engine::GameObject* notice = shade->gameObject;
  // Closing only hides the notice; its objects stay on the canvas. The captured object is an
  // ancestor of the button.
  look::Clickable(face, [notice] { notice->SetActive(false); });
  Translated("text", face->transform, {{0.5f, 0.5f}, {}, {500, 120}}, type::kHeading, colour::kText,
        "ok")
      ->fontStyle = ui::FontStyle::Bold;
  // Shown once, for the run that set the store aside.
  Pending().clear();
}

}  // namespace vk::scenes
