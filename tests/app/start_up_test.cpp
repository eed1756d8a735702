// The game's start-up beside its stand-in server: a port of its own each time, two games side by
// side, a port taken by something else, a file-size limit, and the command line's own words.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include "tests/app/app_fixture.h"
#include "user/util/build_settings.h"

namespace app_test {
namespace {

// A plain listener that accepts nothing: a port something else on the machine holds.
class PlainListener {
public:
  explicit PlainListener(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0) {
      Close();
      return;
    }
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~PlainListener() { Close(); }
  int Port() const { return port_; }

private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  int port_ = 0;
};

int PortOf(const std::string& url) {
  const auto colon = url.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
}

using StartUp = ProgramTest;

TEST_F(StartUp, TwoGamesWithTwoDataFoldersReachTheLobbySideBySide) {
  RunningProgram first(GameToLobby(root_ / "first"));
  RunningProgram second(GameToLobby(root_ / "second"));
  ASSERT_TRUE(first.Started() && second.Started());
  const std::vector<ProgramResult> runs = RunningProgram::FinishAll({&first, &second});
  for (const ProgramResult& run : runs) {
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_NE(run.err.find(kInTheLobby), std::string::npos) << run.Describe();
    EXPECT_GT(SignedInPlayer(run.err), 0) << run.Describe();
    EXPECT_EQ(run.out, "") << "log lines go to standard error";
  }
  // Each talked to its own server, which keeps its own player in its own folder.
  EXPECT_NE(GameServerOf(runs[0].err), GameServerOf(runs[1].err));
  for (const char* folder : {"first", "second"}) {
    EXPECT_TRUE(fs::exists(root_ / folder / "server" / "players.db")) << folder;
    EXPECT_TRUE(fs::exists(root_ / folder / "secure.dat")) << folder;
  }
  EXPECT_NE(ReadFile(root_ / "first" / "secure.dat"), ReadFile(root_ / "second" / "secure.dat"))
      << "two players, two sign-in keys";
}

TEST_F(StartUp, AtTheEndTheGameClosesItsConnectionsAndItsStandInServerClosesItsDatabase) {
  // The server is asked to stop once the game has let go of its connections, so it ends by
  // itself and takes its database's journal files with it; it is never killed.
  const ProgramResult run = RunProgram({GameToLobby(root_ / "data")});
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  EXPECT_NE(run.err.find(kInTheLobby), std::string::npos) << run.Describe();
  EXPECT_EQ(run.err.find("it was killed"), std::string::npos) << run.Describe();
  EXPECT_TRUE(fs::exists(root_ / "data" / "server" / "players.db"));
  for (const char* journal : {"players.db-wal", "players.db-shm"})
    EXPECT_FALSE(fs::exists(root_ / "data" / "server" / journal)) << journal << " was left behind";
}

TEST_F(StartUp, APortTakenByAnotherProgramDoesNotKeepTheGameFromTheLobby) {
  // Something else listens on a port, and on the build's development address when that is free
  // (it is the port the game's server once always took).
  const PlainListener anyPort(0);
  const PlainListener devPort(PortOf(BuildSettings::Builtin().serverDev));
  ASSERT_GT(anyPort.Port(), 0);
  const ProgramResult run = RunProgram({GameToLobby(root_ / "data")});
  EXPECT_EQ(run.exitCode, 0) << run.Describe();
  EXPECT_NE(run.err.find(kInTheLobby), std::string::npos) << run.Describe();
  const int port = PortOf(GameServerOf(run.err));
  EXPECT_GT(port, 0) << run.Describe();
  EXPECT_NE(port, anyPort.Port());
  EXPECT_NE(port, PortOf(BuildSettings::Builtin().serverDev));
}

// The stand-in server started by the test on a free port, as `--server` names one.
class OwnServer {
public:
  explicit OwnServer(const fs::path& folder)
      : program_({{BUNKER_SERVER_PROGRAM, "--port", "0", "--db", (folder / "players.db").string(), "--cert",
                   (folder / "cert.crt").string(), "--key", (folder / "cert.key").string(), "--tables",
                   BUNKER_RESOURCE_DIR}}),
        certificate_((folder / "cert.crt").string()) {
    const std::string line = program_.ReadOutputLine();
    const std::regex ready("bunker-server listening on (https://127\\.0\\.0\\.1:[0-9]+)");
    std::smatch m;
    if (std::regex_search(line, m, ready)) url_ = m[1].str();
  }
  ~OwnServer() {
    program_.Terminate();
    RunningProgram::FinishAll({&program_});
  }
  const std::string& Url() const { return url_; }
  const std::string& Certificate() const { return certificate_; }

private:
  RunningProgram program_;
  std::string certificate_;
  std::string url_;
};

TEST_F(StartUp, AFileSizeLimitIsAReportedErrorNeverTheEndOfTheProgram) {
  // The server beside the test has no limit; the game under the limit reaches its first settings
  // save (the terms accepted), reports that it failed and plays on to the lobby.
  fs::create_directories(root_ / "server");
  const OwnServer server(root_ / "server");
  ASSERT_FALSE(server.Url().empty());
  struct LimitCase {
    const char* name;
    std::vector<std::string> argv;
    int exitCode;
    std::vector<const char*> says;
  };
  // The sign-in that could not be kept is told to the player in a notice, closed before the tap.
  std::vector<std::string> toLobby = GameToLobby(root_ / "game", {"--server", server.Url(), "--server-ca", server.Certificate()});
  const auto tap = std::find(toLobby.begin(), toLobby.end(), "UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_NE(tap, toLobby.end());
  toLobby.insert(tap - 1, {"--click", "UIMng/MsgBox/Msg_Notice/Frame/BtnOK"});
  const LimitCase cases[] = {
      {"the game against a server of its own",
       toLobby,
       0,
       {"settings.dat", "File too large", "the guest id could not be stored", kInTheLobby}},
      {"the game that starts its stand-in server, which cannot open its database",
       GameToLobby(root_ / "with-server"),
       1,
       {"the stand-in server ended before it was ready (it exited with status 1)"}},
      {"the stand-in server alone",
       {BUNKER_SERVER_PROGRAM, "--port", "0", "--db", (root_ / "alone" / "players.db").string(), "--tables",
        BUNKER_RESOURCE_DIR},
       1,
       {"cannot open the database"}},
  };
  fs::create_directories(root_ / "alone");
  for (const LimitCase& row : cases) {
    SCOPED_TRACE(row.name);
    ProgramSpec spec{row.argv};
    spec.fileSizeLimit = 0;
    const ProgramResult run = RunProgram(spec);
    ASSERT_EQ(run.signal, 0) << run.Describe();
    EXPECT_EQ(run.exitCode, row.exitCode) << run.Describe();
    for (const char* piece : row.says) EXPECT_NE(run.err.find(piece), std::string::npos) << piece << "\n" << run.Describe();
  }
}

TEST_F(StartUp, CommandLineMistakesAreRefusedInAPersonsWords) {
  struct MistakeCase {
    std::vector<std::string> argv;
    const char* says;  ///< the whole first line of standard error
  };
  const std::string data = (root_ / "data").string();
  const MistakeCase cases[] = {
      {{"--frames", "-1"}, "--frames must be 0 or more, not -1"},
      {{"--frames", "ten"}, "--frames must be a whole number, not 'ten'"},
      {{"--seed", "-1"}, "--seed must be 0 or more, not -1"},
      {{"--seed", "18446744073709551616"}, "--seed must be from 0 to 18446744073709551615, not 18446744073709551616"},
      {{"battle", "--stage", "0"}, "--stage must be 1 or more, not 0"},
      {{"battle", "--stage", "99999999999"}, "--stage must be from 1 to 2147483647, not 99999999999"},
      {{"battle", "--stage", "1e3"}, "--stage must be a whole number, not '1e3'"},
      {{"battle", "--seed", "-5"}, "--seed must be 0 or more, not -5"},
      {{"battle", "--max-frames", "0"}, "--max-frames must be 1 or more, not 0"},
      {{"battle", "--speed", "5"}, "--speed must be 1, 1.5, 2 or 3, not '5'"},
      {{"battle", "--deck", "1,x"}, "battle: a hero number in --deck must be a whole number, not 'x'"},
      {{"battle", "--deck", "1,2,99", "--data", data + "/a"}, "battle: --deck names hero 99, which is not in the hero table"},
      {{"battle", "--stage", "998", "--data", data + "/b"},
       "battle: --stage 998 is not in the stage table (neither a stage number nor a stage index)"},
  };
  for (const MistakeCase& row : cases) {
    std::vector<std::string> argv{BUNKER_PROGRAM};
    argv.insert(argv.end(), row.argv.begin(), row.argv.end());
    SCOPED_TRACE(row.says);
    const ProgramResult run = RunProgram({argv});
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), row.says) << run.Describe();
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace app_test
