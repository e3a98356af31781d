#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/engine/Component.h"
#include "platform/web/WebClient.h"

namespace vk::services {

struct GEOInfoItems {
  std::optional<std::string> IP;
  std::optional<std::string> Code;
};

struct GEOInfoRoot {
  GEOInfoItems Data;
};

// The player's country, asked once of the country service (its base address + "/me.json") and
// kept under "LastGeoCode", so later starts need no lookup. Every failure (no address configured,
// no network, an error status, an answer that is not the expected JSON, a slow or huge answer)
// ends as "None" with one log line, and the next start asks again.
class GEO : public engine::Component {
 public:
  enum class GEOCode { ANY = 0, EN = 1, CH = 2 };

  static constexpr const char* kLastGeoCodeKey = "LastGeoCode";
  static constexpr const char* kNone = "None";
  static constexpr const char* kNoAddress = "0.0.0.0";

  static inline GEO* Instance = nullptr;
  static inline GEOInfoRoot Info;

  static std::string LastGeoCode();
  static void SetLastGeoCode(const std::string& code);

  // One lookup in the background; `callback` runs when it ends, whatever the outcome (at once
  // when no lookup can start).
  static void Launch(std::function<void()> callback);
  static bool IsRunning() { return request_ != 0; }
  static bool IsCountry(GEOCode code);

  // Reads the service's answer: {"ip": {"ip": TEXT, "country_code": two letters, ...}, ...}.
  static Result<GEOInfoItems> ReadAnswer(std::string_view body);

  void OnCreate() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  static void Finish(const std::function<void()>& callback);
  static inline web::RequestId request_ = 0;
};

}  // namespace vk::services
