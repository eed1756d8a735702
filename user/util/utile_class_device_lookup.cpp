#include "user/util/utile_class_device_lookup.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/net/http_request.h"
#include "user/util/utile_class_device.h"

using engine::net::HttpRequest;
using engine::net::HttpResult;

namespace {

engine::net::RequestOptions TraceOptions() {
  engine::net::RequestOptions options;
  options.timeout_ms = Utile_Class_DeviceLookup::kTraceTimeoutMs;
  return options;
}

}  // namespace

// NOTE: the waits capture only a raw pointer (GCC 12 destroys a co_await operand twice); the
// request itself is kept alive by the named local `request`.

engine::Routine Utile_Class_DeviceLookup::GetCountryInfo(Utile_Class_Device* device, engine::net::Http* http,
                                                         std::string traceUrl) {
  engine::Routine lookup = GetCountryInfo_Https(device, http, std::move(traceUrl));
  co_await lookup;
  device->FinishCountryLookup();
}

engine::Routine Utile_Class_DeviceLookup::GetCountryInfo_Https(Utile_Class_Device* device, engine::net::Http* http,
                                                               std::string traceUrl) {
  const std::shared_ptr<HttpRequest> request = http->Get(std::move(traceUrl), TraceOptions());
  const HttpRequest* watched = request.get();
  co_await engine::WaitUntil{[watched] { return watched->IsDone(); }};
  if (request->Result() == HttpResult::Success && !request->Body().empty()) {
    device->ApplyTraceAnswer(request->Body());
  } else {
    engine::Log::Info("[Device] country look-up failed: {}", request->Error());
  }
}

engine::Routine Utile_Class_DeviceLookup::GetCountryInfo_Http(Utile_Class_Device* device, engine::net::Http* http,
                                                              std::string url) {
  // The service itself sets no time-out; the client's default one applies.
  const std::shared_ptr<HttpRequest> request = http->Get(std::move(url));
  const HttpRequest* watched = request.get();
  co_await engine::WaitUntil{[watched] { return watched->IsDone(); }};
  if (request->Result() != HttpResult::ConnectionError && request->Result() != HttpResult::ProtocolError) {
    if (!device->ApplyIpapiAnswer(request->Body())) engine::Log::Warn("[Device] unreadable country answer");
  }
}

engine::Routine Utile_Class_DeviceLookup::GetIP(engine::net::Http* http, std::string traceUrl,
                                                std::function<void(std::string)> callback) {
  const std::shared_ptr<HttpRequest> request = http->Get(std::move(traceUrl), TraceOptions());
  const HttpRequest* watched = request.get();
  co_await engine::WaitUntil{[watched] { return watched->IsDone(); }};
  if (request->Result() != HttpResult::Success || request->Body().empty() || !callback) co_return;
  for (std::string& ip : Utile_Class_Device::ParseTraceValues(request->Body(), "ip")) callback(std::move(ip));
}

engine::Routine Utile_Class_DeviceLookup::GetIPv4(engine::net::Http* http, std::string url,
                                                  std::function<void(std::string)> callback) {
  const std::shared_ptr<HttpRequest> request = http->Get(std::move(url));
  const HttpRequest* watched = request.get();
  co_await engine::WaitUntil{[watched] { return watched->IsDone(); }};
  if (request->Result() == HttpResult::ConnectionError || request->Result() == HttpResult::ProtocolError) co_return;
  if (callback) callback(request->Body());
}
