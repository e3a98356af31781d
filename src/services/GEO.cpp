/*
 * Looks up the player's country over the web and answers questions about it from static state.
 * Launch starts the request, ReadAnswer checks the body, and a lookup that ends, failed or not,
 * goes through Finish, which fills in placeholders, stores the code and runs the callback. Info
 * and request_ are static and outlast the component, so ResetStatics has to clear them.
 */
#include "services/GEO.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Device.h"
#include "services/ServiceSettings.h"

namespace vk::services {
namespace {

// ASCII letters of either case pass, and ReadAnswer keeps the case as it came; "U1" and "USA"
// fail.
bool IsTwoLetters(const std::string& code) {
  if (code.size() != 2) return false;
  for (const char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

const char* NameOf(GEO::GEOCode code) {
  switch (code) {
    case GEO::GEOCode::ANY:
      return "ANY";
    case GEO::GEOCode::EN:
      return "EN";
    case GEO::GEOCode::CH:
      return "CH";
  }
  return "ANY";
}

}  // namespace

std::string GEO::LastGeoCode() {
  return prefs::Prefs::GetString(kLastGeoCodeKey, kNone);
}

void GEO::SetLastGeoCode(const std::string& code) {
  prefs::Prefs::SetString(kLastGeoCodeKey, code);
  prefs::Prefs::SaveOrRetryLater();
}

Result<GEOInfoItems> GEO::ReadAnswer(std::string_view body) {
  // With exceptions turned off, a malformed body gives a discarded value, which the next line
  // turns into a failure.
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Fail("the answer is not a JSON object");
  const auto ip = j.find("ip");
  if (ip == j.end() || !ip->is_object()) return Fail("the answer has no \"ip\" object");
  const auto address = ip->find("ip");
  const auto code = ip->find("country_code");
  if (address == ip->end() || !address->is_string()) return Fail("the answer has no address");
  if (code == ip->end() || !code->is_string() || !IsTwoLetters(code->get<std::string>()))
    return Fail("the answer has no two-letter country code");
  GEOInfoItems items;
  items.IP = address->get<std::string>();
  items.Code = code->get<std::string>();
  return items;
}

void GEO::Launch(std::function<void()> callback) {
  const ServiceSettings settings = LoadServiceSettings();
  if (settings.geoBaseUrl.empty()) {
    log::Info("country lookup: no country service is configured");
    Finish(callback);
    return;
  }
  web::WebClient* client = web::WebClient::Current();
  if (!client) {
    log::Warn("country lookup: no web client in this scene");
    Finish(callback);
    return;
  }
  // An earlier request is cancelled first, so that two answers do not compete to write Info.
  if (request_) client->Cancel(request_);
  std::string base = settings.geoBaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  request_ = client->Get(base + "/me.json", [callback](const web::WebResponse& r) {
    // Cleared before Finish, so that IsRunning is false inside the callback and it may launch
    // again.
    request_ = 0;
    if (!r) {
      log::Warn("country lookup failed: {}", r.error());
    } else {
      auto items = ReadAnswer(r->body);
      if (!items) {
        log::Warn("country lookup failed: {}", items.error());
      } else {
        if (items->IP->empty()) log::Warn("country lookup failed: the answer has an empty address");
        Info.Data = std::move(items).value();
      }
    }
    Finish(callback);
  });
}

void GEO::Finish(const std::function<void()>& callback) {
  if (!Info.Data.IP || Info.Data.IP->empty()) {
    Info.Data.IP = kNoAddress;
    Info.Data.Code = kNone;
  }
  SetLastGeoCode(Info.Data.Code.value_or(kNone));
  if (callback) callback();
}

bool GEO::IsCountry(GEOCode code) {
  // A Chinese system language is enough on its own, whatever the lookup said.
  if (code == GEOCode::CH) {
    const std::string language = sdk::Device::SystemLanguage();
    if (language == "Chinese" || language == "ChineseSimplified" ||
        language == "ChineseTraditional")
      return true;
  }
  if (code == GEOCode::ANY) return true;
  return Info.Data.Code && *Info.Data.Code == NameOf(code);
}

void GEO::OnCreate() {
  Instance = this;
}

void GEO::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GEO::ResetStatics() {
  // Cancelled before the reset, or a late answer would fill Info again.
  if (request_)
    if (web::WebClient* client = web::WebClient::Current()) client->Cancel(request_);
  request_ = 0;
  Instance = nullptr;
  Info = {};
}

}  // namespace vk::services
