#include "scenes/SaveWindows.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameController.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "platform/culture/Culture.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/NumberFormat.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/log/Quote.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SafetyNet.h"
#include "platform/prefs/SaveFile.h"
#include "platform/sdk/Device.h"
#include "platform/tween/Tween.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "scenes/Widgets.h"

namespace vk::scenes {
namespace {

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;
using localization::LocalizationController;

constexpr float kCardWidth = 940;
constexpr float kInner = kCardWidth - 2 * space::kL;
constexpr size_t kMaxRows = 15;  // eight newest and seven days at most
constexpr float kRowHeight = 84;
constexpr float kListTop = 170;
constexpr float kPairOffset = 220;  // two buttons side by side at the foot of a card
constexpr float kListBottom = 200;
constexpr float kEarlierListTop = 330;  // under a line on which save the list is of

struct Window {
  engine::GameObject* root = nullptr;
  engine::Transform* card = nullptr;
};

// Full screen: a dark backdrop that swallows taps meant for what lies below, and a card.
Window MakeWindow(const std::string& name, engine::Transform* canvas, float height,
                  const char* titleKey) {
  Window w;
  ui::Image* backdrop = Panel(name, canvas, {}, colour::kBackdrop);
  backdrop->gameObject->Rect()->StretchToParent();
  w.root = backdrop->gameObject;
  ui::Image* card = Panel("card", w.root->transform, {{0.5f, 0.5f}, {0, 0}, {kCardWidth, height}},
                          colour::kCard, "panel");
  card->type = ui::Image::Type::Sliced;
  w.card = card->transform;
  // The title spans 40 to 140 below the card's top, so contents have to start lower than that.
  look::Bold(Label("title", w.card, {{0.5f, 1}, {0, -90}, {kInner, 100}}, titleKey, type::kHeading,
                   colour::kText, titleKey));
  w.root->SetActive(false);
  return w;
}

// Places wrapped text by its top edge: fromTop 170 with height 150 puts the centre 245 below the
// card's top, and the text covers 170 to 320. An empty key is for text that the controller fills
// in later.
ui::Text* Body(const std::string& name, engine::Transform* card, float fromTop, float height,
               const std::string& key, engine::Color color = colour::kText,
               float size = type::kBody) {
  ui::Text* label = Label(name, card, {{0.5f, 1}, {0, -fromTop - height / 2}, {kInner, height}},
                          key, size, color, key);
  label->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  return label;
}

// fromBottom is the gap under the button; the 55 is half of its fixed height of 110.
ui::Button* CardButton(const std::string& name, engine::Transform* card, float x, float fromBottom,
                       float width, engine::Color color, const char* key,
                       std::function<void()> click) {
  ui::Button* button = MakeButton(name, card, {{0.5f, 0}, {x, fromBottom + 55}, {width, 110}},
                                  color, std::move(click), key, "panel");
  static_cast<ui::Image*>(button->targetGraphic)->type = ui::Image::Type::Sliced;
  return button;
}

// Moving the window to the last sibling draws it over its neighbours on the canvas. The confirm
// window needs this, as it opens while the import or restore window is still showing. The card
// then grows from nothing to full size.
void Open(const Window& w) {
  w.root->SetActive(true);
  w.root->transform->SetAsLastSibling();
  w.card->SetLocalScale({0, 0, 1});
  tween::Scale(w.card, 1.0f, 0.3f);
}

// A replacement the player confirmed that then could not be made (the backup of the current save
// failed, the disk refused the write): the game has already gone back to its loader, so the next
// main scene says it, once.
std::string& PendingFailure() {
  // A function static, because the components of the scene that asked for the replacement are gone
  // by the time the message is shown.
  static std::string why;
  return why;
}

class SaveFailureNotice : public engine::Component {
 public:
  Window window;
  ui::Text* detail = nullptr;

