/*
 * Keeps the player's consent choices in Prefs and runs the window that edits them, along with two
 * support forms and a banner. ShowWindow copies the stored flags into the toggles and SaveChoices
 * writes them back, so a tapped toggle counts for nothing until then. A form goes from SendForm
 * through SendMail to SendAnswered, which drops an answer whose number is no longer request_.
 * closing_ marks the shrink animation, during which the window is still active but counts as shut.
 */
#include "services/GDPR.h"

#include <array>
#include <utility>

#include "localization/LocalizationController.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Device.h"
#include "platform/tween/Tween.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/web/WebClient.h"
#include "services/AdsController.h"
#include "services/GEO.h"
#include "services/ServiceSettings.h"

namespace vk::services {
namespace {

using prefs::Prefs;

// Compared exactly, in upper case. The size has to match the list: a larger one would leave empty
// entries at the end, and an empty code would then match.
constexpr std::array<std::string_view, 27> kEuropeanCountries = {
    "AT", "BE", "BG", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
    "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};

// A key never stored reads as 1, so on a fresh store FirstLaunch and both consents are true. A
// stored value other than 1 reads as false.
bool GetFlag(const char* key) {
  return Prefs::GetInt(key, 1) == 1;
}

void SetFlag(const char* key, bool value) {
  Prefs::SetInt(key, value ? 1 : 0);
  Prefs::SaveOrRetryLater();
}

void Show(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// The host of an http(s) address, or empty when the address has a user part or no host.
std::string_view HostOf(std::string_view url) {
  const size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = url.substr(start + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // With a user part the real host stands behind the '@': in localhost:x@other the cut at ':'
  // below would give localhost while the request went to other.
  if (rest.find('@') != std::string_view::npos) return {};
  // A bracketed IPv6 host holds colons itself, so it is cut after ']' and keeps its brackets. With
  // no ']' the npos + 1 wraps to 0 and the host comes back empty.
  if (rest.starts_with("[")) return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find(':'));
}

}  // namespace

bool GDPR::AdsAllowed() {
  return GetFlag(kAdsAllowedKey);
}
void GDPR::SetAdsAllowed(bool allowed) {
  SetFlag(kAdsAllowedKey, allowed);
}
bool GDPR::AnalyticsAllowed() {
  return GetFlag(kAnalyticsAllowedKey);
}
void GDPR::SetAnalyticsAllowed(bool allowed) {
  SetFlag(kAnalyticsAllowedKey, allowed);
}
bool GDPR::FirstLaunch() {
  return GetFlag(kFirstLaunchKey);
}
void GDPR::SetFirstLaunch(bool first) {
  SetFlag(kFirstLaunchKey, first);
}

bool GDPR::IsEuropeanCountry(std::string_view code) {
  for (const std::string_view c : kEuropeanCountries)
    if (c == code) return true;
  return false;
}

void GDPR::OnCreate() {
  if (Instance() && Instance() != this) {
    engine::Destroy(gameObject);
    return;
  }
  Instance() = this;
  // The answer goes into State, not into this component. The forms copy it when their tab opens,
  // so a late identifier shows at the next ChangeTab.
  sdk::Device::RequestAdvertisingIdentifier([](const std::string& id) { State().IDFA = id; });
}

void GDPR::OnDestroy() {
  // A duplicate turned away by OnCreate must not clear the pointer to the one that stays.
  if (Instance() == this) Instance() = nullptr;
}

void GDPR::ShowWindow() {
  ShowWindow([] {
    if (AdsController::Instance()) AdsController::Instance()->UpdateGDPRSettings();
  });
  HideBanner();
}

void GDPR::ShowWindow(std::function<void()> closeCallback) {
  // The first launch counts as over once the window opens, even if the player never saves.
  SetFirstLaunch(false);
  State().OnWindowClosed = std::move(closeCallback);
  if (AdsToggle) AdsToggle->SetIsOn(AdsAllowed(), false);
  if (AnalyticsToggle) AnalyticsToggle->SetIsOn(AnalyticsAllowed(), false);
  // A request still out (its answer may never come if the scene under it went) no longer holds
  // the forms; its answer will not close the window opened now.
  sending_ = false;
  ++request_;
  SetStatus(TabType::DeleteData, nullptr);
  SetStatus(TabType::AccessModifyData, nullptr);
  ChangeTab(TabType::Settings);
  closing_ = false;
  Show(window, true);
  if (windowPanel) {
    // A closing tween still running would go on shrinking the panel, and its completion would hide
    // the window just opened.
    tween::Kill(windowPanel);
    windowPanel->SetLocalScale({0, 0, 1});
    tween::Scale(windowPanel, 1.0f, kWindowTweenSeconds).SetUpdate(tween::TimeMode::Unscaled);
  }
}

void GDPR::CloseAllTabs() {
  Show(SettingsTab, false);
  Show(DeleteDataTab, false);
  Show(AccessModifyTab, false);
  Show(DeleteDataSureTab, false);
}

void GDPR::ChangeTab(TabType type) {
  CloseAllTabs();
  tab_ = type;
  // A form opened anew starts clean, unless its request is still on its way.
  if (!sending_) SetStatus(type, nullptr);
  switch (type) {
    case TabType::Settings:
      Show(SettingsTab, true);
      break;
    case TabType::DeleteData:
      // Refilled from State at each opening, so an identifier the player edited by hand is
      // replaced.
      if (DeleteIDFAInput) DeleteIDFAInput->SetTextWithoutNotify(State().IDFA);
      if (DeleteResetLink) {
        DeleteResetLink->SetText(
            OpenHyperlinks::Linkify(LoadServiceSettings().advertisingIdHelpUrl));
      }
      Show(DeleteDataTab, true);
      break;
    case TabType::AccessModifyData:
      if (ModifyIDFAInput) ModifyIDFAInput->SetTextWithoutNotify(State().IDFA);
      Show(AccessModifyTab, true);
      break;
    case TabType::DeleteDataSure:
      Show(DeleteDataSureTab, true);
      break;
  }
}

void GDPR::UpdateAllowedStatus() {
  // A missing toggle counts as a refusal.
  SetAdsAllowed(AdsToggle && AdsToggle->isOn);
  SetAnalyticsAllowed(AnalyticsToggle && AnalyticsToggle->isOn);
  // Held from the answer on, whether or not the SDKs start again behind the window.
  sdk::Attribution::SetTrackingEnabled(AnalyticsAllowed());
}

// With both toggles off and force false, nothing is stored and the DeleteDataSure tab asks again;
// with force true, both refusals are stored and the window closes. One toggle on is enough to save
// without asking.
void GDPR::SaveChoices(bool force) {
  const bool anyOn = (AdsToggle && AdsToggle->isOn) || (AnalyticsToggle && AnalyticsToggle->isOn);
  if (force || anyOn) {
    UpdateAllowedStatus();
    HideWindow();
  } else {
    ChangeTab(TabType::DeleteDataSure);
  }
  ShowBanner();
}

std::string GDPR::FieldText(const ui::InputField* field) {
  return field ? field->text : std::string();
}

void GDPR::SendDeleteRequest() {
  SendForm(TabType::DeleteData,
           "Type: <b>Delete Request</b><br><br>Name: " + FieldText(DeleteNameInput) +
               "<br>Email: " + FieldText(DeleteEmailInput) +
               "<br>IDFA: " + FieldText(DeleteIDFAInput));
}

void GDPR::SendModifyRequest() {
  SendForm(TabType::AccessModifyData,
           "Type: <b>Modify Request</b><br><br>Name: " + FieldText(ModifyNameInput) +
               "<br>Message: " + FieldText(ModifyMessageInput) +
               "<br>IDFA: " + FieldText(ModifyIDFAInput));
}

void GDPR::SendForm(TabType form, const std::string& message) {
  // One request at a time: a second tap while the first is on its way mails nothing more.
  if (sending_ || closing_) return;
  sending_ = true;
  const uint64_t request = ++request_;
  // SendMail can call done(false) before it returns, so the number, the flag and this text are set
  // first; set afterwards, the sending text would overwrite the failure.
  SetStatus(form, kSendingKey);
  SendMail(message, [form, request](bool sent) {
    // Looked up when the answer comes, since the component that sent the form may be gone by then.
    if (GDPR::Instance()) GDPR::Instance()->SendAnswered(form, request, sent);
  });
}

void GDPR::SendAnswered(TabType form, uint64_t request, bool sent) {
  // The window opened afresh since: that answer is about a form the player has left.
  if (request != request_) return;
  sending_ = false;
  if (!sent) {
    // The player's request did not reach anyone: the form stays, with what they typed, and
    // says so, rather than closing as though it had gone.
    SetStatus(form, kSendFailedKey);
    // The status line is out of sight once the player has closed the window or changed tabs, so
    // the failure also goes out as a toast.
    if (!IsWindowOpen() || tab_ != form) sdk::Device::onToast.Invoke(std::string(kSendFailedKey));
    return;
  }
  SetStatus(form, nullptr);
  // A success closes the window only while its own form is showing; a player who has gone back to
  // Settings keeps it open.
  if (IsWindowOpen() && tab_ == form) HideWindow();
}

ui::Text* GDPR::StatusOf(TabType form) const {
  return form == TabType::DeleteData         ? DeleteSendStatus
         : form == TabType::AccessModifyData ? ModifySendStatus
                                             : nullptr;
}

// A null key empties and hides the line. Settings and DeleteDataSure have no status text, so calls
// for them do nothing.
void GDPR::SetStatus(TabType form, const char* key) {
  ui::Text* status = StatusOf(form);
  if (!status) return;
  status->SetText(key ? localization::LocalizationController::GetTranslate(key) : std::string());
  status->gameObject->SetActive(key != nullptr);
}

std::string GDPR::SupportRequestUrl(std::string_view base, std::string_view game,
                                    std::string_view message) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  // The path is appended at the end, and after a '?' or '#' it would land in the query or the
  // fragment.
  if (base.find_first_of("?#") != std::string_view::npos) return {};
  const std::string_view host = HostOf(base);
  if (host.empty()) return {};
  const bool secure = web::StartsWithNoCase(base, "https://");
  // The whole host is compared, so a longer name that merely starts with localhost does not pass
  // as this machine.
  const bool loopback = web::StartsWithNoCase(base, "http://") &&
                        (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
  if (!secure && !loopback) return {};
  return std::string(base) +
         "/api/index.php?space=gdpr&action=email&game=" + web::WebClient::Escape(game) +
         "&message=" + web::WebClient::Escape(message);
}

void GDPR::SendMail(const std::string& message, std::function<void(bool sent)> done) {
  // Holds done by reference, so it may be called only before done is moved into the response
  // handler below.
  const auto failed = [&done] {
    if (done) done(false);
  };
  const ServiceSettings settings = LoadServiceSettings();
  if (settings.supportBaseUrl.empty()) {
    log::Warn("support: no support address is configured, the request was not sent");
    return failed();
  }
  const std::string url = SupportRequestUrl(settings.supportBaseUrl, settings.productName, message);
  if (url.empty()) {
    log::Warn("support: the support address is not https, the request was not sent");
    return failed();
  }
  web::WebClient* client = web::WebClient::Current();
  if (!client) {
    log::Warn("support: no web client in this scene, the request was not sent");
    return failed();
  }
  client->Get(url, [done = std::move(done)](const web::WebResponse& response) {
    // The status only: the answer may echo the message, which stays out of the log.
    if (response)
      log::Info("support: the request was taken");
    else
      log::Warn("support: the request failed (status {})", response.code());
    if (done) done(response.ok());
  });
  log::Info("support: request sent");
}

bool GDPR::IsWindowOpen() const {
  return window && window->ActiveSelf() && !closing_;
}

void GDPR::HideWindow() {
  closing_ = true;
  if (windowPanel) {
    tween::Kill(windowPanel);
    tween::Scale(windowPanel, 0.0f, kWindowTweenSeconds)
        .SetUpdate(tween::TimeMode::Unscaled)
        .OnComplete([this] {
          closing_ = false;
          Show(window, false);
        });
  } else {
    Show(window, false);
  }
  // Runs as the shrink starts, not when it ends. It has to come last: a callback that opens the
  // window again kills the closing tween and clears closing_, which the steps above would
  // otherwise undo.
  if (State().OnWindowClosed) {
    // A copy: the callback may open the window again and store another.
    const std::function<void()> callback = State().OnWindowClosed;
    callback();
  }
}

void GDPR::ShowBanner() {
  if (!AdsAllowed() && !AnalyticsAllowed() && BannerObject) {
    // A close under way is stopped first, since its coroutine would hide the banner after its
    // wait. The scale is set back because the shrink may have been cut off halfway.
    if (bannerRoutine_) StopCoroutine(bannerRoutine_);
    bannerRoutine_ = {};
    tween::Kill(BannerObject->transform);
    BannerObject->transform->SetLocalScale({1, 1, 1});
    BannerObject->SetActive(true);
  }
}

void GDPR::HideBanner() {
  // A set bannerRoutine_ means the shrink is already running, so a second call starts no other.
  if (!BannerObject || !BannerObject->ActiveSelf() || bannerRoutine_) return;
  bannerRoutine_ = StartCoroutine(CloseBanner());
}

engine::Routine GDPR::CloseBanner() {
  tween::Scale(BannerObject->transform, 0.0f, kBannerCloseSeconds)
      .SetUpdate(tween::TimeMode::Unscaled);
  // Waits in real time for as long as the unscaled tween runs, so the banner also goes away while
  // game time stands still.
  co_await engine::WaitRealtime(kBannerCloseSeconds);
  BannerObject->SetActive(false);
  bannerRoutine_ = {};
}

void GDPRButton::OnCreate() {
  Instance() = this;
}

void GDPRButton::OnDestroy() {
  if (Instance() == this) Instance() = nullptr;
}

void GDPRButton::Redraw() {
  // Code is unset until a lookup has ended and None when there was no answer; the button stays
  // hidden in both cases.
  const auto& code = GEO::Info.Data.Code;
  Show(ButtonObject, code && GDPR::IsEuropeanCountry(*code));
}

void GDPRButton::OpenWindow() {
  if (GDPR::Instance()) GDPR::Instance()->ShowWindow();
}

}  // namespace vk::services
