/*
 * Turns sign-in asks into identity tokens in two ways that share one order: Ask starts the work
 * and queues it with its callback, and Step hands out what is ready. One source signs with a key
 * it holds, the other posts a form to a server and waits for the request to finish.
 */
#include "engine/services/sign_in_token_source.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/net/http.h"

namespace engine::services {

namespace {
std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

KeySignInTokens::KeySignInTokens(SignInKey key, std::function<std::int64_t()> clock)
    : key_(std::move(key)), clock_(clock ? std::move(clock) : SystemSeconds) {}

void KeySignInTokens::Ask(const SignInTokenAsk& ask, Done done) {
  const std::int64_t now = clock_();
  // Signed here, so the issue time is that of the ask and not of the Step that delivers it.
  due_.emplace_back(IssueSignInToken({ask.account, ask.user_id, ask.audience, std::string(kStandInTokenIssuer), now,
                                      now + kStandInTokenLifetime},
                                     key_),
                    std::move(done));
}

void KeySignInTokens::Step() {
  std::vector<std::pair<std::string, Done>> due;
  // Emptying the queue first lets a callback call Ask again: the new entry waits for the next Step
  // and cannot disturb this loop.
  due.swap(due_);
  for (auto& [token, done] : due)
    if (done) done(token);
}

IssuerSignInTokens::IssuerSignInTokens(std::string url, std::string ca_file) : url_(std::move(url)) {
  net::HttpSettings settings;
  settings.ca_file = std::move(ca_file);
  settings.connect_timeout_ms = 5000;
  settings.default_timeout_ms = 10000;
  settings.max_body_bytes = 16 * 1024;
  http_ = std::make_unique<net::Http>(settings);
}

// Defined here because the header only forward-declares net::Http, and unique_ptr needs the full
// type to delete it.
IssuerSignInTokens::~IssuerSignInTokens() = default;

void IssuerSignInTokens::Ask(const SignInTokenAsk& ask, Done done) {
  const net::FormFields fields = {
      {"provider", std::string(ToString(ask.account))}, {"sub", ask.user_id}, {"aud", ask.audience}};
  pending_.emplace_back(http_->PostForm(url_ + "/token", fields), std::move(done));
}

void IssuerSignInTokens::Step() {
  http_->Poll();
  // Finished entries leave pending_ before a callback runs, since a callback that calls Ask would
  // grow the vector under the iterator.
  std::vector<std::pair<std::shared_ptr<net::HttpRequest>, Done>> done;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->first->IsDone()) {
      done.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [request, callback] : done) {
    std::string token;
    // Both tests are needed: a completed exchange with status 403 still yields an empty token.
    if (request->Result() == net::HttpResult::Success && request->Status() == 200)
      token = request->Body();
    else
      Log::Warn("[SignIn] the token issuer gave no token: {} {}", ToString(request->Result()), request->Error());
    if (callback) callback(token);
  }
}

}  // namespace engine::services