  // On the scene's controller, which wakes once every part of the scene is built, so the notice
  // opens over all of them.
  void OnFirstFrame() override {
    if (PendingFailure().empty()) return;
    detail->text = std::exchange(PendingFailure(), {});
    Open(window);
  }
};

const char* ReasonKey(prefs::savefile::Problem problem) {
  using Problem = prefs::savefile::Problem;
  switch (problem) {
    case Problem::Unreadable:
      return "import_why_unreadable";
    case Problem::Empty:
      return "import_why_empty";
    case Problem::TooLarge:
      return "import_why_too_big";
    case Problem::NotASave:
      return "import_why_not_save";
    case Problem::Newer:
      return "import_why_newer";
    case Problem::Checksum:
      return "import_why_checksum";
    case Problem::BadEntry:
      return "import_why_entries";
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler can
  // point out a new Problem that lacks a text.
  return "import_why_not_save";
}

// A path as a player reads it: the home folder as "~", and whatever in a name is not plain text
// (a control character, a stray byte) as an escape, so a name can break neither the line nor the
// label.
std::string ReadablePath(const std::filesystem::path& path) {
  std::string text = path.string();
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    std::string root = std::filesystem::path(home).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.size() > 1 && (text == root || text.starts_with(root + "/")))
      text = "~" + text.substr(root.size());
  }
  return log::Quote(text, 4096);
}

// `text` with a line break wherever a path in it would run past the label's width: after a "/"
// or a space where it can, inside a name only when the name alone is wider. The label breaks
// lines at spaces only, and would shrink a long path out of reading, or past its card.
std::string BreakLongLines(ui::Text& label, const std::string& text) {
  const float width = label.gameObject->Rect()->sizeDelta.x;
  const auto fits = [&](const std::string& line) {
    label.text = line;
    const engine::Vector2 size =
        ui::Text::measurer ? ui::Text::measurer(label, -1) : ui::Text::EstimateSize(label, -1);
    return size.x <= width;
  };
  const auto startsCharacter = [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  };
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    std::string current;
    for (size_t i = 0; i < line.size();) {
      const size_t mark = line.find_first_of("/ ", i);
      const size_t next = mark == std::string::npos ? line.size() : mark + 1;
      std::string piece = line.substr(i, next - i);
      i = next;
      if (!current.empty() && !fits(current + piece)) out += std::exchange(current, {}) + "\n";
      while (!fits(piece)) {
        size_t cut = piece.size() - 1;
        while (cut > 0 && (!startsCharacter(piece[cut]) || !fits(piece.substr(0, cut)))) --cut;
        if (cut == 0) break;  // not one character fits: let the label shrink it
        out += piece.substr(0, cut) + "\n";
        piece.erase(0, cut);
      }
      current += piece;
    }
    out += current;
    if (end >= text.size()) break;
    out += '\n';
    start = end + 1;
  }
  label.text = out;
  return out;
}

// Runs the cases of the panel; lives on the settings panel with the other settings.
class SaveController : public engine::Component {
 public:
  Window exportWindow, importWindow, restoreWindow, confirmWindow;
  ui::Text* exportAsk = nullptr;
  ui::Text* exportDone = nullptr;
  ui::Text* exportPath = nullptr;
  ui::Button* exportConfirm = nullptr;
  ui::Button* exportClose = nullptr;
  ui::InputField* importField = nullptr;
  ui::Text* importStatus = nullptr;
  ui::Text* noBackups = nullptr;
  std::vector<ui::Button*> rows;
  std::vector<ui::Text*> rowTexts;
  ui::Button* earlierButton = nullptr;
  ui::Button* restoreClose = nullptr;
  Window earlierWindow, discardWindow;
  ui::Text* earlierAbout = nullptr;
  std::vector<ui::Button*> earlierRows;
  std::vector<ui::Text*> earlierRowTexts;
  ui::Text* confirmDetail = nullptr;

  void OpenExport() {
    exportAsk->gameObject->SetActive(true);
    exportDone->gameObject->SetActive(false);
    exportPath->color = colour::kTextMuted;
    exportPath->text.clear();
    // Where it will go, before the player says yes.
    if (const prefs::SafetyNet* net = prefs::SafetyNet::Current())
      BreakLongLines(*exportPath,
                     culture::Format(LocalizationController::GetTranslate("export_save_into"),
                                     {ReadablePath(net->ExportsDir())}));
    exportConfirm->gameObject->SetActive(true);
    exportClose->gameObject->Rect()->anchoredPosition.x = kPairOffset;
    Open(exportWindow);
  }

