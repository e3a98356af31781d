/*
 * Checks how text is laid out, measured and drawn, from the choice of a font file through to lit
 * pixels on the render target. The drawing tests make a label, call Draw, then read pixels back or
 * compare the renderer's counters, so a Draw must come between a change and the check on it. The
 * layout and font cache tests go without the fixture: they start SDL_ttf themselves, work in an
 * inner scope and shut it down once the cache is gone. Expected font metrics come from fonts
 * opened on the spot, not from stored numbers.
 */
#include "platform/log/Log.h"
#include "platform/render/FontTable.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Text.h"

namespace vk::render::testing {
namespace {

using engine::Vector2;

// Lit pixels of a screen box, and the horizontal span they cover.
struct Ink {
  int count = 0;
  // With no lit pixel, minX stays huge and maxX stays -1, so a check on the span means something
  // only next to a check on count.
  int minX = 1 << 30, maxX = -1;
  int greenish = 0;
};

class TextRenderTest : public RenderFixture {
 protected:
  ui::Text* AddText(Vector2 centre, Vector2 size, std::string content) {
    auto* text = Box("Label", centre, size)->AddComponent<ui::Text>();
    text->text = std::move(content);
    text->fontSize = 80;
    return text;
  }

  // Scans a canvas rectangle pixel by pixel, reading the target as the last Draw left it. The
  // right and bottom edges are exclusive.
  Ink InkIn(Vector2 canvasMin, Vector2 canvasMax) const {
    // Canvas y grows upwards and screen y downwards, so the top-left screen corner comes from the
    // smallest x and the largest y. Passing the two corners straight through would give a loop
    // that never runs.
    const Vector2 a = ui::CanvasToScreen({canvasMin.x, canvasMax.y}, kWidth, kHeight);
    const Vector2 b = ui::CanvasToScreen({canvasMax.x, canvasMin.y}, kWidth, kHeight);
    Ink ink;
    for (int y = int(a.y); y < int(b.y); ++y)
      for (int x = int(a.x); x < int(b.x); ++x) {
        const SDL_Color c = target->ReadPixel(x, y).value();
        // Nearly black pixels, such as the faintest part of a glyph's edge, do not count as ink.
        if (c.r + c.g + c.b < 60) continue;
        ++ink.count;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        // White or grey text has equal channels, so a pixel with green above 150 has red above 150
        // too and fails this test. Only ink that is really green passes.
        if (c.g > 150 && c.r < 80) ++ink.greenish;
      }
    return ink;
  }

  // The text statics, the measurer among them, belong to the class and not to one test, so they
  // are reset before the fixture is taken down.
  void TearDown() override {
    ui::Text::ResetStatics();
    RenderFixture::TearDown();
  }
};

TEST_F(TextRenderTest, TextInksInsideItsBoxAndFollowsAlignment) {
  ui::Text* text = AddText({0, 0}, {800, 200}, "Hello");
  Draw();
  const Ink left = InkIn({-400, -100}, {400, 100});
  EXPECT_GT(left.count, 40);
  // This strip spans the canvas from side to side and starts 200 units above the top of the box,
  // which ends at y 100.
  EXPECT_EQ(InkIn({-540, 300}, {540, 900}).count, 0) << "nothing far from the box";
  const int boxCentre = kWidth / 2;
  EXPECT_LT(left.maxX, boxCentre) << "upper-left text stays on the left";

  text->alignment = ui::TextAlignment::UpperRight;
  Draw();
  const Ink right = InkIn({-400, -100}, {400, 100});
  EXPECT_GT(right.minX, boxCentre);
  // The same glyphs may land on slightly different pixels, so a fifth of the first count is
  // allowed: 100 lit pixels accept 80 to 120.
  EXPECT_NEAR(right.count, left.count, left.count / 5) << "same word, same ink";
}

TEST_F(TextRenderTest, RichColourRunsAreDrawnInTheirColour) {
  AddText({0, 0}, {1000, 200}, "<color=#00FF00>green</color> <b>bold</b>");
  Draw();
  const Ink ink = InkIn({-500, -100}, {500, 100});
  EXPECT_GT(ink.greenish, 20);
  EXPECT_LT(ink.greenish, ink.count) << "the bold word is in the text's own white";
}

TEST_F(TextRenderTest, UnchangedTextIsNotRasterisedAgain) {
  ui::Text* text = AddText({0, 0}, {800, 200}, "Coins 120");
  Draw();
  // The later checks compare with this count, so the number of rasterisations the first drawing
  // takes does not matter.
  const int64_t first = renderer->TextRasterisations();
  EXPECT_GE(first, 1);
  Draw();
  EXPECT_EQ(renderer->TextRasterisations(), first);

  text->color.a = 0.5f;  // a fade reuses the texture
  Draw();
  EXPECT_EQ(renderer->TextRasterisations(), first);

  text->text = "Coins 121";
  Draw();
  EXPECT_EQ(renderer->TextRasterisations(), first + 1);
}

// The fading "+N" label changes only its alpha each frame: it must not be shaped again, and what it
// shows must be what a layout made at that alpha shows, its own colour runs' alpha included.
TEST_F(TextRenderTest, AFadingLabelIsNotLaidOutAgainYetDrawsAsAFreshLayoutWould) {
  // The gold run carries its own alpha, 80 hex or 128 of 255, so the fade has to combine with it
  // and not replace it.
  ui::Text* text = AddText({0, 0}, {1000, 200}, "+12 <color=#00FF0080>gold</color>");
  text->richText = true;
  Draw();
  const int64_t laidOut = renderer->TextLayouts();
  EXPECT_GE(laidOut, 1);
  // The last alpha, 0.37, stays on the label and is the one at which both pictures are compared
  // below.
  for (const float alpha : {0.8f, 0.6f, 0.37f}) {
    text->color.a = alpha;
    Draw();
  }
  EXPECT_EQ(renderer->TextLayouts(), laidOut) << "alpha alone reshapes nothing";
  const auto pixels = [&] {
    std::vector<uint32_t> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const SDL_Color c = target->ReadPixel(x, y).value();
        // Packs a pixel as red, green, blue from high byte to low. The target's own alpha is left
        // out of the comparison.
        out.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
      }
    return out;
  };
  const std::vector<uint32_t> faded = pixels();

