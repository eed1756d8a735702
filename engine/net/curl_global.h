#pragma once
// libcurl's process-wide set-up, done once in main before any thread starts.

namespace engine::net {

/// Holds libcurl's global initialisation for its lifetime. Make exactly one, first thing in
/// main (and in each test program's main), and keep it until every `Http` is gone.
class CurlGlobal {
public:
  /// Initialises libcurl (SSL included); logs when that fails.
  CurlGlobal();
  /// Releases libcurl's global state.
  ~CurlGlobal();
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;

  /// True when the initialisation succeeded.
  bool Ok() const { return ok_; }

private:
  bool ok_ = false;
};

}  // namespace engine::net
