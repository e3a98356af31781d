#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::IsOneErrorLine;
using test::RunVoskara;

struct BrokenContent {
  const char* name;
  std::function<void(const fs::path& assets)> breakIt;
  std::string says;
};

void PrintTo(const BrokenContent& c, std::ostream* out) {
  *out << c.name;
}

class BrokenContentTest : public ::testing::TestWithParam<BrokenContent> {};

// A broken content file stops the start with one line naming it, before the save is touched.
TEST_P(BrokenContentTest, StopsTheStartNamingTheFile) {
  test::TempDir tmp;
  const fs::path assets = tmp / "assets";
  fs::copy(VOSKARA_ASSETS_FOR_TESTS, assets, fs::copy_options::recursive);
  GetParam().breakIt(assets);
  const auto r = RunVoskara({"--headless", "--seconds", "1", "--data-dir", (tmp / "d").string()},
                            {{"VOSKARA_ASSETS", assets.string()}});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
}

const fs::path kTable = fs::path("Localizations") / "Localization.json";

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenContentTest,
    ::testing::Values(
        BrokenContent{"MissingTable", [](const fs::path& a) { fs::remove(a / kTable); },
                      "Localization is missing"},
        BrokenContent{"TruncatedTable",
                      [](const fs::path& a) {
                        const std::string text = test::ReadFile(a / kTable);
                        test::WriteFile(a / kTable, text.substr(0, text.size() / 2));
                      },
                      "the translation table is broken: "},
        BrokenContent{"BadByteInARow",
                      [](const fs::path& a) {
                        std::string text = test::ReadFile(a / kTable);
                        const size_t at = text.find("Zeitreise");
                        ASSERT_NE(at, std::string::npos);
                        text[at + 1] = '\xff';
                        test::WriteFile(a / kTable, text);
                      },
                      "Localization.json is not valid JSON at row 3 (index 2), line 30: "},
        BrokenContent{"PriceBelowZero",
                      [](const fs::path& a) {
                        const fs::path file = a / "Guns" / "catalogue.json";
                        nlohmann::json doc = nlohmann::json::parse(test::ReadFile(file));
                        doc["guns"][1]["parts"][0]["priceUpgrade"] = -100;
                        test::WriteFile(file, doc.dump());
                      },
                      "catalogue.json: gun 1 \"R2-D2\": part 0: \"priceUpgrade\" must not be "
                      "below 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vk::app
