// bunker-issuer: the stand-in sign-in provider on loopback (see sign_in_issuer.h).
// Its first line of standard output, written once it listens, is
// "bunker-issuer listening on https://127.0.0.1:<port>"; the next lines name its certificate and
// the public key the game server checks tokens with. Log lines go to standard error.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

#include "server/issuer/sign_in_issuer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;  // set by the signal handler only
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"Stand-in sign-in provider: signs the identity tokens the stand-in game server checks"};
  bunker_server::IssuerOptions options;
  app.add_option("--data", options.folder, "Folder of its signing key and certificate; made when missing")->required();
  app.add_option("--port", options.port, "Port on 127.0.0.1 (default 0: a free port, printed on the first line)")
      ->check(CLI::Range(0, 65535));
  CLI11_PARSE(app, argc, argv);

  std::string error;
  auto issuer = bunker_server::SignInIssuer::Create(options, &error);
  if (!issuer) {
    std::fprintf(stderr, "bunker-issuer: %s\n", error.c_str());
    return 1;
  }
  if (!issuer->Start()) {
    std::fprintf(stderr, "bunker-issuer: cannot listen on port %d\n", options.port);
    return 1;
  }
  std::printf("bunker-issuer listening on https://127.0.0.1:%d\ncertificate: %s\npublic key: %s\n", issuer->Port(),
              issuer->CertificatePath().c_str(), issuer->PublicKeyPath().c_str());
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  issuer->Stop();
  return 0;
}
