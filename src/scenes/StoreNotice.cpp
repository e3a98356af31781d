#include "scenes/StoreNotice.h"

#include <utility>

#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "look/Widgets.h"
#include "platform/culture/Culture.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SaveWindows.h"
#include "scenes/Widgets.h"

namespace vk::scenes {
namespace {

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

struct Start {
  std::string keptAs;
  std::optional<std::chrono::system_clock::time_point> restoredFrom;
  double lostSeconds = 0;
};

Start& Pending() {
  static Start start;
  return start;
}

// Outlive the scene: a restore or import rebuilds it, and what was said stays said.
struct Watched {
  bool saveFailureShown = false;  // for the failure that stands now
  bool backupsStopped = false;    // reported, and not yet shown
};

Watched& Watch() {
  static Watched watched;
  return watched;
}

// A label in the player's language.
ui::Text* Translated(const std::string& name, engine::Transform* parent, const Place& place,
                     float fontSize, engine::Color color, const std::string& key) {
  return Label(name, parent, place, localization::LocalizationController::GetTranslate(key),
               fontSize, color, key);
}

// A strip over the top of the game that leaves the rest of it to play, closed by its button.
engine::GameObject* Banner(const std::string& name, engine::Transform* canvas, float fromTop,
                           const char* key) {
  constexpr engine::Vector2 kSize{1000, 230};
  ui::Image* strip = Panel(name, canvas, {{0.5f, 1}, {0, -fromTop - kSize.y / 2}, kSize},
                           colour::kCardRaised, "panel");
  strip->type = ui::Image::Type::Sliced;
  ui::Text* text = Translated("text", strip->transform,
                              {{0, 0.5f}, {space::kL + 330, 0}, {660, kSize.y - 2 * space::kS}},
                              type::kSmall, colour::kText, key);
  text->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  text->alignment = ui::TextAlignment::MiddleLeft;
  ui::Image* face = Panel(name + "Close", strip->transform, {{1, 0.5f}, {-140, 0}, {220, 120}},
                          colour::kAction, "panel");
  face->type = ui::Image::Type::Sliced;
  engine::GameObject* banner = strip->gameObject;
  look::Clickable(face, [banner] { banner->SetActive(false); });
  Translated("text", face->transform, {{0.5f, 0.5f}, {}, {200, 110}}, type::kBody, colour::kText,
             "ok")
      ->fontStyle = ui::FontStyle::Bold;
  banner->SetActive(false);
  return banner;
}

void Show(engine::GameObject* banner) {
  banner->SetActive(true);
  banner->transform->SetAsLastSibling();
}

// Looks at the store every frame: a save that failed (the disk is full, it refused a write)
// leaves its changes waiting, and the player should know before trusting what the screen shows.
class StoreWatch : public engine::Component {
 public:
  engine::GameObject* saveFailure = nullptr;
  engine::GameObject* backupsStopped = nullptr;

  void Tick() override {
    Watched& w = Watch();
    const bool failing = !prefs::Prefs::Current().SaveFailure().empty();
    if (failing && !w.saveFailureShown) {
      w.saveFailureShown = true;
      Show(saveFailure);
    } else if (!failing && w.saveFailureShown) {
      w.saveFailureShown = false;
      saveFailure->SetActive(false);
    }
    if (std::exchange(w.backupsStopped, false)) Show(backupsStopped);
  }
};

void BuildStartNotice(engine::Transform* canvas) {
  const Start start = std::exchange(Pending(), {});
  ui::Image* shade = Panel("storeNotice", canvas, {}, colour::kBackdrop);
  shade->gameObject->Rect()->StretchToParent();
  engine::Transform* root = shade->transform;

  constexpr engine::Vector2 kSize{900, 860};
  const float inner = kSize.x - 2 * space::kL;
  ui::Image* window =
      Panel("storeNoticeWindow", root, {{0.5f, 0.5f}, {}, kSize}, colour::kCard, "panel");
  window->type = ui::Image::Type::Sliced;
  engine::Transform* card = window->transform;
  Translated("title", card, {{0.5f, 1}, {0, -110}, {inner, 140}}, type::kHeading, colour::kText,
             "store_set_aside_title")
      ->fontStyle = ui::FontStyle::Bold;
  const Place textPlace{{0.5f, 1}, {0, -360}, {inner, 300}};
  if (start.restoredFrom) {
    // When the backup was taken and how much play it misses, so the player knows what is gone.
    const std::string said =
        culture::Format(localization::LocalizationController::GetTranslate("store_restored"),
                        {LocalTimeText(*start.restoredFrom),
                         core::UiController::FormatTime(static_cast<float>(start.lostSeconds))});
    ui::Text* text = Label("text", card, textPlace, said, type::kBody, colour::kTextMuted);
    text->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  } else {
    Translated("text", card, textPlace, type::kBody, colour::kTextMuted, "store_set_aside");
  }
  // The file's own name, so a player who wants the old game back can hand it to support.
  ui::Text* file = look::Caption("storeNoticeFile", card, {{0.5f, 1}, {0, -580}, {inner, 100}},
                                 type::kSmall, colour::kText);
  file->text = start.keptAs;

  ui::Image* face =
      Panel("storeNoticeClose", card, {{0.5f, 0}, {0, 113}, {520, 130}}, colour::kAction, "panel");
  face->type = ui::Image::Type::Sliced;
  engine::GameObject* notice = shade->gameObject;
  look::Clickable(face, [notice] { notice->SetActive(false); });
  Translated("text", face->transform, {{0.5f, 0.5f}, {}, {500, 120}}, type::kHeading, colour::kText,
             "ok")
      ->fontStyle = ui::FontStyle::Bold;
}

}  // namespace

void SetStoreNotice(std::string keptAs,
                    std::optional<std::chrono::system_clock::time_point> restoredFrom,
                    double lostSeconds) {
  Pending() = {std::move(keptAs), restoredFrom, lostSeconds};
}

void ReportBackupsStopped() {
  Watch().backupsStopped = true;
}

void BuildStoreNotice(engine::Transform* canvas) {
  auto* watch = canvas->gameObject->AddComponent<StoreWatch>();
  watch->saveFailure = Banner("saveFailingNotice", canvas, 300, "save_failing");
  watch->backupsStopped = Banner("backupsStoppedNotice", canvas, 300, "backups_stopped");
  // Shown once, for the run that set the store aside.
  if (!Pending().keptAs.empty()) BuildStartNotice(canvas);
}

}  // namespace vk::scenes
