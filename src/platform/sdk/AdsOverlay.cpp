/*
 * Builds two full-screen overlays from plain UI objects: a simulated ad with a countdown, and a
 * text window for the mediation debugger. Both builders stretch an opaque panel over the parent,
 * put decoration, labels and a close button under it, and return the root together with one text
 * that starts empty. No time is counted here and no overlay is removed: the caller fills the text,
 * with CountdownText for the ad, and learns of a tap on the close button through onClose.
 */
#include "platform/sdk/AdsOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/EngineCore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vk::sdk {
namespace {

// The simulator sits below the game's look, so it keeps its own copy of the few colours it needs.
constexpr engine::Color Rgb(unsigned rgb, float alpha = 1.0f) {
  // Takes 0xRRGGBB and scales each byte to 0..1: 0xA66CFF gives 166/255 (about 0.65) red, 108/255
  // (about 0.42) green and 1.0 blue.
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
          float(rgb & 0xFF) / 255.0f, alpha};
}
constexpr engine::Color kBackdrop = Rgb(0x070B12);
constexpr engine::Color kScreen = Rgb(0x172536);
constexpr engine::Color kVideo = Rgb(0xA66CFF);
constexpr engine::Color kText = Rgb(0xF4F7FA);
constexpr engine::Color kTextMuted = Rgb(0x93A8BE);
constexpr engine::Color kCloseFace = Rgb(0xF4F7FA, 0.16f);

// Unlike Shape and Label, this leaves raycastTarget alone, because the backdrop has to stop
// touches from reaching the game.
engine::GameObject* Panel(engine::Engine& engine, std::string name, engine::Transform& parent,
                          engine::Color color) {
  engine::GameObject* obj =
      engine.CreateObject(std::move(name), &parent, engine::TransformKind::Rect);
  obj->Rect()->StretchToParent();
  auto* image = obj->AddComponent<ui::Image>();
  image->color = color;
  return obj;
}

// A shape that only decorates: it never takes a tap meant for the overlay's buttons.
ui::Image* Shape(engine::Engine& engine, std::string name, engine::Transform& parent,
                 engine::Color color, std::string sprite, engine::Vector2 position,
                 engine::Vector2 size) {
  engine::GameObject* obj =
      engine.CreateObject(std::move(name), &parent, engine::TransformKind::Rect);
  engine::RectTransform* rect = obj->Rect();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  auto* image = obj->AddComponent<ui::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  // Slicing keeps the corners of "panel" undistorted at sizes such as 960 by 600. A "dot" is
  // scaled whole, so it needs equal sides to stay round.
  if (image->sprite == "panel") image->type = ui::Image::Type::Sliced;
  image->raycastTarget = false;
  return image;
}

ui::Text* Label(engine::Engine& engine, std::string name, engine::Transform& parent,
                std::string text, float fontSize, engine::Vector2 position, engine::Vector2 size,
                engine::Color color = kText, ui::FontStyle style = ui::FontStyle::Normal) {
  engine::GameObject* obj =
      engine.CreateObject(std::move(name), &parent, engine::TransformKind::Rect);
  engine::RectTransform* rect = obj->Rect();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  auto* label = obj->AddComponent<ui::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->fontStyle = style;
  label->alignment = ui::TextAlignment::MiddleCenter;
  // A label can lie over a button, as the cross of CloseButton does, and must let the tap through
  // to it.
  label->raycastTarget = false;
  return label;
}

void CloseButton(engine::Engine& engine, std::string name, engine::Transform& parent,
                 std::function<void()> onClose) {
  engine::GameObject* obj =
      engine.CreateObject(std::move(name), &parent, engine::TransformKind::Rect);
  engine::RectTransform* rect = obj->Rect();
  // With anchors and pivot all at the top-right corner, the offset of -40 insets the button's own
  // corner. It covers the span from 40 to 160 units in from the top and right edges, whatever the
  // parent's size.
  rect->anchorMin = rect->anchorMax = {1, 1};
  rect->pivot = {1, 1};
  rect->anchoredPosition = {-40, -40};
  rect->sizeDelta = {120, 120};
  auto* image = obj->AddComponent<ui::Image>();
  image->color = kCloseFace;
  image->sprite = "dot";
  auto* button = obj->AddComponent<ui::Button>();
  button->targetGraphic = image;
  // The button keeps the handler, so whatever it captures must stay valid for as long as the
  // button can be tapped.
  button->onClick.Add(std::move(onClose));
  Label(engine, "Text", *obj->transform, "\u00D7", 72, {0, 0}, {120, 120}, kText,
        ui::FontStyle::Bold);
}

}  // namespace

