/*
 * Builds the privacy consent interface as trees of UI objects and stores the pieces in the fields
 * of one GDPR component, whose methods the window's buttons call. BuildConsent first wakes the
 * web, country and A/B services, then adds the opener button, the window and the banner. The
 * window lives on a canvas of its own, while the button and banner stay on the game's. Rows are
 * placed by their distance from the top of the panel, so changing one height means checking the
 * rows below it. Window, tabs, banner and button start inactive, and nothing here shows them.
 */
#include "scenes/ConsentWindow.h"

#include <string>

#include "look/Decorate.h"
#include "look/Look.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/web/WebHost.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"
#include "services/ABTest.h"
#include "services/GDPR.h"
#include "services/GEO.h"
#include "services/ServiceSettings.h"

namespace vk::scenes {
namespace {

using services::GDPR;
namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

constexpr engine::Vector2 kPanel{960, 1360};
// Above every other canvas, the loading screen (which waits for the SDKs, hence for this
// window) included.
constexpr int kConsentSortingOrder = 1000;
constexpr float kInner = kPanel.x - 2 * space::kL;

// Anchor and pivot are both the top centre, so top is the distance from the parent's upper edge to
// the text's upper edge, and top + height is where the next row may begin. The other row helpers
// count the same way.
ui::Text* Paragraph(const std::string& name, engine::Transform* parent, float top, float height,
                    const std::string& key, float size = type::kSmall) {
  ui::Text* text = Label(name, parent, {{0.5f, 1}, {0, -top}, {kInner, height}, {0.5f, 1}}, key,
                         size, colour::kText, key);
  text->alignment = ui::TextAlignment::UpperLeft;
  return text;
}

ui::Button* Action(const std::string& name, engine::Transform* parent, float top,
                   engine::Color color, const std::string& key, std::function<void()> click,
                   float width = kInner) {
  // Buttons are 110 high, so the pair at 1050 and 1180 leaves a gap of 20 (1050 + 110 = 1160) and
  // ends at 1290, inside the panel's 1360.
  ui::Button* button = MakeButton(name, parent, {{0.5f, 1}, {0, -top}, {width, 110}, {0.5f, 1}},
                                  color, std::move(click), key, "panel");
  // Neither this cast nor the lookup below is checked: they rely on MakeButton using an Image as
  // the target graphic and naming its caption child "text".
  static_cast<ui::Image*>(button->targetGraphic)->type = ui::Image::Type::Sliced;
  auto* caption = button->transform->Find("text")->gameObject->GetComponent<ui::Text>();
  caption->fontSize = type::kBody;
  look::Bold(caption);
  return button;
}

// A switch row: its name on the left, a pill on the right whose knob sits right while it is on.
ui::Toggle* Switch(const std::string& name, engine::Transform* parent, float top,
                   const std::string& key) {
  ui::Image* row = Panel(name, parent, {{0.5f, 1}, {0, -top}, {kInner, 120}, {0.5f, 1}},
                         colour::kCardRaised, "panel");
  row->type = ui::Image::Type::Sliced;
  ui::Text* caption =
      Label("caption", row->transform, {{0, 0.5f}, {space::kL, 0}, {kInner - 260, 100}, {0, 0.5f}},
            key, type::kBody, colour::kText, key);
  caption->alignment = ui::TextAlignment::MiddleLeft;
  auto* toggle = row->gameObject->AddComponent<ui::Toggle>();
  toggle->targetGraphic = row;
  const Place pill{{1, 0.5f}, {-space::kL, 0}, {170, 80}, {1, 0.5f}};
  Panel("off", row->transform, pill, colour::kDisabled, "pill");
  ui::Image* on = Panel("on", row->transform, pill, colour::kIncome, "pill");
  Panel("knob", on->transform, {{1, 0.5f}, {-8, 0}, {64, 64}, {1, 0.5f}}, colour::kText, "circle");
  // The off knob mirrors the one inside the on pill. Its right edge is 98 in from the pill's right
  // edge, so 98 + 64 = 162 of 170 is used up and 8 remains on the left, the same margin the other
  // knob has on the right.
  Panel("knob", row->transform, {{1, 0.5f}, {-space::kL - 98, 0}, {64, 64}, {1, 0.5f}},
        colour::kTextMuted, "circle");
  // The on pill has the same place as the off one, and the second knob was added after it. Moving
  // it to the end draws it over both; otherwise two knobs would be visible while the switch is on.
  on->transform->SetAsLastSibling();
  toggle->graphic = on->gameObject;
  return toggle;
}

// A height above 100 makes this a message box: text starts at the top and the limit is 500
// characters. At 100 or less it is a single row, centred vertically, with a limit of 80. The
// message field passes 290; the others keep the default.
ui::InputField* Field(const std::string& name, engine::Transform* parent, float top,
                      const std::string& placeholderKey, bool readOnly = false,
                      float height = 100) {
  ui::Image* box = Panel(name, parent, {{0.5f, 1}, {0, -top}, {kInner, height}, {0.5f, 1}},
                         colour::kWell, "panel");
  box->type = ui::Image::Type::Sliced;
  auto* field = box->gameObject->AddComponent<ui::InputField>();
  field->targetGraphic = box;
  const Place inside{{0.5f, 0.5f}, {0, 0}, {kInner - 2 * space::kM, height - space::kS}};
  ui::Text* typed = Label("text", box->transform, inside, "", type::kSmall, colour::kText);
  typed->alignment = height > 100 ? ui::TextAlignment::UpperLeft : ui::TextAlignment::MiddleLeft;
  // Markup typed by the player is shown as plain characters instead of being applied.
  typed->richText = false;
  ui::Text* hint = Label("placeholder", box->transform, inside, placeholderKey, type::kSmall,
                         colour::kTextMuted, placeholderKey);
  hint->alignment = typed->alignment;
  field->textComponent = typed;
  field->placeholder = hint;
  field->characterLimit = height > 100 ? 500 : 80;
  field->interactable = !readOnly;
  return field;
}

// Where a form says what became of its request; empty and hidden until it is sent.
ui::Text* SendStatus(engine::Transform* tab, float top, float height) {
  ui::Text* status = Label("sendStatus", tab, {{0.5f, 1}, {0, -top}, {kInner, height}, {0.5f, 1}},
                           "", type::kSmall, colour::kAlert);
  look::Bold(status);
  status->gameObject->SetActive(false);
  return status;
}

// The foot of a form tab: its own action, and the way back to the switches.
void Foot(GDPR* gdpr, engine::GameObject* tab, const std::string& name, engine::Color color,
          const std::string& key, std::function<void()> click) {
  Action(name, tab->transform, 1050, color, key, std::move(click));
  Action("back_bt", tab->transform, 1180, colour::kCardRaised, "gdpr_back",
         [gdpr] { gdpr->BackToSettings(); });
}

// Each tab fills the whole panel, so the tabs lie on top of one another and only one should be
// active at a time. Their texts begin at 300 to clear the icon and title, which belong to the
// panel and stay visible on every tab.
engine::GameObject* Tab(const std::string& name, engine::Transform* panel) {
  engine::GameObject* tab = Box(name, panel, {});
  tab->Rect()->StretchToParent();
  tab->SetActive(false);
  return tab;
}

void BuildWindow(GDPR* gdpr, engine::Transform* root) {
  ui::Image* backdrop = Panel("GDPRWindow", root, {}, colour::kBackdrop);
  backdrop->gameObject->Rect()->StretchToParent();
  gdpr->window = backdrop->gameObject;

  ui::Image* panel = Panel("GDPRPanel", backdrop->transform, {{0.5f, 0.5f}, {0, 0}, kPanel},
                           colour::kCard, "panel");
  panel->type = ui::Image::Type::Sliced;
  gdpr->windowPanel = panel->transform;
  engine::Transform* p = panel->transform;

  look::Decoration(
      Panel("icon", p, {{0.5f, 1}, {0, -110}, {130, 130}}, colour::kText, "ico_privacy"));
  look::Bold(Label("title", p, {{0.5f, 1}, {0, -230}, {kInner, 90}}, "gdpr_title", type::kTitle,
                   colour::kText, "gdpr_title"));

  // Settings: the two switches and the way to the forms.
  engine::GameObject* settings = Tab("SettingsTab", p);
  gdpr->SettingsTab = settings;
  Paragraph("text", settings->transform, 300, 260, "gdpr_settings_text");
  gdpr->AdsToggle = Switch("AdsToggle", settings->transform, 500, "gdpr_ads");
  gdpr->AnalyticsToggle = Switch("AnalyticsToggle", settings->transform, 640, "gdpr_analytics");
  // Accept and the confirmation tab's button both call SaveChoices; the flag tells them apart,
  // false from here and true once the player has confirmed.
  Action("accept_bt", settings->transform, 820, colour::kIncome, "gdpr_accept",
         [gdpr] { gdpr->SaveChoices(false); });
  Action("delete_bt", settings->transform, 1050, colour::kCardRaised, "gdpr_delete_data",
         [gdpr] { gdpr->ShowDeleteWindow(); });
  Action("modify_bt", settings->transform, 1180, colour::kCardRaised, "gdpr_access_data",
         [gdpr] { gdpr->ShowModifyWindow(); });

  // Deletion form.
  engine::GameObject* del = Tab("DeleteDataTab", p);
  gdpr->DeleteDataTab = del;
  Paragraph("text", del->transform, 300, 140, "gdpr_delete_text");
  ui::Text* help =
      Label("DeleteResetLink", del->transform, {{0.5f, 1}, {0, -450}, {kInner, 60}, {0.5f, 1}}, "",
            type::kSmall, colour::kAction);
  help->alignment = ui::TextAlignment::MiddleLeft;
  auto* helpLink = help->gameObject->AddComponent<services::OpenHyperlinks>();
  helpLink->myLabel = help;
  gdpr->DeleteResetLink = help;
  // The rows are 100 high with gaps of 20: they start at 540, 660 and 780 and end at 880. The
  // status takes 900 to 1030, just above the foot at 1050.
  gdpr->DeleteIDFAInput = Field("DeleteIDFAInput", del->transform, 540, "gdpr_idfa", true);
  gdpr->DeleteNameInput = Field("DeleteNameInput", del->transform, 660, "gdpr_name");
  gdpr->DeleteEmailInput = Field("DeleteEmailInput", del->transform, 780, "gdpr_email");
  gdpr->DeleteEmailInput->contentType = ui::InputField::ContentType::EmailAddress;
  gdpr->DeleteSendStatus = SendStatus(del->transform, 900, 130);
  Foot(gdpr, del, "send_bt", colour::kAlert, "gdpr_send", [gdpr] { gdpr->SendDeleteRequest(); });

  // Access or modify form.
  engine::GameObject* modify = Tab("AccessModifyTab", p);
  gdpr->AccessModifyTab = modify;
  Paragraph("text", modify->transform, 300, 100, "gdpr_access_text");
  gdpr->ModifyIDFAInput = Field("ModifyIDFAInput", modify->transform, 420, "gdpr_idfa", true);
  gdpr->ModifyNameInput = Field("ModifyNameInput", modify->transform, 540, "gdpr_name");
  // The tall field runs from 660 to 950, so the status has to be shorter here than in the deletion
  // form: 960 to 1040, above the foot at 1050.
  gdpr->ModifyMessageInput =
      Field("ModifyMessageInput", modify->transform, 660, "gdpr_message", false, 290);
  gdpr->ModifySendStatus = SendStatus(modify->transform, 960, 80);
  Foot(gdpr, modify, "send_bt", colour::kAction, "gdpr_send",
       [gdpr] { gdpr->SendModifyRequest(); });

  // Confirmation that both are to be off.
  engine::GameObject* sure = Tab("DeleteDataSureTab", p);
  gdpr->DeleteDataSureTab = sure;
  Paragraph("text", sure->transform, 300, 300, "gdpr_sure_text", type::kBody);
  Foot(gdpr, sure, "confirm_bt", colour::kAlert, "gdpr_sure_confirm",
       [gdpr] { gdpr->SaveChoices(true); });

  // The panel hangs from the backdrop, so this one call hides the whole window, whichever tab is
  // active.
  backdrop->gameObject->SetActive(false);
}

void BuildBanner(GDPR* gdpr, engine::Transform* root) {
  // At the foot of the screen; it tells, and takes no taps from the list below it.
  ui::Image* banner = Panel("GDPRBanner", root, {{0.5f, 0}, {0, space::kL}, {1000, 80}, {0.5f, 0}},
                            look::Rgb(0x05090E, 0.85f), "pill");
  banner->raycastTarget = false;
  ui::Text* text = Label("text", banner->transform, {{0.5f, 0.5f}, {}, {960, 70}}, "gdpr_banner",
                         type::kSmall, colour::kTextMuted, "gdpr_banner");
  text->raycastTarget = false;
  gdpr->BannerObject = banner->gameObject;
  banner->gameObject->SetActive(false);
}

void BuildButton(MainScreen& s) {
  // At the end of the top row of openers in the gun view (full view, calendar, this); hidden
  // unless the country needs it.
  engine::Transform* parent = s.gunView ? s.gunView : s.canvas;
  const float top = s.gunView ? 100 : 485;
  // In the row the button stands 135 to the right of the calendar's opener at 235; both are 104
  // wide, which leaves 31 between them.
  const float left = s.gunView ? 370 : 100;
  ui::Button* button = MakeButton(
      "gdpr_bt", parent, {{0, 1}, {left, -top}, {104, 104}}, colour::kCardRaised,
      [] {
        // The instance is looked up at the tap, so the handler holds no pointer that could go
        // stale, and a tap with no instance does nothing.
        if (services::GDPRButton::Instance()) services::GDPRButton::Instance()->OpenWindow();
      },
      "", "panel");
  static_cast<ui::Image*>(button->targetGraphic)->type = ui::Image::Type::Sliced;
  look::Decoration(
      Panel("icon", button->transform, {{0.5f, 0.5f}, {}, {76, 76}}, colour::kText, "ico_privacy"));
  // The component gets an active object of its own because the button it controls starts hidden,
  // and a component on an inactive object would not wake.
  engine::GameObject* holder = engine::GameObject::Create("GDPRButton", s.canvas);
  auto* gdprButton = holder->AddComponent<services::GDPRButton>();
  gdprButton->ButtonObject = button->gameObject;
  button->gameObject->SetActive(false);
}

}  // namespace

void BuildConsent(MainScreen& s) {
  // Built asleep so the web client wakes with the build's timeouts.
  engine::GameObject* services = engine::GameObject::Create("Services");
  services->SetActive(false);
  services->AddComponent<web::WebHost>()->settings = services::LoadWebSettings();
  services->AddComponent<services::GEO>();
  services->AddComponent<services::ABTest>();
  // Wakes the three components together, after the settings are in; activating earlier would let
  // the web client start without them.
  services->SetActive(true);

  // The button first: the window opens over it.
  BuildButton(s);
  // The window has a canvas of its own above every other, so nothing the game puts up at start
  // (a loading screen waiting for the SDKs, which wait for this window) can cover it.
  engine::GameObject* canvas = ui::CreateCanvas(s.canvas->gameObject->GetEngine(), "GDPRCanvas");
  canvas->GetComponent<ui::Canvas>()->sortingOrder = kConsentSortingOrder;
  // The root stays active while only the backdrop inside it is hidden, so the GDPR component keeps
  // running when the window is closed.
  engine::GameObject* root = Box("GDPR", canvas->transform, {});
  root->Rect()->StretchToParent();
  auto* gdpr = root->AddComponent<GDPR>();
  BuildWindow(gdpr, root->transform);
  // The banner stays with the game's screen: an ad shown later covers it like the rest.
  engine::GameObject* bannerLayer = Box("GDPRBannerLayer", s.canvas, {});
  bannerLayer->Rect()->StretchToParent();
  BuildBanner(gdpr, bannerLayer->transform);
}

}  // namespace vk::scenes
