/*
 * Fetches product recommendations over HTTP, keeps the last parsed answer in m_Res and reports
 * that a product was shown. GetADData either answers from m_Res or starts RunFetch, which looks up
 * the public address, posts the JSON from MakeRequestBody and stores what ReadAnswer returns.
 * RunImpression takes an index into that stored list and requests the product's impression
 * address. Both coroutines hold the manager weakly and lock it again after each wait, so it may be
 * destroyed while a request is running. m_ResGeneration ties a running impression to the answer it
 * started from.
 */
#include "core/managers/coupang_reward.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/net/http_request.h"
#include "user/util/utile_class_device_lookup.h"

namespace {

using engine::net::HttpRequest;
using engine::net::HttpResult;

// A missing key or a value of another type gives "", because get<std::string>() on a non-string
// would throw.
std::string Text(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a JSON integer is read: 12900 gives 12900, while 12900.0 or "12900" gives 0.
int64_t Integer(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

// m_SUBID reads setup_.subId because the parameter has already been moved from; this relies on
// setup_ being declared before m_SUBID. self_ holds the only lasting strong reference, so its
// destruction makes each routine's weak.lock() fail.
CoupangReward::CoupangReward(CoupangSetup setup)
    : setup_(std::move(setup)), m_SUBID(setup_.subId), self_(std::make_shared<CoupangReward*>(this)) {}

// Returns an index into result, not a product. If only products 1 and 3 have both addresses, both
// is {1, 3} and a draw of 1 returns index 3.
std::optional<std::size_t> CoupangReward::RESData::GetProduct(const std::function<int(int, int)>& random) const {
  if (result.empty()) return std::nullopt;
  std::vector<std::size_t> both;
  for (std::size_t i = 0; i < result.size(); ++i)
    if (!result[i].impressionUrl.empty() && !result[i].productUrl.empty()) both.push_back(i);
  const auto pick = [&random](std::size_t count) {
    // Without a random function the first candidate is taken. The clamp keeps the subscript valid
    // whatever random returns: with a count of 3, a draw of 3 becomes 2.
    const int at = random ? random(0, static_cast<int>(count)) : 0;
    return static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(count) - 1));
  };
  if (!both.empty()) return both[pick(both.size())];
  return pick(result.size());
}

std::string CoupangReward::MakeRequestBody(const CoupangFacts& facts, const std::string& ip) {
  // A non-empty identifier from the facts replaces the build's one for good: later requests whose
  // facts leave it empty still send the replacement.
  if (!facts.subId.empty()) m_SUBID = facts.subId;
  // The programme reads the members in this order; an unset text is "", an unset list [].
  nlohmann::ordered_json body;
  // ordered_json writes members in insertion order, so the order of these assignments is the order
  // in the text; plain json would sort the keys.
  body["app"]["bundleId"] = facts.bundleId;
  body["app"]["id"] = "";
  body["device"]["id"] = facts.adid;
  body["device"]["lmt"] = facts.adid == ZERO_ADID ? 0 : 1;
  body["device"]["ip"] = ip;
  body["device"]["ua"] = facts.ua;
  body["imp"]["imageSize"] = "400x400";
  body["imp"]["placementId"] = "";
  body["imp"]["adType"] = 1;
  body["imp"]["pos"] = 1;
  body["user"]["puid"] = facts.puid;
  body["affiliate"]["subId"] = m_SUBID;
  body["affiliate"]["subIds"] = nlohmann::ordered_json::array();
  body["affiliate"]["subParam"] = "CoupangReward";
  // Compact output on one line. The replace handler substitutes invalid UTF-8 in texts such as the
  // user agent, where the default handler would throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<CoupangReward::RESData> CoupangReward::ReadAnswer(const std::string& body) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check turns into nullopt.
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  const auto code = j.find("rCode");
  // rCode is the one required member. An answer without data.result still counts as readable and
  // gives an empty product list along with its code.
  if (code == j.end() || !code->is_number_integer()) return std::nullopt;
  RESData res;
  res.rCode = code->get<int>();
  res.rMessage = Text(j, "rMessage");
  const auto data = j.find("data");
  if (data != j.end() && data->is_object()) {
    const auto list = data->find("result");
    if (list != data->end() && list->is_array()) {
      for (const nlohmann::json& p : *list) {
        // Skipped entries leave no gap, so an index counts the kept products and can differ from
        // the position in the JSON array.
        if (!p.is_object()) continue;
        Product product;
        product.productId = Integer(p, "productId");
        product.productName = Text(p, "productName");
        product.productPrice = Integer(p, "productPrice");
        product.productImage = Text(p, "productImage");
        product.productUrl = Text(p, "productUrl");
        product.categoryName = Text(p, "categoryName");
        product.isRocket = Text(p, "isRocket");
        product.impressionUrl = Text(p, "impressionUrl");
        res.result.push_back(std::move(product));
      }
    }
  }
  return res;
}

void CoupangReward::GetADData(engine::Component& CallObj, Callback cb) {
  // Without a clock both now and LoadTime are 0, so a kept answer is always reused. With one, an
  // answer stored at 1000 is reused at 1000 and fetched anew at 1001.
  const double now = setup_.serverTimeMilli ? setup_.serverTimeMilli() : 0.0;
  if (m_Res && !m_Res->IsReLoad(now)) {
    // The callback runs before GetADData returns, and gets 0 here instead of the stored rCode.
    if (cb) cb(0, &*m_Res);
    return;
  }
  CallObj.StartRoutine(IE_GetADData(std::move(cb)));
}

// RunFetch is static and gets self_ as a weak pointer copied into the coroutine frame, so the
// suspended routine never depends on this.
engine::Routine CoupangReward::IE_GetADData(Callback cb) { return RunFetch(self_, std::move(cb)); }

engine::Routine CoupangReward::IE_SendIsImpression(std::size_t index) { return RunImpression(self_, index); }

// The callback gets the answer's rCode on success and a negative code on the failures handled
// here. If the manager is gone at any of the locks, the routine ends without calling it.
engine::Routine CoupangReward::RunFetch(std::weak_ptr<CoupangReward*> weak, Callback cb) {
  auto self = weak.lock();
  if (!self) co_return;
  engine::net::Http* http = (*self)->setup_.http;
  const std::string host = (*self)->setup_.host;
  if (http == nullptr) {
    if (cb) cb(-1, nullptr);
    co_return;
  }
  const CoupangFacts facts = (*self)->setup_.facts ? (*self)->setup_.facts() : CoupangFacts{};
  // The strong reference must be dropped before each wait. Held across it, it would keep the weak
  // pointer alive after the manager's destruction, and the next lock would give a dangling
  // pointer.
  self.reset();
  // The public address; none found leaves it empty and the request still goes.
  auto ip = std::make_shared<std::string>();
  // Named first: no temporary lives inside the awaited expression.
  const std::string traceUrl = host + std::string(kTracePath);
  std::function<void(std::string)> found = [ip](std::string value) { *ip = std::move(value); };
  engine::Routine lookup = Utile_Class_DeviceLookup::GetIP(http, traceUrl, found);
  co_await std::move(lookup);
  self = weak.lock();
  if (!self) co_return;
  // Uses the facts read before the address lookup; changes made during that wait do not reach this
  // request.
  const std::string body = (*self)->MakeRequestBody(facts, *ip);
  engine::net::RequestOptions options;
  options.timeout_ms = kTimeoutMs;
  options.headers.emplace_back("Content-Type", "application/json");
  const std::shared_ptr<HttpRequest> request = http->PostJson(host + std::string(kRecoPath), body, options);
  self.reset();
  // The raw pointer stays valid during the wait because the local request shares ownership and
  // lives in the coroutine frame.
  const HttpRequest* watched = request.get();
  co_await engine::WaitUntil{[watched] { return watched->IsDone(); }};
  self = weak.lock();
  if (!self) co_return;
  CoupangReward& m = **self;
  // A failure keeps the answer stored before.
  if (request->Result() != HttpResult::Success) {
    // -1 stands for a missing HTTP service or a failed request, -2 for an empty body and -3 for a
    // body ReadAnswer rejects. All three return before m_Res is touched.
    if (cb) cb(-1, nullptr);
    co_return;
  }
  if (request->Body().empty()) {
    if (cb) cb(-2, nullptr);
    co_return;
  }
  std::optional<RESData> res = ReadAnswer(request->Body());
  if (!res) {
    if (cb) cb(-3, nullptr);
    co_return;
  }
  // The time is taken when the answer arrives, not when the request was sent, since IsReLoad
  // measures from this moment.
  res->LoadTime = static_cast<int64_t>(m.setup_.serverTimeMilli ? m.setup_.serverTimeMilli() : 0.0);
  m.m_Res = std::move(res);
  // Must change with every stored answer, so that an impression still running for the old list
  // does not mark a product in the new one.
  ++m.m_ResGeneration;
  if (cb) cb(m.m_Res->rCode, &*m.m_Res);
}

// The inner block ends before the wait on purpose: it releases the strong reference and the
// reference into m_Res, which a newer answer could invalidate. Only the request and the generation
// number are carried across.
engine::Routine CoupangReward::RunImpression(std::weak_ptr<CoupangReward*> weak, std::size_t index) {
  std::shared_ptr<HttpRequest> request;
  int generation = 0;
  {
    const auto self = weak.lock();
    if (!self) co_return;
    const CoupangReward& m = **self;
    if (!m.m_Res || index >= m.m_Res->result.size() || m.setup_.http == nullptr) co_return;
    const std::string& url = m.m_Res->result[index].impressionUrl;
    if (url.empty()) co_return;
    generation = m.m_ResGeneration;
    engine::net::RequestOptions options;
    options.timeout_ms = kTimeoutMs;
    request = m.setup_.http->Get(url, options);
  }
  const HttpRequest* watched = request.get();
  co_await engine::WaitUntil{[watched] { return watched->IsDone(); }};
  // Failure changes nothing and is not retried.
  const auto self = weak.lock();
  if (!self || request->Result() != HttpResult::Success) co_return;
  CoupangReward& m = **self;
  // The same index may name another product after a new fetch. If the impression started at
  // generation 1 and the list is now generation 2, the flag is left alone.
  if (m.m_ResGeneration == generation && m.m_Res && index < m.m_Res->result.size()) m.m_Res->result[index].IsImpression = true;
}
