/*
 * Checks how markup is split into styled runs, how it is reduced to plain text and how a label's
 * size is estimated. Parsed runs are turned into one compact string each, so a table row can hold
 * the markup and the expected result side by side. The plain text and size tests go through a real
 * Text component, the former comparing it with StripRich as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace vk::ui;

namespace {

// Rounds instead of cutting off, because a channel such as 128 / 255 times 255 may come out just
// below 128. For channels from 0 to 1 the result is eight digits, which fit the buffer with the
// terminating zero.
std::string Hex(vk::engine::Color c) {
  char buf[16];
  auto b = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

// "text{attributes}" per run, joined by '|', so a table row reads like the markup it checks.
std::string Describe(const std::vector<RichRun>& runs) {
  std::string out;
  for (const RichRun& r : runs) {
    // Puts the bar between runs, not before the first.
    if (!out.empty()) out += '|';
    out += r.text;
    std::string attrs;
    // Attributes are listed in the fixed order of the checks below, not in the order of the tags,
    // so expected strings must keep to it: br, sp, b, i, c, s, l.
    auto add = [&](const std::string& a) { attrs += (attrs.empty() ? "" : ",") + a; };
    if (r.lineBreak) add("br");
    // Sprite 0 is a valid sprite; a negative index marks a run without one.
    if (r.spriteIndex >= 0) add("sp=" + std::to_string(r.spriteIndex));
    if (r.bold) add("b");
    if (r.italic) add("i");
    // Colour and size are optional; when unset, the label's own apply and nothing is printed.
    if (r.color) add("c=" + Hex(*r.color));
    if (r.size) add("s=" + std::to_string(static_cast<int>(*r.size)));
    if (!r.link.empty()) add("l=" + r.link);
    if (!attrs.empty()) out += "{" + attrs + "}";
  }
  return out;
}

TEST(RichTextTest, ParsesRunsAsTable) {
  struct Case {
    const char* markup;
    const char* runs;
  };
  // A run ends wherever the style changes, and a line break or sprite is a run of its own that
  // keeps the style around it. Three-digit colours double each digit, so #F0A becomes FF00AA, and
  // a missing alpha is FF. A closing tag returns to the enclosing level: c in red, blue, red is
  // red again. In "<b<i>" the second bracket comes before the first is closed, so "<b" stays text.
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"<b>Bold</b> rest", "Bold{b}| rest"},
      {"<B>up</B>", "up{b}"},
      {"<b>open to the end", "open to the end{b}"},
      {"<i>it</i>", "it{i}"},
      {"<color=#FF0000>red <b>both</b></color> none", "red {c=FF0000FF}|both{b,c=FF0000FF}| none"},
      {"<color=#00FF0080>a</color>", "a{c=00FF0080}"},
      {"<color=#F0A>a", "a{c=FF00AAFF}"},
      {"<color=red>a</color>", "a{c=FF0000FF}"},
      {"<color=\"#0000FF\">q</color>", "q{c=0000FFFF}"},
      {"<color=red>a<color=#0000FF>b</color>c</color>",
       "a{c=FF0000FF}|b{c=0000FFFF}|c{c=FF0000FF}"},
      {"<size=60>big</size>small", "big{s=60}|small"},
      {"a<br>b\nc", "a|{br}|b|{br}|c"},
      {"<b>x<br>y</b>", "x{b}|{br,b}|y{b}"},
      {"x<sprite=3>y", "x|{sp=3}|y"},
      {"<size=50><sprite=0></size>", "{sp=0,s=50}"},
      {"<link=\"shop\">go</link> on", "go{l=shop}| on"},
      {"<link=shop>go</link>", "go{l=shop}"},
      // Brackets that are not markup are text.
      {"a < b", "a < b"},
      {"<b", "<b"},
      {"x>y", "x>y"},
      {"<b<i>x</i>", "<b|x{i}"},
      {"<3 <= 4", "<3 <= 4"},
      // Markup that cannot be read is never shown; an unreadable colour or size leaves its text
      // in the label's own, and its closing tag ends only that level.
      {"<unknown>x", "x"},
      {"<color=#GG0000>x", "x"},
      {"<color=#12345>x", "x"},
      {"<color=nocolour>x", "x"},
      {"<color=#fffff> 300 </color>sec", " 300 |sec"},
      {"<color=red>a<color=#fffff>b</color>c</color>", "a{c=FF0000FF}|b|c{c=FF0000FF}"},
      {"<size=abc>x", "x"},
      {"<size=40>a<size=0>b</size>c</size>", "a{s=40}|b|c{s=40}"},
      {"<sprite=-1>", ""},
      {"<sprite=>", ""},
      {"<link=\"\">x</link>y", "x|y"},
      {"</b>x", "x"},
      {"<b>x</i>", "x{b}"},
      {"<br/>", "{br}"},
      {"<>", "<>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParseRich(c.markup)), c.runs) << c.markup;
}

TEST(RichTextTest, PlainTextIsWhatAPersonReads) {
  struct Case {
    const char* markup;
    bool rich;
    const char* plain;
  };
  // Breaks become newlines and sprites leave nothing, so the space before the sprite is the one
  // space in "Hi there". Unknown tags vanish, but a lone "<" stays.
  const Case cases[] = {
      {"<color=#FFF>Hi</color> <sprite=2>there<br>you", true, "Hi there\nyou"},
      {"<size=80><b>1.5K</b></size> coins", true, "1.5K coins"},
      {"<link=\"a\">Terms</link> & <i>more</i>", true, "Terms & more"},
      {"5 < 6 and <oops>", true, "5 < 6 and "},
      {"Привет, <b>мир</b>\nещё", true, "Привет, мир\nещё"},
      {"<b>kept</b>", false, "<b>kept</b>"},
  };
  fixture::UiFixture ui;
  auto* text = ui.Box("label", nullptr, {0, 0}, {400, 100}, false)->AddComponent<Text>();
  for (const Case& c : cases) {
    text->text = c.markup;
    // With rich text off, the markup itself is what the label shows and is returned unchanged.
    text->richText = c.rich;
    EXPECT_EQ(text->PlainText(), c.plain) << c.markup;
    // StripRich always reads markup, so it can be compared only for the rich rows.
    if (c.rich) {
      EXPECT_EQ(StripRich(c.markup), c.plain);
    }
  }
}

TEST(RichTextTest, EstimatedSizeFollowsLinesAndWrapping) {
  fixture::UiFixture ui;
  auto* text = ui.Box("label", nullptr, {0, 0}, {400, 100}, false)->AddComponent<Text>();
  text->fontSize = 40;
  text->text = "abcd";
  // A width of -1 sets no limit, so only explicit breaks start a new line.
  const auto one = text->PreferredSize(-1);
  text->text = "ab<br>cd";
  const auto two = text->PreferredSize(-1);
  // The width is that of the widest line, here two letters against four.
  EXPECT_GT(one.x, two.x);
  EXPECT_FLOAT_EQ(two.y, 2 * one.y);
  text->text = "abcd";
  // Half the full width plus 1 has room for two letters but not for four, so the text wraps into
  // exactly two lines.
  const auto wrapped = text->PreferredSize(one.x / 2 + 1);
  EXPECT_FLOAT_EQ(wrapped.y, 2 * one.y);
  // The tag overrides the font size of 40, and double the size gives double the width.
  text->text = "<size=80>abcd</size>";
  EXPECT_FLOAT_EQ(text->PreferredSize(-1).x, 2 * one.x);
}

}  // namespace
