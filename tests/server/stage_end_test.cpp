// What the server checks of a stage end that it can check: the rounds and the run time against
// its own wave table, and the advert bonus against the run's own end. And what a stage end puts
// in the log: one line per request, client text escaped and cut short.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "server/log_text.h"
#include "server_fixture.h"
#include "tests/engine/log_lines.h"

namespace {

using server_test::Reply;

constexpr const char* kNormal = "1";
// The first normal stage: three waves, the last beginning 24 game seconds in; a clear grants
// Item|2|60.
constexpr const char* kFirstStage = "1001";
constexpr int64_t kGold = 2;

class StageEnd : public server_test::ServerFixture {
protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  std::string Start() {
    return Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {"5", "5"}}).Data().Item(1).AsString();
  }
  Reply End(const std::string& key, int stars, int round, int seconds, bool ads = false,
            const std::string& rewards = "Item|2|60") {
    return Send("stage.php", "stageend",
                {User(), kNormal, kFirstStage, key, std::to_string(stars), rewards, ads ? "1" : "0",
                 nlohmann::json::array({std::to_string(round), std::to_string(seconds), "100"}), nlohmann::json::array()});
  }
};

TEST_F(StageEnd, AResultTheWavesCannotGiveIsRefusedAndGrantsNothing) {
  struct Case {
    const char* what;
    int stars, round, seconds;
    int64_t code;
  };
  const Case cases[] = {
      {"three stars 1 ms after the start", 3, 3, 0, 4},
      {"a clear before the last wave began", 3, 3, 23, 4},
      {"more rounds than the stage has", 3, 4, 95, 4},
      {"a loss in more rounds than the stage has", 0, 9, 10, 4},
      {"a loss early on is a loss", 0, 1, 5, 1},
      {"a clear once the last wave began", 3, 3, 24, 1},
  };
  for (const Case& c : cases) {
    const int64_t gold = ItemCount(kGold);
    const std::string key = Start();
    Reply end = End(key, c.stars, c.round, c.seconds);
    EXPECT_EQ(end.Code(), c.code) << c.what;
    const int64_t granted = c.code == 1 && c.stars > 0 ? 60 : 0;
    EXPECT_EQ(ItemCount(kGold), gold + granted) << c.what;
    // The key is used up either way: the same battle cannot be reported again with other numbers.
    EXPECT_EQ(End(key, 3, 3, 95).Code(), 3) << c.what;
    EXPECT_EQ(End(key, 3, 3, 95, true).Code(), c.code == 1 && c.stars > 0 ? 1 : 3) << c.what << ": bonus";
  }
  Reply info = Send("stage.php", "stageinfo", {User()});
  ASSERT_EQ(info.Data().Item(1).Length(), 1u) << "one clear recorded, by the honest run";
}

TEST_F(StageEnd, TheAdvertBonusPaysOncePerClearedRunAndOnlyAfterItsEnd) {
  const int64_t gold = ItemCount(kGold);
  const std::string key = Start();
  EXPECT_EQ(End(key, 3, 3, 95, true).Code(), 3) << "a run that never ended has no bonus";
  ASSERT_EQ(End(key, 3, 3, 95).Code(), 1);
  Reply bonus = End(key, 3, 3, 95, true, "Item|2|99999");
  ASSERT_EQ(bonus.Code(), 1);
  ASSERT_EQ(bonus.Root().FindObject("items").Length(), 1u);
  EXPECT_EQ(bonus.Root().FindObject("items").Item(0).Item(1).AsInteger(), 60) << "from the server's table";
  EXPECT_EQ(End(key, 3, 3, 95, true).Code(), 3) << "a second bonus for the same run";
  EXPECT_EQ(ItemCount(kGold), gold + 120);

  const std::string lost = Start();
  ASSERT_EQ(End(lost, 0, 2, 40).Code(), 1);
  EXPECT_EQ(End(lost, 0, 2, 40, true).Code(), 3) << "a lost run cleared nothing to double";
  EXPECT_EQ(ItemCount(kGold), gold + 120);
}

TEST_F(StageEnd, EachRequestIsOneLogLineAndClientTextCannotForgeOne) {
  engine::Log::SetLevel(engine::LogLevel::Info);
  LogLines log;
  const std::string forged = "Item|2|60\n[2026-01-01 00:00:00.000] [info] [Server] player 1 user.php forged\x1b[2J\x7f";
  const std::string key = Start();
  ASSERT_EQ(End(key, 3, 3, 95, false, forged).Code(), 1);
  Send("user.php", std::string(10000, 'm') + "\r\nsecond line", {User()});
  engine::Log::SetLevel(engine::LogLevel::Warn);

  std::vector<std::string> lines;
  std::istringstream all(log.All());
  for (std::string line; std::getline(all, line);) lines.push_back(line);
  // A line of its own starts with the log's time and level; the forged one may only stand inside
  // another line.
  const std::regex requestLine(R"(^\[[0-9: .-]+\] \[info\] \[Server\] player )");
  int requestLines = 0, forgedLines = 0;
  for (const std::string& line : lines) {
    if (std::regex_search(line, requestLine)) ++requestLines;
    if (line.find("forged") != std::string::npos) {
      ++forgedLines;
      EXPECT_NE(line.find("Item|2|60\\x0a[2026-01-01"), std::string::npos) << line;
      EXPECT_NE(line.find("\\x1b[2J\\x7f"), std::string::npos) << line;
    }
    EXPECT_LT(line.size(), 800u) << "a long client text is cut short: " << line.substr(0, 300);
    EXPECT_EQ(line.find(skey_), std::string::npos) << "no session key in the log";
  }
  EXPECT_EQ(requestLines, 3) << log.All();
  EXPECT_EQ(forgedLines, 1) << "the forged line shows only inside the warning about the reward text: " << log.All();
  EXPECT_NE(log.All().find("...(10013 bytes)"), std::string::npos) << "the unknown mode is cut at 200 bytes";
}

TEST(LogText, EscapesControlAndNonAsciiBytesAndCutsLongText) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\xc3\xa9t\xc3\xa9", "\\xc3\\xa9t\\xc3\\xa9"},
      {std::string(205, 'x'), std::string(200, 'x') + "...(205 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(bunker_server::LogText(c.in), c.out) << c.in;
}

}  // namespace