  // Laid out afresh at the same alpha: the same picture.
  text->text = "-";
  // Drawing another string in between is what forces the fresh layout. Setting the same string
  // again without this Draw would leave the label unchanged by the time it is drawn.
  Draw();
  text->text = "+12 <color=#00FF0080>gold</color>";
  Draw();
  // One layout for the dash and one for the label's return, so the earlier layout is not kept for
  // reuse.
  EXPECT_EQ(renderer->TextLayouts(), laidOut + 2);
  EXPECT_TRUE(pixels() == faded) << "a fade kept in the layout draws as a new layout would";

  text->color = {1, 0, 0, 0.37f};  // another colour is another layout
  Draw();
  EXPECT_EQ(renderer->TextLayouts(), laidOut + 3);
}

TEST_F(TextRenderTest, MeasurerUsesRealFontsAndWraps) {
  ui::Text* text = AddText({0, 0}, {400, 200}, "one two three four five six");
  text->fontSize = 40;
  // The estimate has to be taken before the measurer is installed, or both numbers would come from
  // the same source. A width of -1 asks for the size without wrapping.
  const Vector2 estimate = text->PreferredSize(-1);
  renderer->InstallTextMeasurer();
  const Vector2 line = text->PreferredSize(-1);
  const Vector2 wrapped = text->PreferredSize(200);
  EXPECT_GT(line.x, 200);
  EXPECT_LE(wrapped.x, 200.5f);
  EXPECT_GE(wrapped.y, line.y * 3) << "the words spread over several lines";
  EXPECT_NE(line.x, estimate.x) << "measured, not estimated";

  text->text = "a";
  const Vector2 one = text->PreferredSize(-1);
  text->text = "a<br>a";
  // Each tag is held against the plain letter at size 40: a line break doubles the height, and
  // size 80 doubles the width, give or take rounding.
  EXPECT_NEAR(text->PreferredSize(-1).y, one.y * 2, 1);
  text->text = "<size=80>a</size>";
  EXPECT_NEAR(text->PreferredSize(-1).x, one.x * 2, 2);
  text->text = "<b>a</b>";
  EXPECT_GT(text->PreferredSize(-1).x, one.x) << "bold is wider";

  // This comes last because the measurements above need the renderer's measurer. A measurer left
  // behind would outlive the renderer that supplied it.
  renderer.reset();
  EXPECT_FALSE(ui::Text::measurer) << "the renderer takes its measurer away when it goes";
}

TEST(FontTable, MapsIdsToFilesAndFacesWithALatinFallback) {
  struct Case {
    const char* id;
    bool bold;
    const char* file;
    int face;
  };
  // The face index picks one font inside a .ttc collection, here 0 for JP, 1 for KR and 2 for SC,
  // and is 0 for a plain .ttf. An empty or unknown id ends at the regular DejaVu Sans file.
  const Case cases[] = {
      {"DejaVuSans", false, "DejaVuSans.ttf", 0},
      {"DejaVuSans", true, "DejaVuSans-Bold.ttf", 0},
      {"DejaVuSans-Bold", false, "DejaVuSans-Bold.ttf", 0},
      {"NotoSansCJK-JP", false, "NotoSansCJK-Regular.ttc", 0},
      // CJK bold is the collection's own bold cut, the same face of it.
      {"NotoSansCJK-KR", true, "NotoSansCJK-Bold.ttc", 1},
      {"NotoSansCJK-SC", true, "NotoSansCJK-Bold.ttc", 2},
      {"NotoSansCJK-SC", false, "NotoSansCJK-Regular.ttc", 2},
      {"", false, "DejaVuSans.ttf", 0},
      {"Comic", false, "DejaVuSans.ttf", 0},
  };
  for (const Case& c : cases) {
    const FontFileFace face = DefaultFontFile(c.id, c.bold);
    EXPECT_EQ(face.file.filename(), c.file) << c.id;
    EXPECT_EQ(face.faceIndex, c.face) << c.id;
  }
  // An unknown id still gets a usable file from DefaultFontFile, so this call is the way to tell a
  // real match from the fallback.
  EXPECT_FALSE(IsKnownFont("Comic"));
}

TEST(TextLayoutFallback, CjkInALatinLabelTakesTheCjkFaceAndBreaksBetweenCharacters) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    // The braces end the cache's life before TTF_Quit, since a font must not be closed after
    // SDL_ttf has shut down.
    FontCache fonts;
    ui::Text text;
    text.fontSize = 40;
    text.font = "DejaVuSans";
    text.text = "10 / \u79D2";  // the label's own font has no glyph for the ideograph
    const TextLayout mixed = LayoutText(fonts, text, 1.0f, -1);
    ASSERT_EQ(mixed.lines.size(), 1u);
    // A line is cut into pieces where the font changes: the Latin part with its trailing space,
    // then the ideograph.
    ASSERT_EQ(mixed.lines[0].pieces.size(), 2u);
    EXPECT_EQ(mixed.lines[0].pieces[0].fontId, "DejaVuSans");
    EXPECT_EQ(mixed.lines[0].pieces[1].fontId, "NotoSansCJK-SC");
    EXPECT_GT(mixed.lines[0].pieces[1].width, 20);

