#pragma once
// What the title and loading screens ask of the outside world during start-up: the optional
// services (adverts, remote configuration, analytics), the guest sign-in and the counted data
// steps of the loading screen. The server link answers these once it is wired in; until then
// the local link answers at once, and tests script their own answers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Start-up questions, answered later (each answer exactly once, on the main thread).
class IStartLink {
public:
  virtual ~IStartLink() = default;
  /// Names of the optional services start-up waits for (each within a bounded time).
  virtual std::vector<std::string> OptionalServices() const { return {"adverts", "configuration", "analytics"}; }
  /// Starts an optional service; `done(ok)` when it is ready or has failed. May never answer.
  virtual void StartService(std::string_view name, std::function<void(bool ok)> done) = 0;
  /// Signs in as a guest; `done(result)` with 0 for success, else the server's result code.
  virtual void SignInGuest(std::function<void(int result)> done) = 0;
  /// Runs a counted loading step (1 .. 10); `done(result)` with 0 for success.
  virtual void RunLoadStep(int step, std::function<void(int result)> done) = 0;
};

/// Answers everything at once with success (start-up without a server link).
class LocalStartLink final : public IStartLink {
public:
  /// Every service is ready at once.
  void StartService(std::string_view, std::function<void(bool)> done) override { done(true); }
  /// Sign-in succeeds at once.
  void SignInGuest(std::function<void(int)> done) override { done(0); }
  /// Every step succeeds at once.
  void RunLoadStep(int, std::function<void(int)> done) override { done(0); }
};
