#pragma once
// The partner programme's product recommendations behind the affiliate mails: the request is
// posted as JSON with the device's facts, the last answer is kept, one product is picked for the
// mail page, and its impression is reported once shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/routine.h"

namespace engine::net {
class Http;
}

/// What the request is made of, read when it is made.
struct CoupangFacts {
  std::string bundleId;  ///< the application's package identifier
  std::string adid;      ///< the advertising id as looked up ("" while not loaded)
  std::string ua;        ///< the device's web user agent
  std::string puid;      ///< the player's server identifier
  std::string subId;     ///< the server configuration's COUPANG_REWARD_SUBID ("" when unset)
};

/// Where the request goes and what it reads; every function may be empty.
struct CoupangSetup {
  engine::net::Http* http = nullptr;      ///< must outlive the manager
  std::string host;                       ///< base address of the programme (a build setting)
  std::string subId;                      ///< the build's sub-identifier
  std::function<CoupangFacts()> facts;
  std::function<double()> serverTimeMilli;
  std::function<int(int, int)> random;    ///< uniform in [min, max)
};

class CoupangReward : public ClassMng {
public:
  static constexpr std::string_view kRecoPath = "/coupang/reco/v2";
  static constexpr std::string_view kTracePath = "/cdn-cgi/trace";
  static constexpr std::string_view ZERO_ADID = "00000000-0000-0000-0000-000000000000";
  static constexpr long kTimeoutMs = 10'000;

  struct Product {
    int64_t productId = 0;
    std::string productName;
    int64_t productPrice = 0;
    std::string productImage;
    std::string productUrl;
    std::string categoryName;
    std::string isRocket;
    std::string impressionUrl;
    bool IsImpression = false;
  };
  struct RESData {
    int rCode = 0;
    std::string rMessage;
    std::vector<Product> result;  ///< data.result
    int64_t LoadTime = 0;
    /// Later than the time it was stored (the reload delay is 0).
    bool IsReLoad(double serverTimeMilli) const { return serverTimeMilli > static_cast<double>(LoadTime); }
    /// A product with both addresses when there is one, else any; none when the list is empty.
    std::optional<std::size_t> GetProduct(const std::function<int(int, int)>& random) const;
  };
  /// A code and the answer (none on failure; the kept answer lives as long as the manager).
  using Callback = std::function<void(int, const RESData*)>;

  explicit CoupangReward(CoupangSetup setup);

  /// Reuses the kept answer only within the millisecond it arrived; otherwise fetches anew on
  /// `CallObj` (whose routines end with it).
  void GetADData(engine::Component& CallObj, Callback cb);
  /// The fetch: the public address, the request, the answer.
  engine::Routine IE_GetADData(Callback cb);
  /// One GET of the impression address of the kept answer's product `index`; IsImpression once
  /// it succeeded (unless a newer answer replaced that one meanwhile).
  engine::Routine IE_SendIsImpression(std::size_t index);
  /// The request body for `facts` and the public address `ip`, members in the programme's order.
  std::string MakeRequestBody(const CoupangFacts& facts, const std::string& ip);
  /// Reads an answer body; none when it is not a readable answer.
  static std::optional<RESData> ReadAnswer(const std::string& body);

  const std::optional<RESData>& Res() const { return m_Res; }
  const std::string& SUBID() const { return m_SUBID; }

private:
  // The routines hold the manager weakly: one may first run after the manager is gone.
  static engine::Routine RunFetch(std::weak_ptr<CoupangReward*> weak, Callback cb);
  static engine::Routine RunImpression(std::weak_ptr<CoupangReward*> weak, std::size_t index);

  CoupangSetup setup_;
  std::string m_SUBID;
  std::optional<RESData> m_Res;
  int m_ResGeneration = 0;  ///< counts stored answers
  std::shared_ptr<CoupangReward*> self_;  ///< a routine outliving the manager finds it gone
};
