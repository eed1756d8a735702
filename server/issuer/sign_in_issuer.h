#pragma once
// The stand-in sign-in provider: a program of its own beside the game server (never an endpoint
// of it), that plays the platform's sign-in service. It keeps an Ed25519 private key in its data
// folder, readable by its owner only, and signs identity tokens with it; it writes the public key
// beside it for the game server, which checks tokens with that alone. The client never holds the
// private key, so no token can be made from anything a client has.
//
// Like the service it stands in for, it vouches for the user its caller names: it is a stand-in
// for local play and tests, reached on loopback only; a server before real players checks the
// real providers' keys instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/services/sign_in_token.h"

namespace bunker_server {

class HttpFrame;

/// How the issuer is started.
struct IssuerOptions {
  std::string folder;             ///< data folder: keys and certificate (made when missing)
  std::string host = "127.0.0.1";
  int port = 0;                   ///< 0: a free port the system chooses
  int keep_alive_seconds = 5;
  /// Unix seconds (empty: the system clock).
  std::function<std::int64_t()> clock;
};

/// The issuer.
class SignInIssuer {
public:
  /// File names in the data folder.
  static constexpr const char* kPrivateKeyFile = "issuer-private.pem";
  static constexpr const char* kPublicKeyFile = "issuer-public.pem";

  /// Loads (or makes, at first start) the signing key and the TLS certificate; nothing, with
  /// `error`, when the folder cannot hold them or a key there does not read. A key that does not
  /// read is never replaced: tokens the server holds would stop checking.
  static std::unique_ptr<SignInIssuer> Create(const IssuerOptions& options, std::string* error = nullptr);
  ~SignInIssuer();
  SignInIssuer(const SignInIssuer&) = delete;
  SignInIssuer& operator=(const SignInIssuer&) = delete;

  /// Binds and serves on a thread of its own; true once it accepts connections.
  bool Start();
  void Stop();
  int Port() const { return m_port; }
  /// The certificate a client trusts.
  const std::string& CertificatePath() const { return m_certPath; }
  /// The public key the game server checks tokens with (PEM file).
  const std::string& PublicKeyPath() const { return m_publicPath; }

  /// A token for `sub` of `provider` ("Google", "Apple") made for application `aud`; empty for
  /// an unknown provider or a user id or audience out of bounds.
  std::string Issue(const std::string& provider, const std::string& sub, const std::string& aud) const;

private:
  SignInIssuer(IssuerOptions options, engine::services::SignInKey key);

  IssuerOptions m_options;
  engine::services::SignInKey m_key;
  std::string m_certPath;
  std::string m_tlsKeyPath;
  std::string m_publicPath;
  std::unique_ptr<HttpFrame> m_frame;
  std::thread m_thread;
  int m_port = 0;
};

}  // namespace bunker_server
