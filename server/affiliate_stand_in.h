#pragma once
// The partner programme's endpoints as the stand-in server serves them, so that no test leaves
// the machine: product recommendations whose picture and impression addresses point back here,
// the impression hits, and a plain-text address trace. Faults are switched on by tests.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace bunker_server {

/// How the next recommendation requests are answered.
enum class AffiliateFault {
  None = 0,        ///< three products, two of them with both addresses
  EmptyBody = 1,   ///< 200 with nothing in it
  NotJson = 2,     ///< 200 with a body that is no JSON
  Code = 3,        ///< an answer with rCode 1001 and its rMessage
  NoProducts = 4,  ///< rCode 0 with an empty product list
  Status500 = 5,   ///< a server error
};

class AffiliateStandIn {
public:
  static constexpr int kFaultCode = 1001;
  static constexpr const char* kFaultMessage = "No recommendations right now";

  /// Adds the routes; `base` gives this server's address ("https://127.0.0.1:<port>").
  void Register(httplib::SSLServer& server, std::function<std::string()> base);

  void SetFault(AffiliateFault fault);
  /// Every recommendation request body, oldest first.
  std::vector<std::string> Bodies() const;
  /// Header "Content-Type" of the last recommendation request.
  std::string LastContentType() const;
  /// Impression hits per product id, in the order they came.
  std::vector<std::int64_t> Impressions() const;

private:
  std::string Answer(const std::string& base, AffiliateFault fault) const;

  mutable std::mutex m_mutex;
  AffiliateFault m_fault = AffiliateFault::None;
  std::vector<std::string> m_bodies;
  std::string m_contentType;
  std::vector<std::int64_t> m_impressions;
};

}  // namespace bunker_server