  void ConfirmExport() {
    const prefs::SafetyNet* net = prefs::SafetyNet::Current();
    prefs::Store& store = prefs::Prefs::Current();
    if (!net) return ShowExportFailure("this run keeps no save on disk");
    // The file is written from memory, so a disk that refuses the save does not spoil it.
    store.SaveOrRetryLater();
    const std::filesystem::path folder = net->ExportsDir();
    const prefs::SaveOutcome outcome =
        prefs::ExportSave(store, folder, net->gameVersion, prefs::Clock::now());
    if (!outcome.ok) return ShowExportFailure(outcome.message);
    log::Info("saves: {}", outcome.message);
    exportAsk->gameObject->SetActive(false);
    exportDone->gameObject->SetActive(true);
    exportPath->color = colour::kTextMuted;
    BreakLongLines(*exportPath,
                   culture::Format(LocalizationController::GetTranslate("export_save_where"),
                                   {ReadablePath(folder), ReadablePath(outcome.file.filename())}));
    exportConfirm->gameObject->SetActive(false);
    exportClose->gameObject->Rect()->anchoredPosition.x = 0;  // the one way on, in the middle
    sdk::Device::CopyText(outcome.file.string());
  }

  void OpenImport() {
    importStatus->text.clear();
    Open(importWindow);
  }

  // Cleans the path before showing it. ConfirmImport cleans the field again, since its text may
  // have been typed or edited by hand.
  void Paste() { importField->SetTextWithoutNotify(PastedPath(sdk::Device::ReadClipboard())); }

  // The file is read and checked before anything is asked, so the question is only ever put
  // about a file that can go in.
  void ConfirmImport() {
    const std::string path = PastedPath(importField->text);
    if (path.empty()) {
      importStatus->text = LocalizationController::GetTranslate("import_save_no_path");
      return;
    }
    auto read = prefs::savefile::ReadFile(path);
    auto parsed = read ? prefs::savefile::Parse(*read) : std::move(read).TakeError();
    if (!parsed) {
      log::Info("saves: not imported: {}", parsed.error());
      importStatus->text = LocalizationController::GetTranslate("import_save_refused") + "\n" +
                           LocalizationController::GetTranslate(ReasonKey(parsed.code()));
      return;
    }
    importStatus->text.clear();
    Ask(path, [text = *read](prefs::Store& store, prefs::Backups& backups) {
      return prefs::ImportSave(store, backups, text);
    });
  }

