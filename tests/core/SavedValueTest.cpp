/*
 * Checks the typed saved values against the raw store beneath them. A value object takes its start
 * from the store or from its default, changes only in memory through SetValue, and reaches the
 * store on Save. The tests therefore look at the raw entry for the stored form and build a second
 * object on the same key to prove it reads back.
 */
#include <gtest/gtest.h>

#include "core/SavedValue.h"
#include "platform/culture/Culture.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

using namespace vk;
using core::sbool;
using core::sdouble;
using core::sfloat;
using core::sint;
using core::slong;
using core::sstring;

namespace {

// Binds Prefs to a store the test owns, so entries can be inspected or planted behind the value
// objects.
class SavedValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = prefs::Store::InMemory();
    prefs::Prefs::Bind(store.get());
    culture::SetCurrent(culture::Invariant());
  }
  void TearDown() override {
    // Unbinds while the store still exists; the member is destroyed after TearDown, and Prefs
    // would otherwise keep a dangling pointer.
    prefs::Prefs::Bind(nullptr);
    culture::SetCurrent(culture::Invariant());
  }
  std::unique_ptr<prefs::Store> store;
};

TEST_F(SavedValueTest, BoolIsStoredAsOneOrZeroAndOnlyOneMeansTrue) {
  sbool tutorial("TutorialDone", true);
  EXPECT_TRUE(tutorial.Value());
  tutorial.SetValue(false);
  tutorial.Save();
  // The default of 7 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store->GetInt("TutorialDone", 7), 0);
  EXPECT_FALSE(sbool("TutorialDone", true).Value());

  // True is exactly 1, not any nonzero number, and a stored 2 wins over the default of true.
  store->SetInt("TutorialDone", 2);
  EXPECT_FALSE(sbool("TutorialDone", true).Value());
  store->SetInt("TutorialDone", 1);
  EXPECT_TRUE(sbool("TutorialDone", false).Value());
}

// Neither building nor reading a value creates its key, and of several SetValue calls only the
// last reaches the store.
TEST_F(SavedValueTest, ReadsOnceAndWritesOnlyOnSave) {
  sint gun("IdCurGunSelect", -1);
  EXPECT_EQ(gun.Value(), -1);
  EXPECT_FALSE(store->HasKey("IdCurGunSelect"));

  gun.SetValue(3);
  gun.SetValue(4);
  EXPECT_FALSE(store->HasKey("IdCurGunSelect"));
  gun.Save();
  EXPECT_EQ(store->GetInt("IdCurGunSelect"), 4);

  store->SetInt("IdCurGunSelect", 9);  // someone else writes; the value in memory stays
  EXPECT_EQ(gun.Value(), 4);
  EXPECT_EQ(sint("IdCurGunSelect", -1).Value(), 9);
}

TEST_F(SavedValueTest, FloatStringAndWrongTypedKeys) {
  sfloat f("speed", 1.5f);
  f.SetValue(0.1f);
  f.Save();
  // Exact equality: the float must come back without any loss.
  EXPECT_EQ(sfloat("speed", 0).Value(), 0.1f);

  sstring s("name", "none");
  EXPECT_EQ(s.Value(), "none");
  s.SetValue("Дробовик");
  s.Save();
  EXPECT_EQ(sstring("name", "").Value(), "Дробовик");

  // A key written as another type reads as the default.
  EXPECT_EQ(sint("name", -1).Value(), -1);
  EXPECT_EQ(sfloat("IdMissing", 2.5f).Value(), 2.5f);
}

TEST_F(SavedValueTest, LongIsDecimalText) {
  slong l("big", 0);
  l.SetValue(-5);
  l.Save();
  EXPECT_EQ(store->GetString("big"), "-5");
  // The largest 64-bit value would lose digits if it passed through a double or an int on the way.
  l.SetValue(INT64_MAX);
  l.Save();
  EXPECT_EQ(slong("big", 0).Value(), INT64_MAX);

  // The whole text has to be a number; the leading 12 is not used.
  store->SetString("big", "12 apples");
  EXPECT_EQ(slong("big", 77).Value(), 77);
}

// Saving and reading both follow the current culture, so it is set before the value object is
// made. The empty name selects the invariant culture.
TEST_F(SavedValueTest, DoubleIsGeneralTextInTheCurrentCulture) {
  struct Case {
    double value;
    const char* culture;
    const char* text;
  };
  const Case cases[] = {
      {1e19, "", "1E+19"},        {1e18, "", "1E+18"},
      {123456.5, "", "123456.5"}, {123456.5, "de-DE", "123456,5"},
      {-2.25, "ru-RU", "-2,25"},  {0.1, "en-US", "0.1"},
  };
  for (const Case& c : cases) {
    culture::SetCurrent(*culture::Find(c.culture));
    sdouble d("money", 0);
    d.SetValue(c.value);
    d.Save();
    EXPECT_EQ(store->GetString("money"), c.text) << c.value << " in " << c.culture;
    EXPECT_DOUBLE_EQ(sdouble("money", 0).Value(), c.value) << c.text;
  }
}

TEST_F(SavedValueTest, DoubleDefaultIsAWholeNumberAndForeignTextStillReads) {
  EXPECT_DOUBLE_EQ(sdouble("money", 1000).Value(), 1000.0);
  EXPECT_DOUBLE_EQ(sdouble("money", 1000).myDefaultValue, 1000.0);

  // Written by a German device, read after the player switched to English.
  store->SetString("money", "1234,5");
  culture::SetCurrent(*culture::Find("en-US"));
  // In English the comma groups digits, and a plain parse could give 12345. The reader has to take
  // it as the decimal mark.
  EXPECT_DOUBLE_EQ(sdouble("money", 0).Value(), 1234.5);

  log::ClearRecent();
  store->SetString("money", "lots");
  EXPECT_DOUBLE_EQ(sdouble("money", 5).Value(), 5.0);
  EXPECT_TRUE(log::RecentContains("lots"));
  EXPECT_EQ(store->GetString("money"), "lots");  // left for a later, wiser reader
}

}  // namespace
