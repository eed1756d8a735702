#pragma once
// Start-up over the server link: the title's configuration request (with the sandbox choice),
// the server's authorisation of each sign-in, and the loading screen's counted steps, whose
// answers are written into the player state of the top manager. Everything is reached through
// the locator at call time.
#include "core/managers/start_link.h"

class WebStartLink final : public IStartLink {
public:
  /// Resets the link and asks for the configuration; a second time from the sandbox server when
  /// this client is newer than the store's live version.
  void FetchConfiguration(std::function<void(int)> done) override;
  /// "adverts", "configuration" and "analytics" answer once the advert kit is initialised, the
  /// remote configuration's fetch has ended and the analytics manager is started; others at once.
  void StartService(std::string_view name, std::function<void(bool)> done) override;
  /// Sends the sign-in ("userauth"); on success the terms agreement is stored and the player's
  /// number and code are in the player state.
  void Authorize(const StartAuth& auth, std::function<void(int)> done) override;
  /// Step 1 reads the whole player state; the steps whose contents this game does not have yet
  /// succeed at once.
  void RunLoadStep(int step, std::function<void(int)> done) override;
};