  void OpenRestore() {
    const prefs::SafetyNet* net = prefs::SafetyNet::Current();
    backups_ = net && net->backups ? net->backups->List() : std::vector<prefs::BackupInfo>{};
    if (backups_.size() > kMaxRows) backups_.resize(kMaxRows);
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool shown = i < backups_.size();
      rows[i]->gameObject->SetActive(shown);
      if (shown)
        rowTexts[i]->text =
            LocalTimeText(backups_[i].time) + "     <sprite=1> " + BackupMoneyText(backups_[i]);
    }
    noBackups->gameObject->SetActive(backups_.empty());
    // A save set aside as damaged keeps its backups apart; they have a list of their own.
    earlier_ = net && net->backups ? prefs::ListEarlierSaves(net->backups->Dir())
                                   : std::vector<prefs::EarlierSave>{};
    earlierButton->gameObject->SetActive(!earlier_.empty());
    restoreClose->gameObject->Rect()->anchoredPosition.x = earlier_.empty() ? 0 : kPairOffset;
    // The card fits its list.
    const size_t shownRows = std::max<size_t>(backups_.size(), 2);
    restoreWindow.card->gameObject->Rect()->sizeDelta.y =
        kListTop + kRowHeight * float(shownRows) + kListBottom;
    Open(restoreWindow);
  }

  // The newest save set aside; an older one is listed once this one is put back or discarded.
  void OpenEarlier() {
    if (earlier_.empty()) return;
    const prefs::EarlierSave& save = earlier_.front();
    earlierBackups_ = save.backups;
    if (earlierBackups_.size() > kMaxRows) earlierBackups_.resize(kMaxRows);
    earlierAbout->text = culture::Format(LocalizationController::GetTranslate("earlier_save_about"),
                                         {LocalTimeText(save.setAside)});
    for (size_t i = 0; i < earlierRows.size(); ++i) {
      const bool shown = i < earlierBackups_.size();
      earlierRows[i]->gameObject->SetActive(shown);
      if (shown)
        earlierRowTexts[i]->text = LocalTimeText(earlierBackups_[i].time) + "     <sprite=1> " +
                                   BackupMoneyText(earlierBackups_[i]);
    }
    earlierWindow.card->gameObject->Rect()->sizeDelta.y =
        kEarlierListTop + kRowHeight * float(std::max<size_t>(earlierBackups_.size(), 2)) +
        kListBottom;
    Open(earlierWindow);
  }

  void PickEarlier(size_t index) {
    if (index >= earlierBackups_.size()) return;
    const prefs::BackupInfo backup = earlierBackups_[index];
    Ask(earlierRowTexts[index]->text, [backup](prefs::Store& store, prefs::Backups& backups) {
      return prefs::RestoreBackup(store, backups, backup);
    });
  }

  void AskDiscard() {
    if (!earlier_.empty()) Open(discardWindow);
  }

  // Files go only after the player said so twice (the button, then the question); a tap that
  // lands after the windows closed finds nothing to press.
  void Discard() {
    discardWindow.root->SetActive(false);
    if (earlier_.empty()) return;
    const prefs::EarlierSave save = earlier_.front();
    if (auto discarded = prefs::DiscardEarlierSave(save))
      log::Info("saves: discarded the {} backups kept in {}", save.backups.size(),
                save.folder.string());
    else
      log::Warn("saves: {}", discarded.error());
    earlierWindow.root->SetActive(false);
    restoreWindow.root->SetActive(false);
    OpenRestore();
  }

  void PickBackup(size_t index) {
    if (index >= backups_.size()) return;
    // The job holds a copy of the entry, so it does not depend on backups_, which the next
    // OpenRestore replaces.
    const prefs::BackupInfo backup = backups_[index];
    Ask(rowTexts[index]->text, [backup](prefs::Store& store, prefs::Backups& backups) {
      return prefs::RestoreBackup(store, backups, backup);
    });
  }

  // The store is replaced between two frames with no game scene alive: the old one is gone
  // (nothing of it can write its stale values over the new ones) and the loader builds the new
  // one from the replaced store on the next frame, as at a start.
  void Yes() {
    if (!job_) return;
    engine::Engine& engine = gameObject->GetEngine();
    auto job = std::move(job_);
    auto system = std::make_shared<engine::Engine::SystemId>();
    *system = engine.AddSystem(engine::Phase::Input, [&engine, system, job] {
      engine.RemoveSystem(*system);
      const prefs::SafetyNet* net = prefs::SafetyNet::Current();
      prefs::Store& store = prefs::Prefs::Current();
      // The replacement saves again and refuses, changing nothing, while the disk refuses.
      store.SaveOrRetryLater();
      engine.LoadScene(kLoaderScene);
      if (!net || !net->backups) {
        log::Warn("saves: this run keeps no save on disk; nothing was replaced");
        return;
      }
      const prefs::SaveOutcome outcome = job(store, *net->backups);
      if (outcome.ok) {
        log::Info("saves: {}", outcome.message);
        return;
      }
      log::Warn("saves: {}", outcome.message);
      PendingFailure() = outcome.message;
    });
    confirmWindow.root->SetActive(false);
  }

  // Drops the job. The window that asked stays open underneath, so the player can pick another
  // file or backup.
  void No() {
    job_ = nullptr;
    confirmWindow.root->SetActive(false);
  }

 private:
  using Job = std::function<prefs::SaveOutcome(prefs::Store&, prefs::Backups&)>;

  // One job waits at a time, and a new question replaces the one before. The detail is the import
  // path or the text of the picked row.
  void Ask(const std::string& detail, Job job) {
    job_ = std::move(job);
    confirmDetail->text = detail;
    Open(confirmWindow);
  }

  void ShowExportFailure(const std::string& why) {
    exportPath->color = colour::kAlert;
    exportPath->text = why;
  }

  std::vector<prefs::BackupInfo> backups_;
  std::vector<prefs::EarlierSave> earlier_;
  std::vector<prefs::BackupInfo> earlierBackups_;
  Job job_;
};

// A typed or pasted path longer than its field: the field keeps its type size and shows the
// end of the path (the file's name and the folders nearest it) after an ellipsis, instead of
// shrinking the whole path out of reach of the eye. Runs after the field has written its text
// and before the label lays it out.
class FieldTail : public engine::Component {
 public:
  ui::Text* label = nullptr;
  float width = 0;

  void AfterTick() override {
    if (!label || label->text.empty()) return;
    if (label->text == shown_) return;
    if (label->text == full_) {
      label->text = shown_;
      return;
    }
    full_ = label->text;
    shown_ = Fit(full_);
    label->text = shown_;
  }

