/*
 * Answers device queries from the writable `facts`, turning to the real machine for free space and
 * addresses left unset. Actions are logged before their checks, so a refused link or mail still
 * shows in the call log but not among the opened addresses.
 */
#include "engine/services/device_stand_in.h"

#include <fmt/format.h>

#include <system_error>

namespace engine::services {

std::optional<std::uint64_t> DeviceStandIn::FreeSpaceBytes(const std::filesystem::path& path) const {
  if (facts.free_space) return facts.free_space;
  std::error_code ec;
  // The error-code overload reports a bad path through `ec` instead of throwing, which becomes an
  // empty result.
  const auto space = std::filesystem::space(path, ec);
  if (ec) return std::nullopt;
  return static_cast<std::uint64_t>(space.available);
}

std::vector<InterfaceAddress> DeviceStandIn::IPv4Addresses() const {
  if (facts.ipv4) return *facts.ipv4;
  return ReadInterfaceAddresses();
}

LookupText DeviceStandIn::WebViewUserAgent() const {
  calls_.Record("WebViewUserAgent()");
  ++lookups_;
  return facts.web_view_user_agent;
}

LookupText DeviceStandIn::SystemProperty(const std::string& name) const {
  calls_.Record(fmt::format("SystemProperty({})", name));
  ++lookups_;
  if (name == "http.agent") return facts.http_agent;
  return {};
}

void DeviceStandIn::RequestAdvertisingId(std::function<void(std::optional<std::string>)> done) {
  calls_.Record("RequestAdvertisingId()");
  // The identifier is copied at the time of the request, so changing `facts` later does not alter
  // a waiting answer. With the default 0.1 s delay and steps of 0.04 s, `done` runs in the third
  // step, at 0.12 s.
  pending_.After(facts.advertising_id_delay, [id = facts.advertising_id, done = std::move(done)] {
    if (done) done(id);
  });
}

void DeviceStandIn::Vibrate(int milliseconds) {
  calls_.Record(fmt::format("Vibrate({})", milliseconds));
  if (milliseconds > 0) vibrations_.push_back(milliseconds);
}

void DeviceStandIn::SetClipboard(const std::string& text) {
  calls_.Record("SetClipboard()");
  clipboard_ = text;
}

bool DeviceStandIn::OpenUrl(const std::string& url) {
  calls_.Record(fmt::format("OpenUrl({})", url));
  if (!facts.links_open || url.empty()) return false;
  opened_.push_back(url);
  return true;
}

bool DeviceStandIn::OpenMail(const std::string& to, const std::string& subject, const std::string& body) {
  calls_.Record(fmt::format("OpenMail({})", to));
  if (!facts.links_open || to.empty()) return false;
  opened_.push_back(MailtoUrl(to, subject, body));
  return true;
}

}  // namespace engine::services
