// The players' database: values that look like SQL stay values, writes are all or nothing.
#include <gtest/gtest.h>

#include "server/player_store.h"
#include "server_fixture.h"

namespace {

using bunker_server::PlayerStore;

// Opens a fresh database file for each test and works on the store directly, with no server or
// request around it. Changes go through Write, whose callback decides by its return value whether
// they are kept. The tests then read back accounts, items, runs and clears to see what a kept,
// refused or deleting write left behind.
class PlayerStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("store");
    store_ = PlayerStore::Open((dir_ / "p.db").string());
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override {
    // The store goes first so that p.db is no longer held open when its directory is removed;
    // Windows refuses to delete an open file.
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::unique_ptr<PlayerStore> store_;
};

TEST_F(PlayerStoreTest, TextsThatLookLikeSqlAreStoredAsTheyAre) {
  const std::string evil = "x'); DROP TABLE users; --";
  std::optional<int64_t> a, b;
  ASSERT_TRUE(store_->Write([&] {
    a = store_->CreatePlayer(0, evil, {{5, 30}});
    b = store_->CreatePlayer(0, "' OR '1'='1", {});
    // A missing id makes Write fail, and the ASSERT then ends the test before *a is dereferenced
    // below.
    return a && b;
  }));
  EXPECT_EQ(store_->FindAccount(0, evil), a);
  EXPECT_EQ(store_->FindAccount(0, "' OR '1'='1"), b);
  EXPECT_FALSE(store_->FindAccount(0, "anything")) << "no clause was injected";
  EXPECT_EQ(store_->ItemCount(*a, 5), 30);
  EXPECT_FALSE(store_->PlayerBySessionKey("' OR skey <> '")) << "a key that would match every row";
  ASSERT_TRUE(store_->Write([&] { return store_->SetSessionKey(*a, "k"); }));
  EXPECT_EQ(store_->PlayerBySessionKey("k"), a);
  EXPECT_FALSE(store_->PlayerBySessionKey("")) << "an empty key belongs to nobody";
}

TEST_F(PlayerStoreTest, AFailedWriteLeavesNothingBehind) {
  std::optional<int64_t> user;
  ASSERT_TRUE(store_->Write([&] {
    user = store_->CreatePlayer(0, "install", {{5, 30}});
    return user.has_value();
  }));
  EXPECT_FALSE(store_->Write([&] {
    // The subtraction itself is valid and would leave 25 of the 30; only the false returned after
    // it undoes it.
    store_->AddItem(*user, 5, -5);
    return false;  // a rule refused half-way
  }));
  EXPECT_EQ(store_->ItemCount(*user, 5), 30);
  EXPECT_FALSE(store_->Write([&] {
    store_->AddItem(*user, 5, -5);
    return store_->AddRun("k", {*user + 100, 1, 1001, false, false});  // no such player: foreign key
  }));
  EXPECT_EQ(store_->ItemCount(*user, 5), 30);
  EXPECT_FALSE(store_->GetRun("k"));
}

TEST_F(PlayerStoreTest, DeletingAPlayerRemovesWhatItOwned) {
  std::optional<int64_t> user;
  ASSERT_TRUE(store_->Write([&] {
    user = store_->CreatePlayer(4, "g-1", {{5, 30}});
    // The chain stops at the first failure, so *user is read only once the player exists.
    return user && store_->AddRun("key", {*user, 1, 1001, false, false}) &&
           store_->RecordClear({1, 1001, 3, {0, 0, 0}, 10, 60, 90}, *user);
  }));
  ASSERT_TRUE(store_->Write([&] { return store_->DeletePlayer(*user); }));
  EXPECT_FALSE(store_->FindAccount(4, "g-1"));
  EXPECT_TRUE(store_->Items(*user).empty());
  EXPECT_FALSE(store_->GetRun("key"));
  EXPECT_TRUE(store_->Clears(*user).empty());
}

}  // namespace
