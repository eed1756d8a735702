#pragma once
// Something that finishes over several frames (a scene load, a download). Routines can wait for it.

namespace engine {

/// Progress of background work, polled once per frame by whoever waits for it.
class AsyncOperation {
public:
  virtual ~AsyncOperation() = default;
  /// True once the work is complete (and, for scene loads, activated).
  virtual bool IsDone() const = 0;
  /// Progress from 0 to 1.
  virtual float Progress() const = 0;
};

}  // namespace engine
