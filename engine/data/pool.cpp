#include "engine/data/pool.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Pool::Pool(Templates& templates, std::shared_ptr<const Template> source, Object* holder)
    : templates_(templates), source_(std::move(source)), holder_(holder) {
  if (holder == nullptr) {
    const std::string name = "Pool_" + (source_ ? source_->CopyName() : std::string("Missing"));
    Object* made = templates_.GetEngine().CreateObject(name);
    made->SetActive(false);
    holder_ = made;
  }
}

Pool::Pool(Templates& templates, std::string_view path, Object* holder)
    : Pool(templates, templates.Get(path), holder) {}

void Pool::Prune() {
  std::erase_if(entries_, [](const Entry& e) { return !e.object.IsValid() || e.object->IsDestroying(); });
  std::erase_if(free_, [](const Ref<Object>& o) { return !o.IsValid() || o->IsDestroying(); });
}

Pool::Entry* Pool::FindEntry(const Object* object) {
  for (auto& e : entries_) {
    if (e.object.Get() == object) return &e;
  }
  return nullptr;
}

Object* Pool::Make(Object* parent) {
  if (!source_) return nullptr;
  Object* object = templates_.Instantiate(*source_, parent);
  if (object != nullptr) entries_.push_back({Ref<Object>(object), false});
  return object;
}

Object* Pool::Get(Object* parent) {
  Prune();
  if (!free_.empty()) {
    Object* object = free_.back().Get();
    free_.pop_back();
    FindEntry(object)->free = false;
    object->SetParent(parent, false);
    object->SetActive(true);
    return object;
  }
  return Make(parent);
}

bool Pool::Return(Object* object) {
  Prune();
  if (object == nullptr) return false;
  Entry* entry = FindEntry(object);
  if (entry == nullptr) {
    Log::Warn("[Pool] {} did not come from the pool of {}", object->Name(), source_ ? source_->Path() : "?");
    return false;
  }
  if (entry->free) {
    // A copy queued twice would be handed to two owners at once.
    Log::Warn("[Pool] {} was returned twice", object->Name());
    return false;
  }
  entry->free = true;
  object->SetActive(false);
  object->SetParent(holder_.Get(), false);
  free_.push_back(Ref<Object>(object));
  return true;
}

void Pool::Prewarm(std::size_t count) {
  Prune();
  while (free_.size() < count) {
    Object* object = Make(holder_.Get());
    if (object == nullptr) return;
    entries_.back().free = true;
    object->SetActive(false);
    free_.push_back(Ref<Object>(object));
  }
}

void Pool::Clear() {
  Prune();
  for (auto& o : free_) o->Destroy();
  free_.clear();
  Prune();
}

std::size_t Pool::FreeCount() {
  Prune();
  return free_.size();
}

std::size_t Pool::InUseCount() {
  Prune();
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.free; }));
}

std::string Pool::Validate() {
  Prune();
  for (std::size_t i = 0; i < free_.size(); ++i) {
    Object* o = free_[i].Get();
    const Entry* entry = FindEntry(o);
    if (entry == nullptr) return o->Name() + " waits in the pool but was not made by it";
    if (!entry->free) return o->Name() + " waits in the pool but is marked handed out";
    if (o->ActiveSelf()) return o->Name() + " waits in the pool but is active";
    if (o->Parent() != holder_.Get()) return o->Name() + " waits in the pool but is not under its holder";
    for (std::size_t j = i + 1; j < free_.size(); ++j) {
      if (free_[j].Get() == o) return o->Name() + " waits in the pool twice";
    }
  }
  const auto waiting = static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.free; }));
  if (waiting != free_.size()) return "the pool's waiting count and its list differ";
  return {};
}

bool Pool::Owns(const Object* object) {
  Prune();
  return FindEntry(object) != nullptr;
}

}  // namespace engine
