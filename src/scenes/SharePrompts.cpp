/*
 * Builds the main scene's share and rate prompts, the toast strip and the video counters on the
 * gun cards. BuildPrompts is the way in: it puts both prompt controllers and the toast on one
 * holder object, gives the controllers the same store page, and finishes with the counters. Prompt
 * lays out the window that sharing and rating have in common, and its buttons call back into the
 * controller, which also keeps the window's root. Gun cards and the no-internet window are found
 * by name, so they have to be built before this runs.
 */
#include <string>

#include "localization/LocalizationController.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/ui/Text.h"
#include "rewards/prompts/AdsGadgetItem.h"
#include "rewards/prompts/Prompts.h"
#include "rewards/prompts/StoreLink.h"
#include "scenes/RewardsParts.h"

namespace vk::scenes {

namespace {

using engine::Transform;
using rewards::RateUsController;
using rewards::ShareController;

namespace colour = look::colour;
namespace type = look::type;

constexpr engine::Vector2 kPrompt{900, 900};

// The device layer's toasts ("copied to the clipboard" after a share): a strip over everything
// near the bottom of the screen for a moment. It takes no taps, so play goes on under it.
struct Toast : engine::Component {
  static constexpr float kSeconds = 2.5f;
  engine::GameObject* strip = nullptr;
  ui::Text* label = nullptr;
  // Seconds the strip still has to show; zero or less means it is hidden and Tick has nothing to
  // do.
  float left = 0;

  // The handler captures this component, so OnDestroy has to remove it by its token; otherwise a
  // later toast would call into a destroyed object.
  void OnCreate() override {
    token_ = sdk::Device::onToast.Add([this](const std::string& key) { Show(key); });
  }
  void OnDestroy() override { sdk::Device::onToast.Remove(token_); }
  void Show(const std::string& key) {
    // BuildToast fills both pointers after adding the component, so a toast raised before that is
    // dropped.
    if (!strip || !label) return;
    label->SetText(localization::LocalizationController::GetTranslate(key));
    strip->transform->SetAsLastSibling();
    strip->SetActive(true);
    // There is no queue: a second toast replaces the text and starts the full 2.5 seconds again.
    left = kSeconds;
  }
  // Real time: a toast reads the same whatever the game's time scale.
  void Tick() override {
    // The strip is hidden once, on the frame that crosses zero: 0.01 left less a 0.016 frame gives
    // -0.006 and hides it, and the next frame returns here.
    if (left <= 0) return;
    left -= engine::Time::UnscaledDeltaTime();
    if (left <= 0 && strip) strip->SetActive(false);
  }

