#include "guns/RowTemplate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "guns/UiPartyContainer.h"
#include "look/Look.h"
#include "platform/anim/Animator.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/Text.h"

namespace vk::guns {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace colour = look::colour;
// Opaque over the card: the requirement text must read on it, not on what lies beneath.
constexpr Color kCover = look::Rgb(0x1A2A3C);
// The progress fill under white text: deep enough for the text to read on it.
constexpr Color kProgressFill = colour::kIncomeDeep;

// Pinned to the top-left corner of the parent: `x`, `y` are the offsets of the box's own
// top-left corner (y grows downward), so a row that shrinks keeps its top intact.
GameObject* TopLeftBox(const std::string& name, Transform* parent, float x, float y, float w,
                       float h) {
  GameObject* obj = GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  r->anchorMin = r->anchorMax = {0, 1};
  r->pivot = {0, 1};
  r->sizeDelta = {w, h};
  r->anchoredPosition = {x, -y};
  return obj;
}

GameObject* StretchBox(const std::string& name, Transform* parent, float inset = 0) {
  GameObject* obj = GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  r->StretchToParent();
  r->sizeDelta = {-2 * inset, -2 * inset};
  return obj;
}

ui::Image* AddImage(GameObject* obj, Color color, bool raycast = false) {
  auto* image = obj->AddComponent<ui::Image>();
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

ui::Text* AddText(GameObject* obj, const std::string& text, float size, Color color,
                  ui::TextAlignment alignment) {
  auto* label = obj->AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

// Where a piece of the row sits: its top-left offset and size inside the card.
struct Slot {
  engine::RectTransform* rect = nullptr;
  Vector2 full;
  Vector2 fullSize;
  Vector2 compact;
  Vector2 compactSize;
};

// Turns the animator's state into the row's height: full while "Normal", shrinking over
// "Collapse", short once "Collapsed". The layout that stacks the rows reads the layout element.
// A completed row is a compact row, not a cut-off one: its icon, bar and MAX button move into
// the short height whole, and its step text (a second MAX) steps aside.
class RowCollapse : public engine::Component {
 public:
  anim::Animator* animator = nullptr;
  ui::LayoutElement* element = nullptr;
  std::vector<Slot> slots;
  GameObject* stepText = nullptr;

  float TargetHeight() const {
    if (!animator) return kRowHeight;
    if (animator->IsInState("Collapsed")) return kRowCollapsedHeight;
    if (!animator->IsInState("Collapse")) return kRowHeight;
    const float t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
    return kRowHeight + (kRowCollapsedHeight - kRowHeight) * t;
  }

  void AfterTick() override {
    const float height = TargetHeight();
    const bool compact = height < (kRowHeight + kRowCollapsedHeight) / 2;
    if (compact != compact_) {
      compact_ = compact;
      for (const Slot& slot : slots) {
        slot.rect->anchoredPosition =
            compact ? Vector2{slot.compact.x, -slot.compact.y} : Vector2{slot.full.x, -slot.full.y};
        slot.rect->sizeDelta = compact ? slot.compactSize : slot.fullSize;
      }
      if (stepText) stepText->SetActive(!compact);
    }
    if (!element || element->preferredHeight == height) return;
    element->preferredHeight = height;
    element->minHeight = height;
    engine::RectTransform* rect = gameObject->Rect();
    rect->sizeDelta = {rect->sizeDelta.x, height};
    ui::LayoutRebuildQueue::Queue(rect);
  }

 private:
  bool compact_ = false;
};

void BuildRow(GameObject& root) {
  Transform* rootT = root.transform;
  engine::RectTransform* rootRect = root.Rect();
  rootRect->sizeDelta = {kRowWidth, kRowHeight};
  root.AddComponent<ui::ClipMask>();
  auto* element = root.AddComponent<ui::LayoutElement>();
  element->preferredWidth = kRowWidth;
  element->preferredHeight = kRowHeight;
  element->minHeight = kRowHeight;

  auto* animator = root.AddComponent<anim::Animator>();
  animator->AddState("Normal", 1.0f, true);
  animator->AddState("Collapse", kRowCollapseSeconds);
  animator->AddState("Collapsed", 1.0f, true);
  animator->AddTransition("Collapse", "Collapsed", anim::Condition::OnExit());
  animator->defaultState = "Normal";

  // The highlight frame sits behind the card and shows around its edge.
  ui::Image* border = AddImage(StretchBox("border", rootT), Color::Clear());
  border->gameObject->SetActive(false);
  ui::Image* card = AddImage(StretchBox("card", rootT, 6), colour::kCard, true);
  card->sprite = "panel";
  Transform* cardT = card->transform;

  GameObject* icoBack = TopLeftBox("ico_back", cardT, 16, 14, 150, 150);
  AddImage(icoBack, colour::kWell)->sprite = "panel";
  ui::Image* ico = AddImage(StretchBox("ico", icoBack->transform, 8), Color::White());
  ico->preserveAspect = true;

  ui::Text* name = AddText(TopLeftBox("name_label", cardT, 186, 14, 410, 56), "", look::type::kBody,
                           colour::kText, ui::TextAlignment::MiddleLeft);
  name->fontStyle = ui::FontStyle::Bold;

  GameObject* progressBg = TopLeftBox("progress_bg", cardT, 186, 80, 400, 44);
  AddImage(progressBg, colour::kWell)->sprite = "pill";
  ui::Image* fill = AddImage(StretchBox("fillProgrres", progressBg->transform), kProgressFill);
  fill->sprite = "pill";
  fill->type = ui::Image::Type::Filled;
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  fill->fillOrigin = ui::Image::Left;
  fill->SetFillAmount(0);
  ui::Text* progress = AddText(StretchBox("progress_label", progressBg->transform), "0/0",
                               look::type::kTiny, colour::kText, ui::TextAlignment::MiddleCenter);

  ui::Text* cost = AddText(TopLeftBox("cost_label", cardT, 186, 132, 410, 40), "0 / sec",
                           look::type::kSmall, colour::kIncome, ui::TextAlignment::MiddleLeft);

  GameObject* btObj = TopLeftBox("upgrade_bt", cardT, 668, 14, 300, 150);
  ui::Image* face = AddImage(btObj, colour::kMoney, true);
  face->sprite = "panel";
  auto* button = btObj->AddComponent<ui::Button>();
  button->targetGraphic = face;
  ui::Text* price = AddText(TopLeftBox("price_label", btObj->transform, 0, 14, 300, 70), "0", 48,
                            colour::kTextOnLight, ui::TextAlignment::MiddleCenter);
  price->fontStyle = ui::FontStyle::Bold;
  ui::Text* step =
      AddText(TopLeftBox("seconds_label", btObj->transform, 0, 86, 300, 50), "+1",
              look::type::kSmall, colour::kTextOnLight, ui::TextAlignment::MiddleCenter);
  GameObject* pivot = TopLeftBox("pivotForParticle", btObj->transform, 150, 75, 0, 0);

  GameObject* diamond = TopLeftBox("diamondIco", cardT, 604, 20, 56, 56);
  AddImage(diamond, Color::White())->sprite = "ico_diamond";
  GameObject* diamondLabel = TopLeftBox("diamondLabel", diamond->transform, -4, 54, 64, 34);
  AddText(diamondLabel, "+1", look::type::kTiny, colour::kGem, ui::TextAlignment::MiddleCenter);

  // A locked row is dimmed whole, the button included, with a lock and what opens it.
  GameObject* cover = StretchBox("blockPanel", cardT);
  AddImage(cover, kCover, true)->sprite = "panel";
  AddImage(TopLeftBox("ico_lock", cover->transform, 51, 49, 80, 80), colour::kTextMuted)->sprite =
      "ico_lock";
  ui::Text* need = AddText(TopLeftBox("textForNeedOpen", cover->transform, 170, 16, 800, 146), "",
                           look::type::kSmall, colour::kText, ui::TextAlignment::MiddleLeft);
  need->richText = true;
  cover->SetActive(false);

  auto* row = root.AddComponent<UiPartyContainer>();
  row->ico = ico;
  row->name_label = name;
  row->progress_bg = progressBg;
  row->fillProgress = fill;
  row->progress_label = progress;
  row->cost_label = cost;
  row->price_label = price;
  row->seconds_label = step;
  row->_priceNormalColor = colour::kTextOnLight;
  row->_priceMaxColor = look::Rgb(0x8A2C0D);
  row->_priceDisabledColor = colour::kText;
  row->upgrade_bt = button;
  row->pivotForParticle = pivot->transform;
  row->blockPanel = cover;
  row->textForNeedOpen = need;
  row->diamondIco = diamond;
  row->diamondLabel = diamondLabel;
  row->border = border;
  row->animator = animator;
  // Buying happens on the first frame of the press and repeats while held; a click adds nothing.
  button->onDown.Add([row] { row->SetStateHold(true); });
  button->onUp.Add([row] { row->SetStateHold(false); });

  auto* collapse = root.AddComponent<RowCollapse>();
  collapse->animator = animator;
  collapse->element = element;
  collapse->stepText = step->gameObject;
  // Full places as built above; compact ones fit a card of kRowCollapsedHeight - 12.
  const auto place = [](GameObject* obj, Vector2 compact, Vector2 compactSize) {
    engine::RectTransform* r = obj->Rect();
    return Slot{
        r, {r->anchoredPosition.x, -r->anchoredPosition.y}, r->sizeDelta, compact, compactSize};
  };
  collapse->slots = {
      place(icoBack, {16, 10}, {88, 88}),           place(name->gameObject, {124, 4}, {330, 52}),
      place(cost->gameObject, {470, 4}, {190, 52}), place(progressBg, {124, 60}, {530, 36}),
      place(btObj, {684, 10}, {284, 88}),           place(price->gameObject, {0, 9}, {284, 70}),
  };
}

}  // namespace

void RegisterRowTemplate(engine::Engine& engine) {
  engine::Template t;
  t.kind = engine::TransformKind::Rect;
  t.build = [](GameObject& root) { BuildRow(root); };
  engine.RegisterTemplate(kRowTemplateName, std::move(t));
}

}  // namespace vk::guns
