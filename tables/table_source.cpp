/*
 * Builds table sources, each a Fetch that finds a file's stored bytes and, where they are
 * enciphered, a Decode that turns them into text. Fetch returns nullopt for a missing file but an
 * empty string for one over the size limit, and the loader relies on that difference. The lambdas
 * hold `files` by reference, so it must outlive whatever is built from it.
 */
#include "tables/table_source.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/data/atomic_file.h"
#include "user/util/utile_class_files.h"

namespace {
// Turns a failed decode into an exception carrying the reason, with a fixed text when none was
// given.
std::function<std::string(const std::string&)> StoredDecoder(const Utile_Class_Files& files) {
  return [&files](const std::string& stored) {
    std::string error;
    std::optional<std::string> text = files.DecodeStoredText(stored, false, &error);
    if (!text) throw std::runtime_error(error.empty() ? "not a stored data file" : error);
    return std::move(*text);
  };
}
}  // namespace

TableSource MakeTableSource(const Utile_Class_Files& files) {
  TableSource source;
  source.Fetch = [&files](const std::string& path, const std::string& extension) -> std::optional<std::string> {
    std::string tooLarge;
    auto bytes = files.GetData(path, extension, kMaxTableFileBytes, &tooLarge);
    // Tested before `bytes`, so a refused file isn't mistaken for a missing one.
    if (!tooLarge.empty()) {
      // Present but refused unread: the empty text fails its deciphering, so the table is reported
      // as damaged rather than missing.
      engine::Log::Error("[Tables] {}{}: {}; treated as damaged", path, extension, tooLarge);
      return std::string();
    }
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
  source.Decode = StoredDecoder(files);
  return source;
}

TableContext MakeTableContext(const Utile_Class_Files& files, EMarketType market) {
  TableContext context;
  context.Market = market;
  // Like Decode, this keeps a reference to `files`, so the context must not outlive it.
  context.Encode = [&files](const std::string& text) { return files.GetFileEncodingProc(text); };
  context.Decode = StoredDecoder(files);
  return context;
}

TableSource MakeFolderSource(std::string folder, const Utile_Class_Files& files) {
  TableSource source;
  source.Fetch = [folder = std::move(folder)](const std::string& path,
                                              const std::string& extension) -> std::optional<std::string> {
    // Folder "out", path "Datas/ItemInfo" and extension ".bytes" give "out/Datas/ItemInfo.bytes".
    const std::string file = folder + "/" + path + extension;
    engine::ReadResult read = engine::ReadWholeFile(file, kMaxTableFileBytes);
    if (read.too_large) {
      engine::Log::Error("[Tables] {}: {}; treated as damaged", file, read.error);
      return std::string();
    }
    return std::move(read.bytes);
  };
  source.Decode = StoredDecoder(files);
  return source;
}

TableSource MakeTextSource(std::map<std::string, std::string> texts) {
  TableSource source;
  // The lambda owns the map and ignores the extension; each fetch returns a copy, so a text can be
  // fetched repeatedly.
  source.Fetch = [texts = std::move(texts)](const std::string& path, const std::string&) -> std::optional<std::string> {
    auto it = texts.find(path);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  };
  return source;
}
