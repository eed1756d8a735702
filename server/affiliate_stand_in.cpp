/*
 * Answers product, impression and trace requests on a local HTTPS server and remembers what it was
 * sent. The product handler records the request, picks up the current fault and either sends a
 * broken reply itself or leaves the JSON to Answer. Handlers run on the server's threads while
 * other code sets faults and reads records, so the shared fields are touched under m_mutex.
 */
#include "server/affiliate_stand_in.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace bunker_server {

// The handlers keep this, so the object must outlive the server's use of them. base is called per
// request, so the address need not be known when the routes are registered.
void AffiliateStandIn::Register(httplib::SSLServer& server, std::function<std::string()> base) {
  server.Post("/coupang/reco/v2", [this, base](const httplib::Request& req, httplib::Response& res) {
    AffiliateFault fault;
    {
      std::lock_guard lock(m_mutex);
      m_bodies.push_back(req.body);
      m_contentType = req.get_header_value("Content-Type");
      // Copied under the lock, so a SetFault during the request cannot change its answer halfway,
      // and the reply is built without holding the lock.
      fault = m_fault;
    }
    // The body is already recorded here, so requests that get a faulty reply are listed too. Code
    // and NoProducts take the default branch, as their replies are still valid JSON.
    switch (fault) {
      case AffiliateFault::EmptyBody: res.set_content("", "application/json"); return;
      case AffiliateFault::NotJson: res.set_content("<html>busy</html>", "text/html"); return;
      case AffiliateFault::Status500:
        res.status = 500;
        res.set_content("error", "text/plain");
        return;
      default: res.set_content(Answer(base(), fault), "application/json");
    }
  });
  server.Get(R"(/coupang/imp/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(m_mutex);
      // Only digits match the route, so a path ending in 101 is stored as the number 101, in order
      // of arrival and with repeats kept.
      m_impressions.push_back(std::stoll(req.matches[1].str()));
    }
    res.set_content("", "text/plain");
  });
  server.Get("/cdn-cgi/trace", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("fl=1\nh=stand-in\nip=" + req.remote_addr + "\nloc=KR\n", "text/plain");
  });
}

std::string AffiliateStandIn::Answer(const std::string& base, AffiliateFault fault) const {
  nlohmann::ordered_json answer;
  // This reply carries the code and message alone, without a data member.
  if (fault == AffiliateFault::Code) {
    answer["rCode"] = kFaultCode;
    answer["rMessage"] = kFaultMessage;
    return answer.dump();
  }
  answer["rCode"] = 0;
  answer["rMessage"] = "";
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // NoProducts still reports rCode 0, with result as an empty array and not a missing one.
  if (fault != AffiliateFault::NoProducts) {
    struct Row {
      std::int64_t id;
      const char* name;
      std::int64_t price;
      bool withImpression;
    };
    // The third row has no impression address: its impressionUrl is present but empty.
    for (const Row& r : {Row{101, "Field canteen set", 12900, true}, Row{102, "Signal lamp", 1234567, true},
                         Row{103, "Camp stool", 4500, false}}) {
      nlohmann::ordered_json p;
      p["productId"] = r.id;
      p["productName"] = r.name;
      p["productPrice"] = r.price;
      p["productImage"] = base + "/coupang/img/" + std::to_string(r.id) + ".png";
      p["productUrl"] = base + "/coupang/product/" + std::to_string(r.id);
      p["categoryName"] = "Outdoor";
      p["isRocket"] = "Y";
      p["impressionUrl"] = r.withImpression ? base + "/coupang/imp/" + std::to_string(r.id) : "";
      list.push_back(std::move(p));
    }
  }
  answer["data"]["result"] = std::move(list);
  return answer.dump();
}

// Stays in force until the next call and does not clear the records.
void AffiliateStandIn::SetFault(AffiliateFault fault) {
  std::lock_guard lock(m_mutex);
  m_fault = fault;
}

// Returns a copy, since a reference would be read outside the lock while a handler may be
// appending.
std::vector<std::string> AffiliateStandIn::Bodies() const {
  std::lock_guard lock(m_mutex);
  return m_bodies;
}

std::string AffiliateStandIn::LastContentType() const {
  std::lock_guard lock(m_mutex);
  return m_contentType;
}

std::vector<std::int64_t> AffiliateStandIn::Impressions() const {
  std::lock_guard lock(m_mutex);
  return m_impressions;
}

}  // namespace bunker_server
