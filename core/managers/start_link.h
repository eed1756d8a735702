#pragma once
// What the title and loading screens ask of the outside world during start-up: the server's
// configuration, the optional services (adverts, remote configuration, analytics), the server's
// authorisation of a sign-in and the counted data steps of the loading screen. The web link
// (web_start_link.h) answers them through the server link; the local link answers at once, and
// tests script their own answers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// One sign-in the server is to authorise.
struct StartAuth {
  int32_t kind = 0;        ///< sign-in kind (`ACC_STATE` number)
  std::string accountId;   ///< the kind's account id (guest: the install's secret id)
  std::string idToken;     ///< the provider's id token, the proof of the account (guest: empty)
};

/// Start-up questions, answered later (each answer exactly once, on the main thread).
class IStartLink {
public:
  virtual ~IStartLink() = default;
  /// Fetches the server's configuration; `done(0)` when it is in place. Failures are the
  /// link's own (a message that ends the app), so this may never answer.
  virtual void FetchConfiguration(std::function<void(int result)> done) { done(0); }
  /// Names of the optional services start-up waits for (each within a bounded time).
  virtual std::vector<std::string> OptionalServices() const { return {"adverts", "configuration", "analytics"}; }
  /// Starts an optional service; `done(ok)` when it is ready or has failed. May never answer.
  virtual void StartService(std::string_view name, std::function<void(bool ok)> done) = 0;
  /// The server's authorisation of a sign-in; `done(0)` on success, else its result code.
  virtual void Authorize(const StartAuth& auth, std::function<void(int result)> done) = 0;
  /// Runs a counted loading step (1 .. 10); `done(result)` with 0 for success.
  virtual void RunLoadStep(int step, std::function<void(int result)> done) = 0;
};

/// Answers everything at once with success (start-up without a server link).
class LocalStartLink final : public IStartLink {
public:
  /// Every service is ready at once.
  void StartService(std::string_view, std::function<void(bool)> done) override { done(true); }
  /// Every sign-in is accepted at once.
  void Authorize(const StartAuth&, std::function<void(int)> done) override { done(0); }
  /// Every step succeeds at once.
  void RunLoadStep(int, std::function<void(int)> done) override { done(0); }
};