 private:
  float Measure(const std::string& text) {
    label->text = text;
    const engine::Vector2 size =
        ui::Text::measurer ? ui::Text::measurer(*label, -1) : ui::Text::EstimateSize(*label, -1);
    return size.x;
  }
  // The longest end of `text` that fits after the ellipsis, cut at a character's start.
  std::string Fit(const std::string& text) {
    if (Measure(text) <= width) return text;
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    size_t lo = 0, hi = starts.size();  // drop starts[lo..] fits? search the fewest dropped
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (Measure("\u2026" + text.substr(starts[mid])) <= width)
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo < starts.size() ? "\u2026" + text.substr(starts[lo]) : std::string("\u2026");
  }

  std::string full_, shown_;
};

// Three of these sit at x -310, 0 and 310; at 290 wide they have 20 between them.
ui::Button* PanelButton(engine::Transform* panel, const char* name, float x, const char* key,
                        std::function<void()> click) {
  ui::Button* button = MakeButton(name, panel, {{0.5f, 1}, {x, -1235}, {290, 100}},
                                  colour::kCardRaised, std::move(click), key, "panel");
  static_cast<ui::Image*>(button->targetGraphic)->type = ui::Image::Type::Sliced;
  // Relies on MakeButton naming the caption's object "text"; the result of Find is used without a
  // check.
  ui::Text* caption = button->transform->Find("text")->gameObject->GetComponent<ui::Text>();
  caption->fontSize = type::kTiny;
  caption->color = colour::kText;
  // Long captions (Russian, German) wrap inside the button instead of touching its edges.
  caption->gameObject->Rect()->sizeDelta.x = 290 - 2 * space::kS;
  caption->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  return button;
}

void BuildExport(SaveController* c, engine::Transform* canvas) {
  c->exportWindow = MakeWindow("exportSaveWindow", canvas, 700, "export_save");
  engine::Transform* card = c->exportWindow.card;
  c->exportAsk = Body("ask_text", card, 170, 150, "export_save_ask");
  c->exportDone = Body("done_text", card, 170, 150, "export_save_done", colour::kIncome);
  c->exportDone->gameObject->SetActive(false);
  c->exportPath = Body("export_path_text", card, 320, 220, "", colour::kTextMuted, type::kTiny);
  c->exportPath->richText = false;  // a folder may be named "<b>"
  c->exportConfirm = CardButton("export_confirm_bt", card, -kPairOffset, space::kL, 400,
                                colour::kAction, "save_export_bt", [c] { c->ConfirmExport(); });
  c->exportClose =
      CardButton("export_close_bt", card, kPairOffset, space::kL, 400, colour::kCardRaised, "close",
                 [c] { c->exportWindow.root->SetActive(false); });
}

void BuildImport(SaveController* c, engine::Transform* canvas) {
  c->importWindow = MakeWindow("importSaveWindow", canvas, 860, "import_save");
  engine::Transform* card = c->importWindow.card;
  Body("ask_text", card, 160, 110, "import_save_ask");

  ui::Image* well = Panel("import_path_field", card, {{0.5f, 1}, {-95, -355}, {kInner - 190, 110}},
                          colour::kWell, "panel");
  well->type = ui::Image::Type::Sliced;
  auto* field = well->gameObject->AddComponent<ui::InputField>();
  field->targetGraphic = well;
  field->characterLimit = 4096;
  auto* tail = well->gameObject->AddComponent<FieldTail>();
  const Place inside{{0.5f, 0.5f}, {0, 0}, {kInner - 190 - 2 * space::kM, 100}};
  field->textComponent = look::Caption("text", well->transform, inside, type::kTiny, colour::kText);
  field->textComponent->alignment = ui::TextAlignment::MiddleLeft;
  field->textComponent->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  tail->label = field->textComponent;
  tail->width = inside.size.x;
  field->placeholder = Label("placeholder", well->transform, inside, "import_save_hint",
                             type::kTiny, colour::kTextMuted, "import_save_hint");
  field->placeholder->alignment = ui::TextAlignment::MiddleLeft;
  c->importField = field;
  ui::Button* paste = MakeButton(
      "paste_bt", card, {{0.5f, 1}, {kInner / 2 - 85, -355}, {170, 110}}, colour::kCardRaised,
      [c] { c->Paste(); }, "save_paste", "panel");
  static_cast<ui::Image*>(paste->targetGraphic)->type = ui::Image::Type::Sliced;
  paste->transform->Find("text")->gameObject->GetComponent<ui::Text>()->fontSize = type::kTiny;

  c->importStatus = Body("import_status_text", card, 430, 200, "", colour::kAlert, type::kTiny);
  CardButton("import_confirm_bt", card, -kPairOffset, space::kL, 400, colour::kAction,
             "save_import_bt", [c] { c->ConfirmImport(); });
  CardButton("import_close_bt", card, kPairOffset, space::kL, 400, colour::kCardRaised, "close",
             [c] { c->importWindow.root->SetActive(false); });
}

