#pragma once
// The keyed store every table class shares: it owns the records read from its lines, and its
// indexes point into that store. The helpers here file one freshly read record by the table's
// rule for a repeated key (the first line wins, or the lines of one key merge).
#include <memory>
#include <utility>
#include <vector>

/// The records a table owns; they stay put while the table lives, so indexes hold plain pointers.
template <class Record>
using RecordStore = std::vector<std::unique_ptr<Record>>;

/// Moves a read record into the store and returns it for the table's indexes.
template <class Record>
Record* KeepRecord(RecordStore<Record>& store, std::unique_ptr<Record>&& rec) {
  Record* kept = rec.get();
  store.push_back(std::move(rec));
  return kept;
}

/// Keeps the record and files it under key unless the key is filed already: the first line of a
/// key wins. Returns the kept record, or nullptr when the line is dropped (rec is left as it was).
template <class Index, class Record>
Record* KeepFirst(Index& index, const typename Index::key_type& key, std::unique_ptr<Record>&& rec,
                  RecordStore<Record>& store) {
  if (!index.try_emplace(key, rec.get()).second) return nullptr;
  return KeepRecord(store, std::move(rec));
}

/// Keeps the record under key, or appends it to the record already filed there (Record::Add):
/// the lines of one key merge into the first. Returns the kept record, nullptr when merged.
template <class Index, class Record>
Record* KeepOrMerge(Index& index, const typename Index::key_type& key, std::unique_ptr<Record>&& rec,
                    RecordStore<Record>& store) {
  auto [at, filed] = index.try_emplace(key, rec.get());
  if (!filed) {
    at->second->Add(*rec);
    return nullptr;
  }
  return KeepRecord(store, std::move(rec));
}

/// Empties every index and store given, for a table's reset before a load.
template <class... Containers>
void ClearAll(Containers&... containers) {
  (containers.clear(), ...);
}
