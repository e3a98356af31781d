/*
 * Makes a label rise and fade whenever it is enabled, with two tweens that share the game object
 * as owner so one Kill stops both.
 */
#include "guns/UiLabel.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace vk::guns {

// Clears the pacing left by an earlier PlayInSteps, so a reused label runs unpaced again.
void UiLabel::OnEnable() {
  stepsPerSecond_ = 0;
  Play();
}

void UiLabel::OnFirstFrame() {
  Play();
}

void UiLabel::PlayInSteps(float perSecond) {
  stepsPerSecond_ = perSecond;
  Play();
}

void UiLabel::Play() {
  if (!_selfRT) _selfRT = transform;
  if (!_selfText) _selfText = GetComponent<ui::Text>();
  // A second start must not stack a second rise on top of the first.
  tween::Kill(gameObject);
  engine::Transform* rect = _selfRT;
  tween::Float(
      gameObject, [rect] { return rect->LocalPosition().y; },
      [rect](float y) {
        engine::Vector3 p = rect->LocalPosition();
        p.y = y;
        rect->SetLocalPosition(p);
      },
      kRiseTo, kSeconds)
      .SetSteps(stepsPerSecond_);
  // A label without a Text still rises; there is just nothing to fade.
  if (!_selfText) return;
  _selfText->color = engine::Color::White();
  ui::Text* text = _selfText;
  tween::Fade(
      gameObject, [text] { return text->color; }, [text](engine::Color c) { text->color = c; },
      0.0f, kSeconds)
      .SetSteps(stepsPerSecond_);
}

}  // namespace vk::guns
