// The sanitized build's optimiser sees std::function members of std::regex's compiled states as
// possibly uninitialised (a known false alarm of g++ 12 in <regex>); this file only uses them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>

#include "platform/engine/EngineCore.h"
#include "platform/sdk/Device.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "services/GDPR.h"

namespace vk::services {
namespace {

const std::regex& Pattern() {
  static const std::regex pattern(OpenHyperlinks::kPattern,
                                  std::regex::ECMAScript | std::regex::icase);
  return pattern;
}

size_t CodePoints(std::string_view text) {
  size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

std::vector<std::string> OpenHyperlinks::FindAddresses(std::string_view text) {
  std::vector<std::string> found;
  const std::string s(text);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), Pattern()); it != std::sregex_iterator();
       ++it)
    found.push_back(it->str());
  return found;
}

// Each address is wrapped where it was found. Replacing every occurrence of each match in turn
// would wrap an address that appears twice (or one that begins another) a second time, inside
// the tag already written, and leave broken markup on screen. For the same reason an address
// already inside a link stays as it is, so a text may be made clickable more than once.
std::string OpenHyperlinks::Linkify(std::string_view text) {
  const std::string s(text);
  std::vector<std::pair<size_t, size_t>> links;
  for (size_t open = s.find("<link"); open != std::string::npos; open = s.find("<link", open)) {
    const size_t close = s.find("</link>", open);
    const size_t end = close == std::string::npos ? s.size() : close + 7;
    links.emplace_back(open, end);
    open = end;
  }
  auto insideLink = [&](size_t at) {
    for (const auto& [b, e] : links)
      if (at >= b && at < e) return true;
    return false;
  };
  std::string out;
  size_t last = 0;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), Pattern()); it != std::sregex_iterator();
       ++it) {
    const size_t at = static_cast<size_t>(it->position());
    if (insideLink(at)) continue;
    out.append(s, last, at - last);
    const std::string address = it->str();
    out += "<link=\"" + address + "\">" + address + "</link>";
    last = at + address.size();
  }
  out.append(s, last, std::string::npos);
  return out;
}

std::string OpenHyperlinks::LinkAt(engine::Vector2 canvasPoint) const {
  if (!myLabel) return {};
  const engine::Rect box = myLabel->WorldRect();
  if (!box.Contains(canvasPoint)) return {};
  struct Span {
    size_t line, begin, end;
    std::string link;
  };
  std::vector<Span> spans;
  std::vector<size_t> lineLengths{0};
  for (const ui::RichRun& run : ui::ParseRich(myLabel->text)) {
    if (run.lineBreak) {
      lineLengths.push_back(0);
      continue;
    }
    const size_t length = run.spriteIndex >= 0 ? 1 : CodePoints(run.text);
    size_t& line = lineLengths.back();
    if (!run.link.empty()) spans.push_back({lineLengths.size() - 1, line, line + length, run.link});
    line += length;
  }
  if (spans.empty()) return {};
  // One link: the whole label is its face.
  if (spans.size() == 1) return spans.front().link;
  // Several: the line by height and the character by width, as the label sets its text out
  // line by line across its box.
  const float fromTop = (box.y + box.height - canvasPoint.y) / std::max(box.height, 1.0f);
  const size_t line =
      std::min(lineLengths.size() - 1, static_cast<size_t>(fromTop * lineLengths.size()));
  const float across = (canvasPoint.x - box.x) / std::max(box.width, 1.0f);
  const size_t column = static_cast<size_t>(across * static_cast<float>(lineLengths[line]));
  for (const Span& span : spans)
    if (span.line == line && column >= span.begin && column < span.end) return span.link;
  return {};
}

void OpenHyperlinks::OnFirstFrame() {
  if (!myLabel) myLabel = gameObject->GetComponent<ui::Text>();
  if (!myLabel) return;
  myLabel->raycastTarget = true;
  myLabel->SetText(Linkify(myLabel->text));
}

void OpenHyperlinks::OnClicked() {
  const std::string link = LinkAt(engine::Engine::Current().input.PointerPosition());
  if (!link.empty()) sdk::Device::OpenUrl(link);
}

}  // namespace vk::services
