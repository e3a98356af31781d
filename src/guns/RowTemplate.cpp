#include "guns/RowTemplate.h"

#include <algorithm>
#include <string>

#include "guns/UiPartyContainer.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"

namespace vk::guns {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

constexpr Color kCard{0.957f, 0.969f, 0.980f, 1};       // #F4F7FA
constexpr Color kInk{0.094f, 0.184f, 0.239f, 1};        // #182F3D
constexpr Color kTrack{0.788f, 0.839f, 0.890f, 1};      // #C9D6E3
constexpr Color kFill{0.180f, 0.678f, 0.357f, 1};       // #2EAD5B
constexpr Color kIncome{0.180f, 0.490f, 0.196f, 1};     // #2E7D32
constexpr Color kButton{0.961f, 0.651f, 0.137f, 1};     // #F5A623
constexpr Color kButtonInk{0.361f, 0.204f, 0.0f, 1};    // #5C3400
constexpr Color kCover{0.055f, 0.102f, 0.149f, 0.88f};  // #0E1A26 over the card
constexpr Color kGem{0.310f, 0.765f, 0.969f, 1};        // #4FC3F7
constexpr Color kIconBack{0.886f, 0.910f, 0.941f, 1};   // #E2E8F0
constexpr Color kMaxInk{0.851f, 0.549f, 0.051f, 1};     // #D98C0D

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
                  ui::TextAnchor alignment) {
  auto* label = obj->AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

// Turns the animator's state into the row's height: full while "Normal", shrinking over
// "Collapse", short once "Collapsed". The layout that stacks the rows reads the layout element.
class RowCollapse : public engine::Component {
 public:
  anim::Animator* animator = nullptr;
  ui::LayoutElement* element = nullptr;

  float TargetHeight() const {
    if (!animator) return kRowHeight;
    if (animator->IsInState("Collapsed")) return kRowCollapsedHeight;
    if (!animator->IsInState("Collapse")) return kRowHeight;
    const float t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
    return kRowHeight + (kRowCollapsedHeight - kRowHeight) * t;
  }

  void LateUpdate() override {
    const float height = TargetHeight();
    if (!element || element->preferredHeight == height) return;
    element->preferredHeight = height;
    element->minHeight = height;
    engine::RectTransform* rect = gameObject->Rect();
    rect->sizeDelta = {rect->sizeDelta.x, height};
    ui::LayoutRebuilder::MarkLayoutForRebuild(rect);
  }
};

void BuildRow(GameObject& root) {
  Transform* rootT = root.transform;
  engine::RectTransform* rootRect = root.Rect();
  rootRect->sizeDelta = {kRowWidth, kRowHeight};
  root.AddComponent<ui::RectMask2D>();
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
  ui::Image* card = AddImage(StretchBox("card", rootT, 6), kCard, true);
  Transform* cardT = card->transform;

  GameObject* icoBack = TopLeftBox("ico_back", cardT, 16, 14, 150, 150);
  AddImage(icoBack, kIconBack);
  ui::Image* ico = AddImage(StretchBox("ico", icoBack->transform, 8), Color::White());
  ico->preserveAspect = true;

  ui::Text* name = AddText(TopLeftBox("name_label", cardT, 186, 14, 440, 56), "", 40, kInk,
                           ui::TextAnchor::MiddleLeft);
  name->fontStyle = ui::FontStyle::Bold;

  GameObject* progressBg = TopLeftBox("progress_bg", cardT, 186, 80, 440, 44);
  AddImage(progressBg, kTrack);
  ui::Image* fill = AddImage(StretchBox("fillProgrres", progressBg->transform), kFill);
  fill->type = ui::Image::Type::Filled;
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  fill->fillOrigin = ui::Image::Left;
  fill->SetFillAmount(0);
  ui::Text* progress = AddText(StretchBox("progress_label", progressBg->transform), "0/0", 30, kInk,
                               ui::TextAnchor::MiddleCenter);

  ui::Text* cost = AddText(TopLeftBox("cost_label", cardT, 186, 132, 440, 40), "0 / sec", 32,
                           kIncome, ui::TextAnchor::MiddleLeft);

  GameObject* btObj = TopLeftBox("upgrade_bt", cardT, 668, 14, 300, 150);
  ui::Image* face = AddImage(btObj, kButton, true);
  auto* button = btObj->AddComponent<ui::Button>();
  button->targetGraphic = face;
  ui::Text* price = AddText(TopLeftBox("price_label", btObj->transform, 0, 14, 300, 70), "0", 48,
                            Color::White(), ui::TextAnchor::MiddleCenter);
  price->fontStyle = ui::FontStyle::Bold;
  ui::Text* step = AddText(TopLeftBox("seconds_label", btObj->transform, 0, 86, 300, 50), "+1", 34,
                           kButtonInk, ui::TextAnchor::MiddleCenter);
  GameObject* pivot = TopLeftBox("pivotForParticle", btObj->transform, 150, 75, 0, 0);

  GameObject* diamond = TopLeftBox("diamondIco", cardT, 632, 8, 52, 52);
  AddImage(diamond, kGem)->sprite = "ico_diamond";
  GameObject* diamondLabel = TopLeftBox("diamondLabel", diamond->transform, -4, 44, 60, 30);
  AddText(diamondLabel, "+1", 26, kInk, ui::TextAnchor::MiddleCenter);

  // Under the name, so a locked row still says which part it is.
  GameObject* cover = TopLeftBox("blockPanel", cardT, 176, 74, 812, 106);
  AddImage(cover, kCover, true);
  ui::Text* need = AddText(StretchBox("textForNeedOpen", cover->transform, 10), "", 28,
                           Color::White(), ui::TextAnchor::MiddleCenter);
  need->richText = true;
  cover->SetActive(false);

  auto* row = root.AddComponent<UiPartyContainer>();
  row->ico = ico;
  row->name_label = name;
  row->progress_bg = progressBg;
  row->fillProgrres = fill;
  row->progress_label = progress;
  row->cost_label = cost;
  row->price_label = price;
  row->seconds_label = step;
  row->_priceNormalColor = kButtonInk;
  row->_priceMaxColor = kMaxInk;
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
}

}  // namespace

void RegisterRowTemplate(engine::Engine& engine) {
  engine::Template t;
  t.kind = engine::TransformKind::Rect;
  t.build = [](GameObject& root) { BuildRow(root); };
  engine.RegisterTemplate(kRowTemplateName, std::move(t));
}

}  // namespace vk::guns
