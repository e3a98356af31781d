/*
 * Gives localization tests a private assets folder, an engine and a small table to work on. SetUp
 * resets the controller's static state and points the resource loader at the new folder before the
 * test body runs; the folder holds no table until the test calls WriteTable. Controllers and
 * labels are made as components of engine objects, and Frame moves them on by one step. TearDown
 * resets the statics and the assets path, because both outlive a fixture object.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "localization/LocalizationController.h"
#include "localization/TranslateMe.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace vk::localization::testing {

// Every column differs, so a wrong column shows. French has its own text and fonts to prove
// they are never read.
inline constexpr std::string_view kTable = R"([
  {"Key": "sec", "English": "sec", "Russian": "сек", "German": "Sek.", "French": "sec-fr",
   "Spanish": "seg", "Chinese": "秒", "Korean": "초", "Japanese": "秒jp", "Portuguese": "seg-pt"},
  {"key": "sec", "english": "second row", "RUSSIAN": "второй"},
  {"ENGLISH": "Hello\\nworld", "KEY": "hello", "chinese": "你好", "French": "Bonjour",
   "Notes": "designer comment"},
  {"Key": "english_only", "English": "only english", "Russian": null}
])";

class LocalizationFixture : public ::testing::Test {
 protected:
  using Controller = LocalizationController;

  void SetUp() override {
    prefs::Prefs::Bind(nullptr);
    Controller::ResetStatics();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have slashes in their names, which would make nested folders:
    // "Langs/Table" becomes "Langs_Table".
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test processes that run at the same time out of each other's folders.
    assets_ = std::filesystem::temp_directory_path() /
              ("vk-loc-" + std::to_string(::getpid()) + "-" + name);
    // Process ids are reused, so a folder left by a run that broke off could still hold a table.
    std::filesystem::remove_all(assets_);
    std::filesystem::create_directories(assets_ / "Localizations");
    engine::resources::SetAssetsDir(assets_);
    log::ClearRecent();
  }

  void TearDown() override {
    Controller::ResetStatics();
    engine::resources::SetAssetsDir({});
    std::filesystem::remove_all(assets_);
  }

  std::filesystem::path TablePath() const {
    return assets_ / "Localizations" / "Localization.json";
  }
  // Replaces any earlier table. The stream is a temporary, closed at the end of the statement, so
  // the file is complete on return.
  void WriteTable(std::string_view json) const {
    std::ofstream(TablePath(), std::ios::binary) << json;
  }

  Controller* MakeController() {
    return engine.CreateObject("LocalizationController")->AddComponent<Controller>();
  }

  struct Label {
    ui::Text* text;
    TranslateMe* translator;
  };
  Label AddLabel(std::string key, bool rich = false, std::string format = "{0}",
                 bool changeFont = true) {
    auto* obj = engine.CreateObject("label_" + key, nullptr, engine::TransformKind::Rect);
    auto* text = obj->AddComponent<ui::Text>();
    text->richText = rich;
    // Marked starting values let a test see whether the translator replaced the label's font or
    // spacing.
    text->font = "own-font";
    text->lineSpacing = 1.5f;
    auto* translator = obj->AddComponent<TranslateMe>();
    translator->_key = std::move(key);
    translator->_tmproLabel = rich;
    translator->_format = std::move(format);
    translator->_changeFont = changeFont;
    return {text, translator};
  }

  void Frame() { engine.Step(1.0 / 60.0); }

  // Counts matching lines, not matches: a line holding the fragment twice counts once.
  static size_t LogLinesWith(std::string_view fragment) {
    const auto lines = log::Recent();
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    }));
  }

  std::filesystem::path assets_;
  // Destroyed with the fixture, after TearDown, so the test's components still exist while the
  // statics are reset.
  engine::Engine engine;
};

}  // namespace vk::localization::testing
