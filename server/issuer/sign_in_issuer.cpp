#include "server/issuer/sign_in_issuer.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/atomic_file.h"
#include "engine/net/self_signed_certificate.h"
#include "engine/services/sign_in_token_source.h"
#include "server/http_frame.h"

namespace bunker_server {
namespace {

constexpr std::size_t kMaxUserId = 128;
constexpr std::size_t kMaxAudience = 256;
constexpr std::uint64_t kMaxKeyFile = 16 * 1024;

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The signing key of the folder: read when there is one, else made and stored (owner only).
std::optional<engine::services::SignInKey> FolderKey(const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path path = folder / SignInIssuer::kPrivateKeyFile;
  const engine::ReadResult read = engine::ReadWholeFile(path, kMaxKeyFile);
  if (read.bytes) {
    std::optional<engine::services::SignInKey> key = engine::services::SignInKey::FromPem(*read.bytes);
    if (!key || !key->IsPrivate()) {
      if (error) *error = path.string() + " holds no Ed25519 private key; it is left as it is";
      return std::nullopt;
    }
    return key;
  }
  if (!read.missing) {
    if (error) *error = "cannot read " + path.string() + ": " + read.error;
    return std::nullopt;
  }
  std::optional<engine::services::SignInKey> key = engine::services::SignInKey::Generate();
  if (!key) {
    if (error) *error = "cannot make a signing key";
    return std::nullopt;
  }
  const engine::SaveResult saved = engine::AtomicFile::Write(path, key->PrivatePem(), 0600);
  if (!saved.ok) {
    if (error) *error = "cannot store " + path.string() + ": " + saved.error;
    return std::nullopt;
  }
  engine::Log::Info("[Issuer] made a signing key: {}", path.string());
  return key;
}

/// True when the certificate file reads and is valid for at least another day.
bool CertificateUsable(const std::filesystem::path& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (cert == nullptr) return false;
  time_t at = std::time(nullptr) + 24 * 3600;
  const bool ok = X509_cmp_time(X509_get0_notAfter(cert), &at) > 0;
  X509_free(cert);
  return ok;
}

}  // namespace

std::unique_ptr<SignInIssuer> SignInIssuer::Create(const IssuerOptions& options, std::string* error) {
  const std::filesystem::path folder(options.folder);
  std::error_code ec;
  if (options.folder.empty() || (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))) {
    if (error) *error = "the folder '" + options.folder + "' cannot be made";
    return nullptr;
  }
  std::optional<engine::services::SignInKey> key = FolderKey(folder, error);
  if (!key) return nullptr;
  std::unique_ptr<SignInIssuer> out(new SignInIssuer(options, std::move(*key)));
  if (!out->m_options.clock) out->m_options.clock = SystemSeconds;
  // The public half is written at every start, so it always matches the key.
  out->m_publicPath = (folder / kPublicKeyFile).string();
  const engine::SaveResult savedPublic = engine::AtomicFile::Write(out->m_publicPath, out->m_key.PublicPem(), 0644);
  if (!savedPublic.ok) {
    if (error) *error = "cannot store " + out->m_publicPath + ": " + savedPublic.error;
    return nullptr;
  }
  // The TLS certificate is made at first start, and again when it no longer loads or is about to
  // expire.
  out->m_certPath = (folder / "issuer-tls.crt").string();
  out->m_tlsKeyPath = (folder / "issuer-tls.key").string();
  if (!std::filesystem::exists(out->m_tlsKeyPath, ec) || !CertificateUsable(out->m_certPath)) {
    const std::optional<engine::net::CertificateFiles> cert =
        engine::net::MakeSelfSignedCertificate(folder, "issuer-tls", "DNS:localhost,IP:127.0.0.1", 365);
    if (!cert) {
      if (error) *error = "cannot make a certificate in " + folder.string();
      return nullptr;
    }
    out->m_certPath = cert->certificate.string();
    out->m_tlsKeyPath = cert->private_key.string();
  }
  return out;
}

SignInIssuer::SignInIssuer(IssuerOptions options, engine::services::SignInKey key)
    : m_options(std::move(options)), m_key(std::move(key)) {}

SignInIssuer::~SignInIssuer() { Stop(); }

std::string SignInIssuer::Issue(const std::string& provider, const std::string& sub, const std::string& aud) const {
  const std::optional<engine::services::PlatformAccount> account = engine::services::ParsePlatformAccount(provider);
  if (!account || sub.empty() || sub.size() > kMaxUserId || aud.empty() || aud.size() > kMaxAudience) return {};
  const std::int64_t now = m_options.clock();
  return engine::services::IssueSignInToken({*account, sub, aud, std::string(engine::services::kStandInTokenIssuer), now,
                                             now + engine::services::kStandInTokenLifetime},
                                            m_key);
}

bool SignInIssuer::Start() {
  if (m_frame) return false;
  HttpFrameOptions frameOptions;
  frameOptions.cert_path = m_certPath;
  frameOptions.key_path = m_tlsKeyPath;
  frameOptions.keep_alive_seconds = m_options.keep_alive_seconds;
  frameOptions.max_body = 4096;
  frameOptions.max_workers = 64;
  m_frame = HttpFrame::Create(frameOptions);
  if (!m_frame) return false;
  HttpFrame* frame = m_frame.get();
  frame->Server().Post("/token", [this, frame](const httplib::Request& req, httplib::Response& res) {
    frame->RequestIn(req);
    const auto field = [&](const char* name) {
      return req.get_param_value_count(name) == 1 ? req.get_param_value(name) : std::string();
    };
    const std::string token = Issue(field("provider"), field("sub"), field("aud"));
    if (token.empty()) {
      res.status = 400;
      res.set_content("no token for that", "text/plain");
      return;
    }
    engine::Log::Info("[Issuer] issued a {} token", field("provider") == "Apple" ? "Apple" : "Google");
    res.set_content(token, "text/plain");
  });
  const int port = frame->Bind(m_options.host, m_options.port);
  if (port <= 0) {
    engine::Log::Error("[Issuer] cannot bind {}:{}", m_options.host, m_options.port);
    m_frame.reset();
    return false;
  }
  m_port = port;
  m_thread = std::thread([frame] { frame->Listen(); });
  for (int i = 0; i < 5000 && !frame->IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return frame->IsRunning();
}

void SignInIssuer::Stop() {
  if (m_frame) {
    while (m_thread.joinable() && !m_frame->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_frame->Stop();
  }
  if (m_thread.joinable()) m_thread.join();
  m_frame.reset();
}

}  // namespace bunker_server
