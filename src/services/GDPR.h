#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Selectable.h"

namespace vk::ui {
class InputField;
class Text;
class Toggle;
}  // namespace vk::ui

namespace vk::services {

// The consent window: players in the listed European countries choose, on their first start,
// whether the game may use personalised ads and analytics. The two choices live in the store;
// the window reopens from a main-screen button and offers two request forms (delete my data,
// access or modify my data) sent to the support endpoint. A banner says when both are off.
class GDPR : public engine::Component {
 public:
  enum class TabType { Settings = 0, DeleteData = 1, AccessModifyData = 2, DeleteDataSure = 3 };

  static constexpr const char* kAdsAllowedKey = "GPDR_AdsAllowed";
  static constexpr const char* kAnalyticsAllowedKey = "GPDR_AnalyticsAllowed";
  static constexpr const char* kFirstLaunchKey = "GPDR_FirstLaunch";
  static constexpr float kBannerCloseSeconds = 0.5f;
  static constexpr float kWindowTweenSeconds = 0.3f;

  // This scene's, while it lives.
  static GDPR*& Instance() { return core::Game().Current<GDPR>(); }
  // What the window's close calls, and the advertising identifier it shows, for this scene.
  struct Answer {
    std::function<void()> OnWindowClosed;
    std::string IDFA;
  };
  static Answer& State() { return core::Game().Of<Answer>(); }

  // The window (backdrop and panel: shown while open) and the panel that scales open and shut.
  engine::GameObject* window = nullptr;
  engine::Transform* windowPanel = nullptr;
  engine::GameObject* SettingsTab = nullptr;
  engine::GameObject* DeleteDataTab = nullptr;
  engine::GameObject* AccessModifyTab = nullptr;
  engine::GameObject* DeleteDataSureTab = nullptr;
  ui::Toggle* AdsToggle = nullptr;
  ui::Toggle* AnalyticsToggle = nullptr;
  ui::InputField* DeleteIDFAInput = nullptr;
  ui::InputField* DeleteNameInput = nullptr;
  ui::InputField* DeleteEmailInput = nullptr;
  ui::Text* DeleteResetLink = nullptr;
  ui::InputField* ModifyIDFAInput = nullptr;
  ui::InputField* ModifyNameInput = nullptr;
  ui::InputField* ModifyMessageInput = nullptr;
  // Under each form: what became of its request (sending, or why it could not be sent).
  ui::Text* DeleteSendStatus = nullptr;
  ui::Text* ModifySendStatus = nullptr;
  engine::GameObject* BannerObject = nullptr;

  static bool AdsAllowed();
  static void SetAdsAllowed(bool allowed);
  static bool AnalyticsAllowed();
  static void SetAnalyticsAllowed(bool allowed);
  static bool FirstLaunch();
  static void SetFirstLaunch(bool first);
  static bool IsEuropeanCountry(std::string_view code);

  void ShowWindow();
  void ShowWindow(std::function<void()> closeCallback);
  void ChangeTab(TabType type);
  void ShowDeleteWindow() { ChangeTab(TabType::DeleteData); }
  void ShowModifyWindow() { ChangeTab(TabType::AccessModifyData); }
  void BackToSettings() { ChangeTab(TabType::Settings); }
  void CloseAllTabs();
  void SaveChoices(bool force);
  void UpdateAllowedStatus();
  void SendDeleteRequest();
  void SendModifyRequest();
  void HideWindow();
  void ShowBanner();
  void HideBanner();

  bool IsWindowOpen() const;
  TabType CurrentTab() const { return tab_; }

  // The support request: base + "/api/index.php" with space, action, game and message, in this
  // order, the values percent-encoded. Empty when the base may not carry personal data: only
  // https does, and plain http only to this machine (127.0.0.1, localhost).
  static std::string SupportRequestUrl(std::string_view base, std::string_view game,
                                       std::string_view message);
  // Sends `message` to the support endpoint in the background. `done` hears whether the
  // endpoint took it: at once (false) when there is no usable address or no web client, else
  // when the answer comes. Neither the message nor the identifier ever reaches the log.
  static void SendMail(const std::string& message, std::function<void(bool sent)> done = {});
  static constexpr const char* kSendingKey = "gdpr_sending";
  static constexpr const char* kSendFailedKey = "gdpr_send_failed";
  bool IsSending() const { return sending_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Routine CloseBanner();
  static std::string FieldText(const ui::InputField* field);
  // Sends one form's message; the form stays until the endpoint has taken it.
  void SendForm(TabType form, const std::string& message);
  void SendAnswered(TabType form, uint64_t request, bool sent);
  ui::Text* StatusOf(TabType form) const;
  void SetStatus(TabType form, const char* key);

  TabType tab_ = TabType::Settings;
  bool closing_ = false;
  bool sending_ = false;
  uint64_t request_ = 0;  // the form's request whose answer still counts
  engine::RoutineId bannerRoutine_{};
};

// The consent button of the main screen: shown only to players in the listed countries.
class GDPRButton : public engine::Component {
 public:
  static GDPRButton*& Instance() { return core::Game().Current<GDPRButton>(); }
  engine::GameObject* ButtonObject = nullptr;

  void Redraw();
  void OpenWindow();

  void OnCreate() override;
  void OnFirstFrame() override { Redraw(); }
  void OnDestroy() override;
};

// Makes the web addresses of a rich-text label tappable: each becomes a link whose id and text
// are the address, and a tap on a link opens it in the browser (through the device layer, which
// opens http and https only).
class OpenHyperlinks : public ui::Selectable {
 public:
  ui::Text* myLabel = nullptr;

  // The pattern the addresses are found with (case-insensitive).
  static constexpr const char* kPattern =
      "((http://|https://|www\\.)([A-Z0-9.-:]{1,})\\.[0-9A-Z?;~&#=\\-_\\./]{2,})";
  static std::vector<std::string> FindAddresses(std::string_view text);
  // The text with every address found wrapped as <link="address">address</link>.
  static std::string Linkify(std::string_view text);
  // The link under a point of the label's box, or empty.
  std::string LinkAt(engine::Vector2 canvasPoint) const;

  void OnFirstFrame() override;

 protected:
  void OnClicked() override;
};

}  // namespace vk::services
