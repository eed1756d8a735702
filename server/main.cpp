// bunker-server: the stand-in game server on loopback.
// Its first line of standard output, written once its certificate is on disk and it listens, is
// "bunker-server listening on https://127.0.0.1:<port>": a program that started it with
// `--port 0` (a free port the system chooses) reads the port from there. Log lines go to
// standard error.
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <cstdio>

#include "engine/core/log.h"
#include "server/game_server.h"

namespace {
// A signal handler may portably write only a volatile sig_atomic_t or a lock-free atomic; the wait
// loop in main polls this one.
volatile std::sig_atomic_t g_stop = 0;  // set by the signal handler only
// Stores the flag and nothing else, because locking, allocating or logging inside a handler can
// deadlock; the shutdown itself runs on the main thread.
void OnSignal(int) { g_stop = 1; }
}  // namespace

// Exits with 2 for an unusable reviewer code file or fault text, 1 when the server cannot be
// created or cannot listen, and 0 after a stop signal; command-line errors use CLI11's own codes.
int main(int argc, char** argv) {
  // A write that fails (a file-size limit, a reader that went away) is a reported error, never
  // the end of the process.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"Stand-in game server for the bunker client (HTTPS on loopback)"};
  bunker_server::ServerOptions options;
  // CLI11 leaves a variable untouched when its option is absent, so values set before parsing are
  // the defaults.
  options.port = 0;
  std::string fault = "none";
  std::int64_t clockOffset = 0;
  app.add_option("--port", options.port, "Port on 127.0.0.1 (default 0: a free port the system chooses, printed on the first line)")->check(CLI::Range(0, 65535));
  app.add_option("--db", options.db, "SQLite file of the players' state");
  app.add_option("--cert", options.cert, "Certificate (PEM); made when missing");
  app.add_option("--key", options.key, "Private key (PEM); made when missing");
  app.add_option("--tables", options.tables, "Resource folder holding Datas/ (the packed tables)");
  std::string newAccount;
  app.add_option("--new-account", newAccount,
                 "What a new account starts with (JSON; default: accounts/NewAccount.json of --tables, or "
                 "the starting energy alone without --tables)");
  app.add_option("--patches", options.patches, "Folder of the patch files served under /patch/ (default: none)");
  app.add_option("--signin-key", options.signin_key,
                 "Public key (PEM) of the sign-in provider, bunker-issuer's issuer-public.pem (default: guests only)");
  std::string reviewerCodeFile;
  app.add_option("--reviewer-code-file", reviewerCodeFile,
                 "File holding the store reviewer's sign-in code on its first line (default: no reviewer sign-in)");
  app.add_option("--fault", fault,
                 "Fault: none, delay[:ms], http[:status], notmsgpack, ban[:n], retcd[:n], servercheck; "
                 "'x<count>' limits it to that many requests");
  // The bound is 36,500 days either way, so the later conversion to milliseconds stays far inside
  // 64 bits.
  app.add_option("--clock-offset", clockOffset,
                 "Seconds added to the server clock (days, supplies and resets then fall as at that moment)")
      ->check(CLI::Range(-3'153'600'000LL, 3'153'600'000LL));
  // The macro returns from main on a bad option and on --help, before any file is opened.
  CLI11_PARSE(app, argc, argv);
  // An explicit path wins over the one derived from the tables folder: `--tables res` alone gives
  // res/accounts/NewAccount.json.
  options.new_account = !newAccount.empty()         ? newAccount
                        : !options.tables.empty() ? (std::filesystem::path(options.tables) / "accounts" / "NewAccount.json").string()
                                                  : std::string();
  // The offset is added on every call, so the shifted clock keeps running: 86400 puts it
  // 86,400,000 ms ahead.
  if (clockOffset != 0)
    options.clock = [offsetMs = clockOffset * 1'000] {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + offsetMs;
    };

  if (!reviewerCodeFile.empty()) {
    std::ifstream in(reviewerCodeFile);
    std::string code;
    // A file of zero bytes fails here too, since getline then extracts nothing; a blank first line
    // passes and is caught after the trimming.
    if (!in || !std::getline(in, code)) {
      std::fprintf(stderr, "bunker-server: cannot read the reviewer code file %s\n", reviewerCodeFile.c_str());
      return 2;
    }
    while (!code.empty() && (code.back() == '\r' || code.back() == ' ' || code.back() == '\t')) code.pop_back();
    if (code.empty()) {
      std::fprintf(stderr, "bunker-server: the reviewer code file %s holds no code\n", reviewerCodeFile.c_str());
      return 2;
    }
    options.reviewer_code = std::move(code);
  }

  // Parsed before the server is created, so a mistyped fault ends the run with nothing started.
  const std::optional<bunker_server::ServerFault> parsed = bunker_server::ServerFault::Parse(fault);
  if (!parsed) {
    std::fprintf(stderr, "bunker-server: unknown fault '%s'\n", fault.c_str());
    return 2;
  }
  options.fault = *parsed;
  std::string error;
  auto server = bunker_server::GameServer::Create(options, &error);
  if (!server) {
    std::fprintf(stderr, "bunker-server: %s\n", error.c_str());
    return 1;
  }
  // Listening comes before the announcement because a requested port 0 becomes a real number only
  // then; the line below therefore asks the server for its port.
  if (!server->Start()) {
    std::fprintf(stderr, "bunker-server: cannot listen on port %d\n", options.port);
    return 1;
  }
  std::printf("bunker-server listening on https://127.0.0.1:%d\ncertificate (trust it as the CA file): %s\n",
              server->Port(), server->CertificatePath().c_str());
  // Standard output into a pipe is fully buffered, so without this flush a program waiting for the
  // port would not see the line.
  std::fflush(stdout);
  // Until here both signals keep their default action; from here they end the loop, which looks at
  // the flag about every 100 ms, and lead to Stop.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server->Stop();
  return 0;
}
