/*
 * Exercises the static preference calls against two targets: the in-memory store used while
 * nothing is bound, and a file store passed to Bind. Binding null discards the in-memory values,
 * so each test starts or ends from a known state.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/prefs/Prefs.h"

namespace vk::prefs {
namespace {

TEST(PrefsTest, UnboundCallsUseAnInMemoryStoreThatBindNullResets) {
  Prefs::Bind(nullptr);
  EXPECT_TRUE(Prefs::Current().File().empty());
  EXPECT_EQ(Prefs::GetInt("coins", 3), 3);
  Prefs::SetInt("coins", 5);
  Prefs::SetFloat("speed", 1.5f);
  Prefs::SetString("name", "n");
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
  EXPECT_EQ(Prefs::GetFloat("speed"), 1.5f);
  EXPECT_EQ(Prefs::GetString("name"), "n");
  EXPECT_TRUE(Prefs::Save());
  Prefs::DeleteKey("name");
  EXPECT_FALSE(Prefs::HasKey("name"));

  Prefs::Bind(nullptr);
  EXPECT_FALSE(Prefs::HasKey("coins"));
  EXPECT_EQ(Prefs::GetInt("coins", 3), 3);
}

TEST(PrefsTest, BoundStoreReceivesEveryCall) {
  test::TempDir dir;
  {
    std::unique_ptr<Store> store = test::OpenStore(dir.Path());
    ASSERT_TRUE(store);
    // Set before binding, so that DeleteAll through the static calls has a key to remove from this
    // very store.
    store->SetInt("gone", 1);
    Prefs::Bind(store.get());
    EXPECT_EQ(&Prefs::Current(), store.get());
    Prefs::DeleteAll();
    Prefs::SetString("name", "Ann");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(store->GetString("name"), "Ann");
    // The store dies at the end of this block, so it is unbound first.
    Prefs::Bind(nullptr);
    EXPECT_NE(&Prefs::Current(), store.get());
  }
  std::unique_ptr<Store> reopened = test::OpenStore(dir.Path());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetString("name"), "Ann");
  EXPECT_FALSE(reopened->HasKey("gone"));
}

}  // namespace
}  // namespace vk::prefs
