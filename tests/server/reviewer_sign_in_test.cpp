// The store reviewer's sign-in on the stand-in server: only the server's own reviewer code, a
// setting of the server, signs in, and always to the one reviewer account whatever identity the
// request names; a server without a code takes none. The code is neither answered with the
// configuration nor written to the log.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>

#include "server_fixture.h"

namespace {

constexpr const char* kCode = "abcd1234";

// Lines logged while it lives.
class LogLines {
public:
  LogLines() : m_Sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    spdlog::default_logger()->sinks().push_back(m_Sink);
  }
  ~LogLines() { std::erase(spdlog::default_logger()->sinks(), m_Sink); }
  bool Contains(const std::string& text) const {
    const std::vector<std::string> lines = m_Sink->last_formatted();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_Sink;
};

class ReviewerSignIn : public server_test::ServerFixture {
protected:
  bunker_server::ServerOptions Options() const override {
    bunker_server::ServerOptions o = ServerFixture::Options();
    o.reviewer_code = serverCode_;
    return o;
  }
  void SetUp() override {}  // each test starts its server with the code it needs
  void Start(std::string serverCode) {
    serverCode_ = std::move(serverCode);
    dir_ = server_test::FreshDir("reviewer");
    StartServer();
  }
  server_test::Reply SignIn(const std::string& identity, const std::string& code) {
    return Send("user.php", "userauth", {identity, "udid", "-2", "KR", "2", "en", "", "1", code});
  }

  std::string serverCode_;
};

TEST_F(ReviewerSignIn, OnlyTheServersOwnCodeSignsIn) {
  struct Case {
    const char* serverCode;
    const char* typed;
    bool signsIn;
  };
  const Case cases[] = {
      {kCode, kCode, true},
      {kCode, "abcd1235", false},
      {kCode, "abcd12345", false},
      {kCode, "ABCD1234", false},
      {kCode, "", false},
      {"", "", false},
      {"", kCode, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("server code '") + c.serverCode + "', typed '" + c.typed + "'");
    Start(c.serverCode);
    if (HasFatalFailure()) return;
    LogLines log;
    const server_test::Reply r = SignIn("inspects", c.typed);
    ASSERT_TRUE(r.decoded);
    if (c.signsIn) {
      EXPECT_EQ(r.Retcd(), 0);
      EXPECT_GT(r.Data().Item(0).AsInteger(), 0);
    } else {
      EXPECT_NE(r.Retcd(), 0);
      std::optional<std::int64_t> account;
      server_->Rules().Store().Read([&] {
        account = server_->Rules().Store().FindAccount(-2, "reviewer");
        return true;
      });
      EXPECT_FALSE(account.has_value()) << "a refused sign-in makes no account";
      EXPECT_TRUE(log.Contains("reviewer sign-in refused"));
    }
    if (*c.typed != '\0') {
      EXPECT_FALSE(log.Contains(c.typed)) << "the typed code is never logged";
    }
    EXPECT_FALSE(log.Contains(kCode)) << "the server's code is never logged";
    TearDown();
  }
}

TEST_F(ReviewerSignIn, EverySignInReachesTheOneReviewerAccount) {
  Start(kCode);
  if (HasFatalFailure()) return;
  const server_test::Reply first = SignIn("inspects", kCode);
  const server_test::Reply again = SignIn("somebody-elses-identity", kCode);
  ASSERT_TRUE(first.decoded && again.decoded);
  ASSERT_EQ(first.Retcd(), 0);
  ASSERT_EQ(again.Retcd(), 0);
  EXPECT_EQ(first.Data().Item(0).AsInteger(), again.Data().Item(0).AsInteger());
  // A guest install of that identity is somebody else (and too short an install id anyway).
  const server_test::Reply guest = GuestSignIn("inspects-as-a-guest-000000");
  ASSERT_TRUE(guest.decoded);
  ASSERT_EQ(guest.Retcd(), 0);
  EXPECT_NE(guest.Data().Item(0).AsInteger(), first.Data().Item(0).AsInteger());
  TearDown();
}

TEST_F(ReviewerSignIn, TheCodeIsNotInTheConfigurationAnswer) {
  Start(kCode);
  if (HasFatalFailure()) return;
  const server_test::Reply conf = Send("user.php", "conf", nlohmann::json::array());
  ASSERT_TRUE(conf.decoded);
  ASSERT_EQ(conf.Retcd(), 0);
  EXPECT_GT(conf.Data().Length(), 0u);
  EXPECT_EQ(conf.body.find(kCode), std::string::npos);
  TearDown();
}

}  // namespace
