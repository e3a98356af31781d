/*
 * Registers the two script commands that drive the ads simulator, each as a pair of functions: one
 * runs the command, the other checks its argument and returns an error text that is empty when the
 * argument fits.
 */
#include "app/AdsCommands.h"

#include <fmt/format.h>

#include "app/Script.h"
#include "platform/engine/EngineCore.h"
#include "platform/sdk/Ads.h"

namespace vk::app {
namespace {

std::string OneOf(std::string_view args, std::string_view a, std::string_view b) {
  return args == a || args == b ? "" : fmt::format("needs {} or {}, got \"{}\"", a, b, args);
}

}  // namespace

void RegisterAdsCommands() {
  Script::RegisterCommand("ads",
                          {[](FrameLoop&, std::string_view args) {
                             // Every word but "ready" lands in the else branch, so this counts on
                             // the check below to refuse others.
                             if (args == "ready")
                               sdk::Ads::ForceReady();
                             else
                               sdk::Ads::ForceNone();
                             return CommandResult::Ok();
                           },
                           [](std::string_view args) { return OneOf(args, "ready", "none"); }});
  // The ad's events arrive on the next frame; stepping it lets the next line see the reward.
  Script::RegisterCommand(
      "ad", {[](FrameLoop& loop, std::string_view args) {
               const bool ended =
                   args == "watch" ? sdk::Ads::FinishShowing() : sdk::Ads::SkipShowing();
               if (!ended) return CommandResult::Fail(fmt::format("ad {}: no ad on screen", args));
               // Step returns false when the run is already over, which stops the script instead
               // of failing its line.
               return loop.Step() ? CommandResult::Ok() : CommandResult::Stop();
             },
             [](std::string_view args) { return OneOf(args, "watch", "skip"); }});
}

}  // namespace vk::app
