/*
 * Has openssl make a throw-away authority and two server certificates in a temporary folder on
 * first use, and builds from that authority the configuration that test clients trust.
 */
#include "support/certificates.hpp"

#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

// The folder arrives as $0, the first argument after the script of sh -c. set -e ends the script
// at the first command that fails.
constexpr const char* kRecipe = R"(
  set -e; cd "$0"
  for key in ca.key key.pem; do openssl genpkey -algorithm ec -pkeyopt ec_paramgen_curve:P-256 -out $key; done
  openssl req -x509 -key ca.key -days 2 -out ca.pem -subj '/CN=Test CA' -addext keyUsage=critical,keyCertSign
  sign() {
    openssl req -x509 -key key.pem -days 2 -out "$1" -subj /CN=server -CA ca.pem -CAkey ca.key \
      -addext basicConstraints=CA:FALSE -addext extendedKeyUsage=serverAuth -addext "subjectAltName=$2"
  }
  sign cert.pem DNS:localhost,IP:127.0.0.1
  sign elsewhere.pem DNS:elsewhere.invalid
)";

struct Certificates {
  Certificates() { run_process({"sh", "-c", kRecipe, folder.path()}); }

  TempDir folder;
};

}  // namespace

const std::filesystem::path& certificate_folder() {
  static const Certificates kCertificates;
  return kCertificates.folder.path();
}

net::TlsConfig trusted_tls() {
  static const auto kConfig = net::build_tls_client_config({certificate_folder() / "ca.pem"}).value();
  return kConfig;
}

}  // namespace velmor::test