void BuildRestore(SaveController* c, engine::Transform* canvas) {
  const float listTop = kListTop;
  const float height = listTop + kRowHeight * kMaxRows + kListBottom;
  c->restoreWindow = MakeWindow("restoreBackupWindow", canvas, height, "restore_backup");
  engine::Transform* card = c->restoreWindow.card;
  c->noBackups = Body("no_backups_text", card, listTop, 120, "no_backups", colour::kTextMuted);
  for (size_t i = 0; i < kMaxRows; ++i) {
    const float y = -listTop - kRowHeight * float(i) - kRowHeight / 2;
    ui::Button* row = MakeButton(
        "backup_" + std::to_string(i), card, {{0.5f, 1}, {0, y}, {kInner, kRowHeight - 10}},
        colour::kWell, [c, i] { c->PickBackup(i); }, "", "panel");
    static_cast<ui::Image*>(row->targetGraphic)->type = ui::Image::Type::Sliced;
    ui::Text* text = look::Caption(
        "text", row->transform, {{0.5f, 0.5f}, {0, 0}, {kInner - 2 * space::kM, kRowHeight - 10}},
        type::kSmall, colour::kText);
    c->rows.push_back(row);
    c->rowTexts.push_back(text);
  }
  c->restoreClose = CardButton("restore_close_bt", card, 0, space::kL, 400, colour::kCardRaised,
                               "close", [c] { c->restoreWindow.root->SetActive(false); });
  c->earlierButton = CardButton("earlier_save_bt", card, -kPairOffset, space::kL, 400,
                                colour::kCardRaised, "earlier_save", [c] { c->OpenEarlier(); });
  c->earlierButton->gameObject->SetActive(false);
}

void BuildEarlier(SaveController* c, engine::Transform* canvas) {
  const float height = kEarlierListTop + kRowHeight * kMaxRows + kListBottom;
  c->earlierWindow = MakeWindow("earlierSaveWindow", canvas, height, "earlier_save");
  engine::Transform* card = c->earlierWindow.card;
  c->earlierAbout = Body("earlier_about_text", card, kListTop - 20, kEarlierListTop - kListTop, "",
                         colour::kTextMuted, type::kSmall);
  for (size_t i = 0; i < kMaxRows; ++i) {
    const float y = -kEarlierListTop - kRowHeight * float(i) - kRowHeight / 2;
    ui::Button* row = MakeButton(
        "earlier_" + std::to_string(i), card, {{0.5f, 1}, {0, y}, {kInner, kRowHeight - 10}},
        colour::kWell, [c, i] { c->PickEarlier(i); }, "", "panel");
    static_cast<ui::Image*>(row->targetGraphic)->type = ui::Image::Type::Sliced;
    ui::Text* text = look::Caption(
        "text", row->transform, {{0.5f, 0.5f}, {0, 0}, {kInner - 2 * space::kM, kRowHeight - 10}},
        type::kSmall, colour::kText);
    c->earlierRows.push_back(row);
    c->earlierRowTexts.push_back(text);
  }
  CardButton("discard_earlier_bt", card, -kPairOffset, space::kL, 400, colour::kAlert,
             "discard_earlier", [c] { c->AskDiscard(); });
  CardButton("earlier_close_bt", card, kPairOffset, space::kL, 400, colour::kCardRaised, "close",
             [c] { c->earlierWindow.root->SetActive(false); });

  c->discardWindow = MakeWindow("discardEarlierWindow", canvas, 620, "discard_earlier");
  Body("discard_text", c->discardWindow.card, 160, 240, "discard_earlier_ask");
  CardButton("discard_yes_bt", c->discardWindow.card, -kPairOffset, space::kL, 400, colour::kAlert,
             "save_yes", [c] { c->Discard(); });
  CardButton("discard_no_bt", c->discardWindow.card, kPairOffset, space::kL, 400,
             colour::kCardRaised, "save_no", [c] { c->discardWindow.root->SetActive(false); });
}

