// bunker-server --clock-offset: the server's clock, and with it every answer's server time (the
// moment supplies are made, days and resets fall), runs the given seconds ahead of the machine's.
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/app/app_fixture.h"
#include "user/util/build_settings.h"
#include "user/util/msgpack_reader.h"
#include "user/util/utile_class_files.h"

namespace app_test {
namespace {

using ServerClockOffset = ProgramTest;

int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The server time of a configuration answer from a server started with `offset`.
int64_t AnsweredTime(const fs::path& folder, const std::string& offset) {
  // The server is given paths in this folder for its database, certificate and key, so each call
  // needs a folder of its own; the two runs of the first test use "ahead" and "behind".
  fs::create_directories(folder);
  RunningProgram server({{BUNKER_SERVER_PROGRAM, "--port", "0", "--db", (folder / "players.db").string(), "--cert",
                          (folder / "cert.crt").string(), "--key", (folder / "cert.key").string(), "--clock-offset", offset}});
  // Blocks until the server prints its first line, so the client below has a port to connect to.
  // If the server ends first, the line does not match and the result stays -1.
  const std::string line = server.ReadOutputLine();
  std::smatch m;
  const std::regex ready("listening on https://127\\.0\\.0\\.1:([0-9]+)");
  int64_t answered = -1;
  if (std::regex_search(line, m, ready)) {
    httplib::SSLClient client("127.0.0.1", std::stoi(m[1].str()));
    // The client verifies against the certificate file in this run's folder, so the connection
    // holds only with the server started above.
    client.set_ca_cert_path((folder / "cert.crt").string().c_str());
    client.enable_server_certificate_verification(true);
    const Utile_Class_Files cipher({}, BuildSettings::Builtin(), nullptr);
    const nlohmann::json record{{"mode", "conf"}, {"skey", ""}, {"data", nlohmann::json::array()}};
    const auto res = client.Post("/user.php", httplib::Params{{"q", cipher.EncryptByte(record.dump(), 0)}});
    MsgPackDocument doc;
    if (res && res->status == 200 && doc.DecodeFromBytes(std::string_view(res->body)))
      answered = doc.Root().FindObject("sdata").Item(0).AsInteger();
  }
  // FinishAll reads both streams to their ends, which come when the server exits, so the stop
  // request has to go first.
  server.Terminate();
  RunningProgram::FinishAll({&server});
  return answered;
}

TEST_F(ServerClockOffset, TheOffsetSwitchMovesEveryAnswersServerTime) {
  constexpr int64_t kDayAndAnHour = 90'000;
  // The two readings bracket both server runs, so each answer must lie between them once shifted.
  // The switch takes seconds and the answer is in milliseconds: 90'000 s becomes 90'000'000 ms,
  // that is 25 hours.
  const int64_t before = SystemNowMs();
  const int64_t ahead = AnsweredTime(root_ / "ahead", std::to_string(kDayAndAnHour));
  const int64_t behind = AnsweredTime(root_ / "behind", "-3600");
  const int64_t after = SystemNowMs();
  // A run that got no usable answer returns -1 and stops the test here, before the range checks.
  ASSERT_GT(ahead, 0);
  ASSERT_GT(behind, 0);
  EXPECT_GE(ahead, before + kDayAndAnHour * 1'000);
  EXPECT_LE(ahead, after + kDayAndAnHour * 1'000);
  EXPECT_GE(behind, before - 3'600'000);
  EXPECT_LE(behind, after - 3'600'000);
}

TEST_F(ServerClockOffset, AnOffsetThatIsNoNumberOrBeyondACenturyIsRefused) {
  // One word, one fraction, and one whole number that is too large: 4000000000 seconds are about
  // 126 years.
  for (const char* offset : {"soon", "1.5", "4000000000"}) {
    SCOPED_TRACE(offset);
    const ProgramResult run = RunProgram({{BUNKER_SERVER_PROGRAM, "--port", "0", "--db", (root_ / "x.db").string(),
                                           "--clock-offset", offset}});
    EXPECT_NE(run.exitCode, 0) << run.Describe();
    EXPECT_NE(run.err.find("--clock-offset"), std::string::npos) << run.Describe();
    EXPECT_FALSE(fs::exists(root_ / "x.db")) << "nothing started";
  }
}

}  // namespace
}  // namespace app_test
