#pragma once
// A self-signed TLS certificate made at set-up, for the loopback stand-in server and its tests.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::net {

/// Paths of a certificate and its private key, both PEM.
struct CertificateFiles {
  std::filesystem::path certificate;  ///< also the file a client trusts (`HttpSettings::ca_file`)
  std::filesystem::path private_key;  ///< written readable by the owner only
};

/// Makes a fresh P-256 key and a self-signed certificate for it, valid from a minute ago for
/// `valid_days`, with the subject alternative names `alt_names` in OpenSSL's form
/// ("DNS:localhost,IP:127.0.0.1"), and writes "<stem>.crt" and "<stem>.key" into `dir`.
/// Returns nothing (and logs) on failure.
std::optional<CertificateFiles> MakeSelfSignedCertificate(const std::filesystem::path& dir, std::string_view stem,
                                                          std::string_view alt_names = "DNS:localhost,IP:127.0.0.1",
                                                          int valid_days = 30);

}  // namespace engine::net