    // Written without spaces, yet it wraps inside the box rather than running out of it.
    text.text = "\u6BCF\u6B21\u70B9\u51FB\u5F39\u836F\u79BB\u7EBF\u4E0A\u9650";
    // Ten ideographs at size 40 are each about 40 wide, so three fit into 130 and the text needs
    // about four lines.
    const TextLayout wrapped = LayoutText(fonts, text, 1.0f, 130);
    EXPECT_GE(wrapped.lines.size(), 3u);
    for (const TextLine& line : wrapped.lines) EXPECT_LE(line.width, 131) << line.pieces[0].text;

    // A broken UTF-8 sequence still lays out.
    text.text = std::string("ab\xE7\xA7") + "cd";
    // The text holds two bytes of a three-byte sequence, followed by a plain c. The literal is
    // split in two because c and d are hex digits and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(LayoutText(fonts, text, 1.0f, -1).lines.size(), 1u);
  }
  TTF_Quit();
}

}  // namespace
}  // namespace vk::render::testing

namespace vk::render::testing {
namespace {

TEST(FontFallback, AFontFileThatWillNotOpenIsReplacedByTheOtherFamily) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    FontCache fonts;
    // The log is shared, so older messages are dropped first and a match below can only come from
    // this request.
    log::ClearRecent();
    const FontFileFace gone{"/nonexistent/DejaVuSans.ttf", 0, false};
    TTF_Font* font = fonts.GetFace(gone, 30, false);
    ASSERT_NE(font, nullptr);
    int width = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, "Money", &width, nullptr), 0);
    EXPECT_GT(width, 30);
    EXPECT_TRUE(log::RecentContains("drawing with " + SpareFontFile(gone).file.string()));
    // The spare of the spare is the regular DejaVu Sans file, so the two families stand in for
    // each other.
    EXPECT_EQ(SpareFontFile(SpareFontFile(gone)).file, DefaultFontFile("DejaVuSans", false).file);
    // Asked again, the cache answers without a second report.
    log::ClearRecent();
    // The same pointer comes back for the path that failed, so the replacement is remembered under
    // the file that was asked for.
    EXPECT_EQ(fonts.GetFace(gone, 30, false), font);
    EXPECT_FALSE(log::RecentContains("cannot open font"));
  }
  TTF_Quit();
}

}  // namespace
}  // namespace vk::render::testing