std::string CountdownText(double secondsLeft) {
  // The negated test also catches NaN, which fails every comparison and must not reach the integer
  // cast below.
  if (!(secondsLeft > 0)) return "0";
  // The small subtraction absorbs rounding noise from summed frame times: 3.0000000001 shows "3"
  // rather than "4", while 2.1 still shows "3".
  return fmt::format("{}", static_cast<long long>(std::ceil(secondsLeft - 1e-9)));
}

namespace {
// The hook is asked while the overlay is being built, so an overlay that is already open keeps its
// texts when the language changes.
std::string Say(std::string_view key, std::string_view english) {
  return OverlayText ? OverlayText(key, english) : std::string(english);
}
}  // namespace

AdOverlayWidgets BuildAdOverlay(engine::Engine& engine, engine::Transform& parent, bool rewarded,
                                std::function<void()> onClose) {
  AdOverlayWidgets w;
  w.root = Panel(engine, "ad_overlay", parent, kBackdrop);
  engine::Transform& root = *w.root->transform;
  Label(engine, "ad_title", root,
        rewarded ? Say("ad_title_rewarded", "Rewarded video") : Say("ad_title", "Ad"), 64, {0, 560},
        {1000, 120}, kText, ui::FontStyle::Bold);
  // The "video": a dark screen with the seconds left in a ring.
  Shape(engine, "ad_screen", root, kScreen, "panel", {0, 120}, {960, 600});
  // The ring is two discs: the hole has the screen's colour and leaves a band of (340 - 296) / 2 =
  // 22 units. Screen, ring, hole and countdown must be created in this order, since each covers
  // the one before.
  Shape(engine, "ad_ring", root, kVideo, "dot", {0, 120}, {340, 340});
  Shape(engine, "ad_ring_hole", root, kScreen, "dot", {0, 120}, {296, 296});
  w.countdown = Label(engine, "ad_countdown", root, "", 150, {0, 120}, {300, 260}, kText,
                      ui::FontStyle::Bold);
  // Both kinds of ad name their main hint "ad_hint", so a lookup by name works for either.
  if (rewarded) {
    Label(engine, "ad_hint", root, Say("ad_hint_watch", "Watch to the end to get your reward"), 44,
          {0, -290}, {1000, 70}, kVideo, ui::FontStyle::Bold);
    Label(engine, "ad_hint_close", root, Say("ad_hint_early", "Closing early earns nothing"), 34,
          {0, -360}, {1000, 60}, kTextMuted);
  } else {
    Label(engine, "ad_hint", root, Say("ad_hint_close", "Close the ad to go back to the game"), 36,
          {0, -290}, {1000, 60}, kTextMuted);
  }
  // Both kinds share one handler, and it isn't told which kind was closed: whether the reward is
  // lost is the caller's decision.
  CloseButton(engine, "ad_close_bt", root, std::move(onClose));
  return w;
}

DebuggerWidgets BuildDebugger(engine::Engine& engine, engine::Transform& parent,
                              std::function<void()> onClose) {
  DebuggerWidgets w;
  w.root = Panel(engine, "ads_debugger", parent, kBackdrop);
  engine::Transform& root = *w.root->transform;
  // This title does not go through Say, so it stays English under any translation.
  Label(engine, "ads_debugger_title", root, "Mediation debugger", 64, {0, 800}, {1000, 120}, kText,
        ui::FontStyle::Bold);
  Shape(engine, "ads_debugger_sheet", root, kScreen, "panel", {0, 0}, {1000, 1400});
  // The text box is 80 units smaller than the sheet both ways, which leaves a margin of 40 on each
  // side.
  w.body = Label(engine, "ads_debugger_text", root, "", 40, {0, 0}, {920, 1320});
  // Replaces the centring set by Label, so that a report of several lines starts at the top left.
  w.body->alignment = ui::TextAlignment::UpperLeft;
  CloseButton(engine, "ads_debugger_close_bt", root, std::move(onClose));
  return w;
}

}  // namespace vk::sdk
