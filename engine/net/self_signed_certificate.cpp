/*
 * Builds a P-256 key and a certificate signed with that same key, then writes both as PEM files.
 * MakeSelfSignedCertificate derives the two paths and hands them to Build, which fills in the
 * certificate, signs it and only then touches the disk. A failed check ends the work through Fail,
 * and Owned frees the OpenSSL objects on the way out.
 */
#include "engine/net/self_signed_certificate.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine::net {

namespace {

// The overloads pick the OpenSSL free function by pointer type, so a new type held in Owned needs
// its own overload here.
struct Deleters {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
  void operator()(BIGNUM* p) const { BN_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Deleters>;

bool AddExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is both issuer and subject. The "hash" identifier is computed from its public
  // key, so that key must be set before this runs.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  Owned<X509_EXTENSION> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
  return ext != nullptr && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool Fail(const char* what) {
  Log::Error("[Net] certificate: {} failed", what);
  return false;
}

bool Build(const std::filesystem::path& dir, const CertificateFiles& files, std::string_view alt_names,
           int valid_days) {
  Owned<EVP_PKEY> key(EVP_EC_gen("P-256"));
  if (!key) return Fail("key generation");
  Owned<X509> cert(X509_new());
  if (!cert || X509_set_version(cert.get(), 2) != 1) return Fail("certificate set-up");

  unsigned char serial_bytes[16];
  if (RAND_bytes(serial_bytes, sizeof serial_bytes) != 1) return Fail("serial number");
  serial_bytes[0] &= 0x7F;  // positive
  Owned<BIGNUM> serial(BN_bin2bn(serial_bytes, sizeof serial_bytes, nullptr));
  if (!serial || BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())) == nullptr) {
    return Fail("serial number");
  }
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  // 30 days become 2,592,000 seconds. The cast comes before the multiplication because a 32-bit
  // int would overflow beyond 24,855 days.
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(valid_days) * 24 * 3600);
  if (X509_set_pubkey(cert.get(), key.get()) != 1) return Fail("public key");

  // This points into the certificate itself, so the entries added below change it directly and the
  // name must not be freed.
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Bunker loopback"), -1,
                             -1, 0);
  // Copies the name, so it has to follow both entries for issuer and subject to match.
  X509_set_issuer_name(cert.get(), name);

  // It signs itself, so it is its own trust anchor: a CA that may sign, also a TLS server.
  if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
      !AddExtension(cert.get(), NID_subject_key_identifier, "hash") ||
      !AddExtension(cert.get(), NID_subject_alt_name, std::string(alt_names))) {
    return Fail("extensions");
  }
  // The signature covers the fields set above; changing one after this line would make it invalid.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return Fail("signature");

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Fail("folder creation");
  {
    Owned<BIO> out(BIO_new_file(files.certificate.c_str(), "w"));
    if (!out || PEM_write_bio_X509(out.get(), cert.get()) != 1) return Fail("certificate write");
  }
  {
    // The key is created readable by the owner only.
    const int fd = ::open(files.private_key.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // open applies its mode only to a file it creates; fchmod also narrows one that already
    // existed.
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
      if (fd >= 0) ::close(fd);
      return Fail("key file creation");
    }
    // BIO_CLOSE hands the descriptor to the BIO, so it is closed by hand only when no BIO was
    // made.
    Owned<BIO> out(BIO_new_fd(fd, BIO_CLOSE));
    if (!out) ::close(fd);
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
      return Fail("key write");
    }
  }
  return true;
}

}  // namespace

std::optional<CertificateFiles> MakeSelfSignedCertificate(const std::filesystem::path& dir, std::string_view stem,
                                                          std::string_view alt_names, int valid_days) {
  CertificateFiles files{dir / (std::string(stem) + ".crt"), dir / (std::string(stem) + ".key")};
  if (!Build(dir, files, alt_names, valid_days)) return std::nullopt;
  return files;
}

}  // namespace engine::net