namespace vk::render::testing {
namespace {

// What a font freshly opened at one size measures, to hold a shared face against.
struct Metrics {
  int height = 0, ascent = 0, width = 0;
};

// Opens and closes a font of its own, so it neither uses nor disturbs a cache. A file that will
// not open gives all zeros.
Metrics Fresh(const char* file, int size, const char* s) {
  TTF_Font* font = TTF_OpenFont(file, size);
  Metrics m;
  if (!font) return m;
  m.height = TTF_FontHeight(font);
  m.ascent = TTF_FontAscent(font);
  TTF_SizeUTF8(font, s, &m.width, nullptr);
  TTF_CloseFont(font);
  return m;
}

// Reads a font the cache handed out and leaves it open, because the cache still needs it.
Metrics Of(TTF_Font* font, const char* s) {
  Metrics m;
  if (!font) return m;
  m.height = TTF_FontHeight(font);
  m.ascent = TTF_FontAscent(font);
  TTF_SizeUTF8(font, s, &m.width, nullptr);
  return m;
}

TEST(FontCacheSizes, OneFacePerFileAndCutServesEverySizeAsAFreshOpenWould) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    const std::string regular = DefaultFontFile("DejaVuSans", false).file.string();
    const char* word = "Upgrade 1.25K";
    FontCache fonts;
    // Down, up and back: a face left at the last size would fail the return trip.
    for (int size : {20, 60, 13, 20, 60}) {
      const Metrics fresh = Fresh(regular.c_str(), size, word);
      // The metrics are copied out at once, before the next round asks the cache for the same face
      // at another size.
      const Metrics shared = Of(fonts.Get("DejaVuSans", size, false), word);
      EXPECT_EQ(shared.height, fresh.height) << size << " px";
      EXPECT_EQ(shared.ascent, fresh.ascent) << size << " px";
      EXPECT_EQ(shared.width, fresh.width) << size << " px";
    }
    // Five requests at three sizes opened the file once. The fonts opened by Fresh are not counted
    // here.
    EXPECT_EQ(fonts.OpenCount(), 1u);
    // The bold cut is a file of its own.
    ASSERT_NE(fonts.Get("DejaVuSans", 20, true), nullptr);
    EXPECT_EQ(fonts.OpenCount(), 2u);
  }
  TTF_Quit();
}

TEST(FontCacheSizes, MixedSizesInOneLineMeasureAndShareABaselineAtTheirOwnSize) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    const std::string regular = DefaultFontFile("DejaVuSans", false).file.string();
    FontCache fonts;
    ui::Text text;
    text.font = "DejaVuSans";
    text.fontSize = 20;
    text.richText = true;
    text.text = "Money <size=60>Money</size> Money";
    const TextLayout layout = LayoutText(fonts, text, 1.0f, -1);
    ASSERT_EQ(layout.lines.size(), 1u);
    const std::vector<TextPiece>& pieces = layout.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    // The space before the tag belongs to the first piece, so it has to be part of the measured
    // string.
    const Metrics small = Fresh(regular.c_str(), 20, "Money ");
    const Metrics large = Fresh(regular.c_str(), 60, "Money");
    EXPECT_EQ(pieces[0].width, float(small.width));
    EXPECT_EQ(pieces[1].width, float(large.width));
    EXPECT_EQ(pieces[1].y, 0.0f);
    // Smaller pieces move down by the difference in ascent so that the letters stand on one
    // baseline. With ascents of 56 and 19, for example, the small pieces would start at y 37 and
    // the large one at 0.
    EXPECT_EQ(pieces[0].y, float(large.ascent - small.ascent));
    EXPECT_EQ(pieces[2].y, pieces[0].y);
    EXPECT_EQ(fonts.OpenCount(), 1u);
  }
  TTF_Quit();
}

}  // namespace
}  // namespace vk::render::testing
