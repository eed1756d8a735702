#include "tables/table_source.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "user/util/utile_class_files.h"

namespace {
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
    auto bytes = files.GetData(path, extension);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
  source.Decode = StoredDecoder(files);
  return source;
}

TableContext MakeTableContext(const Utile_Class_Files& files, EMarketType market) {
  TableContext context;
  context.Market = market;
  context.Encode = [&files](const std::string& text) { return files.GetFileEncodingProc(text); };
  context.Decode = StoredDecoder(files);
  return context;
}

TableSource MakeFolderSource(std::string folder, const Utile_Class_Files& files) {
  TableSource source;
  source.Fetch = [folder = std::move(folder)](const std::string& path,
                                              const std::string& extension) -> std::optional<std::string> {
    std::ifstream in(folder + "/" + path + extension, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  };
  source.Decode = StoredDecoder(files);
  return source;
}

TableSource MakeTextSource(std::map<std::string, std::string> texts) {
  TableSource source;
  source.Fetch = [texts = std::move(texts)](const std::string& path, const std::string&) -> std::optional<std::string> {
    auto it = texts.find(path);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  };
  return source;
}