 private:
  engine::Event<const std::string&>::Token token_ = 0;
};

// The strip hangs from the canvas while the component sits on the holder, so hiding the strip
// doesn't stop the component that has to show it again.
void BuildToast(MainScreen& s, engine::GameObject* holder) {
  auto* toast = holder->AddComponent<Toast>();
  ui::Image* strip = look::Panel("toast", s.canvas, {{0.5f, 0}, {0, 150}, {820, 110}},
                                 look::Rgb(0x05090E), "pill");
  strip->raycastTarget = false;
  toast->label = rewardui::Label("toast_text", strip->transform, {{0.5f, 0.5f}, {}, {760, 90}},
                                 type::kBody, colour::kText);
  toast->strip = strip->gameObject;
  strip->gameObject->SetActive(false);
}

// A prompt: what it is about, why, and two answers, the wanted one first.
rewardui::WindowParts Prompt(const std::string& name, Transform* canvas,
                             const std::string& titleKey, const std::string& icon,
                             engine::Color iconBack, const std::string& textKey) {
  const rewardui::WindowParts parts = rewardui::Window(name, canvas, kPrompt, titleKey, nullptr);
  Transform* w = parts.card;
  // With no icon name the disc behind it is left out too and `iconBack` goes unused, which frees
  // the space for the caller's own picture.
  if (!icon.empty()) {
    rewardui::Icon("icon_back", w, {{0.5f, 1}, {0, -320}, {200, 200}}, "circle", iconBack);
    rewardui::Icon("icon", w, {{0.5f, 1}, {0, -320}, {120, 120}}, icon);
  }
  rewardui::Label("text", w, {{0.5f, 1}, {0, -530}, {780, 170}}, type::kBody, colour::kText,
                  textKey);
  return parts;
}

void BuildShare(MainScreen& s, engine::GameObject* holder, const std::string& storePage) {
  auto* share = holder->AddComponent<ShareController>();
  share->storePage = storePage;
  const rewardui::WindowParts parts =
      Prompt("panelShare", s.canvas, "share", "ico_share", colour::kAction, "share_reward");
  Transform* prompt = parts.card;
  // The buttons hold a plain pointer to the controller, so the holder must live as long as they
  // can be pressed.
  rewardui::Button(
      "Share_bt", prompt, {{0.5f, 0}, {0, 215}, {680, 130}}, colour::kAction,
      [share] { share->Share(); }, "share", colour::kText, "ico_share");
  rewardui::Button(
      "NotShare_bt", prompt, {{0.5f, 0}, {0, 90}, {680, 96}}, colour::kWell,
      [share] { share->NotShare(); }, "later", colour::kTextMuted);
  share->panelShare = parts.root;

  const rewardui::WindowParts thanks =
      rewardui::Window("panelShareDone", s.canvas, {860, 760}, "thank_you", nullptr);
  Transform* done = thanks.card;
  rewardui::Icon("icon", done, {{0.5f, 1}, {0, -310}, {170, 170}}, "ico_gems");
  rewardui::Label("text", done, {{0.5f, 1}, {0, -500}, {760, 150}}, type::kBody, colour::kText,
                  "share_done");
  rewardui::Button(
      "CloseShareDonePanel_bt", done, {{0.5f, 0}, {0, 100}, {520, 120}}, colour::kAction,
      [share] { share->CloseShareDonePanel(); }, "ok", colour::kText);
  share->panelShareDone = thanks.root;

  share->shareBt = rewardui::Opener("shareBt", s.gunView, {{0, 1}, {370, -225}, {104, 104}},
                                    "ico_share", colour::kAction, [share] { share->OpenWindow(); })
                       ->gameObject;
  // Both windows go under the no-internet one, so it can cover them when it opens.
  rewardui::PutBelow(parts.root->transform, "noInternet_window");
  rewardui::PutBelow(thanks.root->transform, "noInternet_window");
}

void BuildRate(MainScreen& s, engine::GameObject* holder, const std::string& storePage) {
  auto* rate = holder->AddComponent<RateUsController>();
  rate->storePage = storePage;
  // Five stars where the other prompts show their icon.
  const rewardui::WindowParts parts =
      Prompt("panelRateUs", s.canvas, "rate_us", "", colour::kCardRaised, "rate_text");
  Transform* prompt = parts.card;
  // Centred on the middle star: i = 0 to 4 gives x = -260, -130, 0, 130 and 260, and stars 116
  // wide leave gaps of 14.
  for (int i = 0; i < 5; ++i)
    rewardui::Icon("star", prompt, {{0.5f, 1}, {(i - 2) * 130.0f, -320}, {116, 116}}, "ico_star");
  rewardui::Button(
      "SetRate_bt", prompt, {{0.5f, 0}, {0, 205}, {680, 120}}, colour::kMoney,
      [rate] { rate->SetRate(); }, "rate_us", colour::kTextOnLight);
  rewardui::Button(
      "NotSetRate_bt", prompt, {{0.5f, 0}, {0, 85}, {680, 96}}, colour::kWell,
      [rate] { rate->NotSetRate(); }, "later", colour::kTextMuted);
  rate->panelRateUs = parts.root;
  rewardui::PutBelow(parts.root->transform, "noInternet_window");
}

// A counter rides on its gun's card where the progress bar shows once the gun is open.
bool BuildGadgets(MainScreen& s, std::string* error) {
  const auto gadgets = rewards::LoadGadgets();
  // `error` is written only on this path and must not be null; the caller's prompts and toast are
  // already built by then.
  if (!gadgets) {
    *error = gadgets.error();
    return false;
  }
  engine::Engine& engine = s.canvas->gameObject->GetEngine();
  for (const rewards::GadgetContent& g : *gadgets) {
    // The name is the lookup key and must match the card's exactly, spelling included: gun 3 is
    // "ChoiseGunBT_3".
    engine::GameObject* card = engine.Find("ChoiseGunBT_" + std::to_string(g.gunId));
    if (!card) continue;  // a catalogue shorter than the counters' list
    ui::Image* pill = look::Panel("AdsGadgetItem", card->transform, {{0.5f, 0}, {0, 48}, {246, 48}},
                                  colour::kVideo, "pill");
    pill->raycastTarget = false;
    // Built asleep, so the counter wakes knowing its label and its number of videos.
    pill->gameObject->SetActive(false);
    // Shifted right to clear the icon: in the 246-wide pill the label spans 55 to 235 from the
    // left, and the icon 14 to 54.
    rewardui::Label("count", pill->transform, {{0.5f, 0.5f}, {22, 0}, {180, 44}}, type::kTiny,
                    colour::kText, "", ui::FontStyle::Bold);
    rewardui::Icon("ico_video", pill->transform, {{0, 0.5f}, {34, 0}, {40, 40}}, "ico_video");
    // The number has to be set before the pill is switched on below.
    pill->gameObject->AddComponent<rewards::AdsGadgetItem>()->_needWatches = g.videos;
    pill->gameObject->SetActive(true);
  }
  return true;
}

}  // namespace

// Returns false, with `error` set, only when the counters' list fails to load.
bool BuildPrompts(MainScreen& s, std::string* error) {
  engine::GameObject* holder = look::Box("prompts", s.canvas, {});
  // Read at each build, so the scene always follows the content it is built from.
  const std::string storePage = rewards::LoadStorePage();
  BuildShare(s, holder, storePage);
  BuildRate(s, holder, storePage);
  BuildToast(s, holder);
  return BuildGadgets(s, error);
}

}  // namespace vk::scenes
