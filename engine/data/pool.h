#pragma once
// Reuse of objects made from one template: Get hands out a copy (a returned one when there is
// one), Return switches it off and keeps it under the pool's holder. The pool resets nothing:
// every per-use field is set again by the owner's set-up after Get.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/data/templates.h"

namespace engine {

/// A pool of copies of one template.
class Pool {
public:
  /// A pool of copies of `source`; returned copies wait, switched off, under `holder`
  /// (nullptr: the pool makes an inactive root object "Pool_<name>").
  Pool(Templates& templates, std::shared_ptr<const Template> source, Object* holder = nullptr);
  /// A pool of the template at `path`; when it is missing Get gives nothing.
  Pool(Templates& templates, std::string_view path, Object* holder = nullptr);
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  /// A copy under `parent` (nullptr: a scene root), active: a waiting copy when there is one,
  /// else a new one. Nothing when the template is missing.
  Object* Get(Object* parent = nullptr);
  /// Takes a copy back: switched off and moved under the holder. Refused (false, logged) for an
  /// object that did not come from this pool, that is already back, or that is gone.
  bool Return(Object* object);
  /// Makes copies until `count` wait in the pool.
  void Prewarm(std::size_t count);
  /// Destroys the waiting copies.
  void Clear();

  /// Copies waiting in the pool.
  std::size_t FreeCount();
  /// Copies handed out and not yet returned (destroyed ones not counted).
  std::size_t InUseCount();
  /// Whether `object` is one of this pool's copies, waiting or handed out.
  bool Owns(const Object* object);
  /// Checks the pool's lists: every waiting copy is switched off, under the holder and listed
  /// once; every handed-out copy is not waiting. Empty when sound, else the first fault.
  std::string Validate();
  /// The holder of waiting copies.
  Object* Holder() const { return holder_.Get(); }
  /// The template of the copies.
  const std::shared_ptr<const Template>& Source() const { return source_; }

private:
  struct Entry {
    Ref<Object> object;
    bool free = false;
  };
  Object* Make(Object* parent);
  Entry* FindEntry(const Object* object);
  void Prune();

  Templates& templates_;
  std::shared_ptr<const Template> source_;
  Ref<Object> holder_;
  std::vector<Entry> entries_;
  std::vector<Ref<Object>> free_;  // waiting copies, last returned first out
};

}  // namespace engine
