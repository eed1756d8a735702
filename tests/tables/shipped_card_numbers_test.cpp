// The shipped card table numbers each card once: lines that share a number are the option lines
// of one card (same kind, texts, hero, rank, level and draw figures), and a hero's sub-attack
// cards carry the number their hero and attack number give them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<std::string>> CardLines() {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/tables/CardInfo.csv", std::ios::binary);
  std::vector<std::vector<std::string>> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, ',')) fields.push_back(f);
    out.push_back(std::move(fields));
  }
  return out;
}

/// The number a sub-attack card of `hero` for attack `atk` takes.
int SubAttackCard(int hero, int atk) { return 100000 + 100 * hero + (atk < 100 ? atk : 90 + (atk - 100)); }

TEST(ShippedCardNumbers, NoNumberNamesTwoCardsAndSubAttackCardsFollowTheRule) {
  const auto lines = CardLines();
  ASSERT_GT(lines.size(), 50u);
  // Card number -> columns 1..10 (kind, name, description, icon, hero, rank, level, weight,
  // weight lost per pick, pick limit) of its first line.
  std::map<int, std::vector<std::string>> cards;
  for (const auto& l : lines) {
    ASSERT_GE(l.size(), 15u) << l[0];
    const int idx = std::stoi(l[0]);
    const std::vector<std::string> head(l.begin() + 1, l.begin() + 11);
    auto [it, added] = cards.try_emplace(idx, head);
    if (!added) {
      EXPECT_EQ(it->second, head) << "card " << idx << " names two different cards";
    }
    if (idx >= 100000) {
      EXPECT_EQ(l[1], "Tree") << idx;
      const int hero = std::stoi(l[5]);
      const int atk = std::stoi(l[12]);
      EXPECT_EQ(idx, SubAttackCard(hero, atk)) << "hero " << hero << ", attack " << atk;
    }
  }
  EXPECT_EQ(SubAttackCard(8, 100), 100890);
}

TEST(ShippedCardNumbers, CardTextKeysStayInTheirRangeAndNoSubAttackCardSharesOne) {
  // Key -> the card that uses it (as its name or its description).
  std::map<int, int> owner;
  for (const auto& l : CardLines()) {
    ASSERT_GE(l.size(), 4u) << l[0];
    const int idx = std::stoi(l[0]);
    for (const std::string& field : {l[2], l[3]}) {
      const int key = std::stoi(field);
      EXPECT_GE(key, 10001) << "card " << idx;
      EXPECT_LE(key, 20999) << "card " << idx;
      auto [it, added] = owner.try_emplace(key, idx);
      // A hero's skill card and the card that brings the hero share their texts on purpose.
      if (idx >= 100000 || it->second >= 100000) {
        EXPECT_EQ(it->second, idx) << "text " << key << " belongs to cards " << it->second << " and " << idx;
      }
    }
    if (idx >= 100000) {
      EXPECT_EQ(std::stoi(l[2]), idx - 90000) << "card " << idx;
    }
  }
}

}  // namespace