void BuildConfirm(SaveController* c, engine::Transform* canvas) {
  c->confirmWindow = MakeWindow("saveConfirmWindow", canvas, 720, "save_confirm_title");
  engine::Transform* card = c->confirmWindow.card;
  Body("confirm_text", card, 160, 200, "save_replace_ask");
  c->confirmDetail =
      Body("confirm_detail_text", card, 370, 120, "", colour::kTextMuted, type::kTiny);
  CardButton("confirm_yes_bt", card, -kPairOffset, space::kL, 400, colour::kAlert, "save_yes",
             [c] { c->Yes(); });
  CardButton("confirm_no_bt", card, kPairOffset, space::kL, 400, colour::kCardRaised, "save_no",
             [c] { c->No(); });
}

// Made anew with each main scene, and stays hidden unless a failure is pending. The close button
// needs just the window's root, so it captures that.
void BuildFailureNotice(MainScreen& screen) {
  auto* notice = screen.wallet->gameObject->AddComponent<SaveFailureNotice>();
  notice->window = MakeWindow("saveFailedWindow", screen.canvas, 640, "save_failed_title");
  engine::Transform* card = notice->window.card;
  Body("failed_text", card, 160, 110, "save_failed");
  notice->detail = Body("failed_detail_text", card, 290, 150, "", colour::kAlert, type::kTiny);
  engine::GameObject* root = notice->window.root;
  CardButton("failed_close_bt", card, 0, space::kL, 400, colour::kCardRaised, "close",
             [root] { root->SetActive(false); });
}

}  // namespace

// For a four-digit year the text is 19 characters and a terminator, well within the buffer.
// localtime_r fills the caller's own tm and not a shared one.
std::string LocalTimeText(prefs::Clock::time_point time) {
  const std::time_t seconds = prefs::Clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string BackupMoneyText(const prefs::BackupInfo& backup) {
  const auto rows = prefs::ReadStoreFile(backup.file);
  if (!rows) return "-";
  for (const prefs::Disk::Row& row : *rows) {
    const std::string* text = std::get_if<std::string>(&row.value);
    if (row.key != "curMoney" || !text) continue;
    const auto money = culture::ParseNumberAnyCulture(*text, culture::Current(), nullptr);
    return money ? core::UiController::FormattingNum(*money) : "-";
  }
  return "-";
}

std::string PastedPath(std::string_view text) {
  auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // The length check keeps a lone quote from counting as its own pair.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  const auto hex = [](char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  std::string path;
  if (text.starts_with("file://")) {
    text.remove_prefix(7);
    for (size_t i = 0; i < text.size(); ++i) {
      // Decodes an escape only when two hex digits follow: "%20" gives 2 * 16 + 0 = 32, a space. A
      // stray "%" is kept as it is.
      if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
        path.push_back(char(hex(text[i + 1]) * 16 + hex(text[i + 2])));
        i += 2;
      } else {
        path.push_back(text[i]);
      }
    }
  } else {
    // Outside an address a "%" can be part of the file's name, so nothing is decoded.
    path = std::string(text);
  }
  // Only the "~" is cut, and its slash joins the two parts: with HOME at /home/me, "~/a.sav"
  // becomes "/home/me/a.sav". If HOME is unset or empty the path stays unchanged.
  if (path.starts_with("~/"))
    if (const char* home = std::getenv("HOME"); home && *home) path = home + path.substr(1);
  return path;
}

void BuildSaveWindows(MainScreen& screen, engine::Transform* panel) {
  auto* c = panel->gameObject->AddComponent<SaveController>();
  // The panel grows by one row for the save buttons, under the graphics quality.
  panel->gameObject->Rect()->sizeDelta.y += 230;
  Label("save_title", panel, {{0.5f, 1}, {0, -1145}, {900, 60}}, "save_section", type::kBody,
        colour::kTextMuted, "save_section");
  PanelButton(panel, "export_save_bt", -310, "export_save", [c] { c->OpenExport(); });
  PanelButton(panel, "import_save_bt", 0, "import_save", [c] { c->OpenImport(); });
  PanelButton(panel, "restore_backup_bt", 310, "restore_backup", [c] { c->OpenRestore(); });

  BuildExport(c, screen.canvas);
  BuildImport(c, screen.canvas);
  BuildRestore(c, screen.canvas);
  BuildEarlier(c, screen.canvas);
  BuildConfirm(c, screen.canvas);
  BuildFailureNotice(screen);
}

}  // namespace vk::scenes
