/*
 * Builds the JSON text of a server request. A caller fills a positional list, hands it to the
 * record as one of its keyed values, and ToJson finally adds the platform keys and writes
 * everything out in key order.
 */
#include "core/net/request_data.h"

#include <regex>

// A negative index counts as 0, so on a filled list it replaces the first value. With two values
// held, index 5 appends at position 2.
PostDataMaker& PostDataMaker::Put(int index, nlohmann::json value) {
  if (index < 0) index = 0;
  const auto pos = static_cast<std::size_t>(index);
  if (pos >= dataList.size()) {
    // Positions come in order; a gap is a caller's mistake, so the value simply goes last.
    dataList.push_back(std::move(value));
  } else {
    dataList[pos] = std::move(value);
  }
  return *this;
}

PostDataMaker& PostDataMaker::Add(int index, std::string_view data) { return Put(index, std::string(data)); }
// Numbers travel as JSON strings: 7 becomes "7".
PostDataMaker& PostDataMaker::Add(int index, int64_t data) { return Put(index, std::to_string(data)); }
PostDataMaker& PostDataMaker::Add(int index, const PostDataMaker& postdata) { return Put(index, postdata.dataList); }
PostDataMaker& PostDataMaker::Add(std::string_view data) { return Put(static_cast<int>(dataList.size()), std::string(data)); }
PostDataMaker& PostDataMaker::Add(int64_t data) { return Put(static_cast<int>(dataList.size()), std::to_string(data)); }
PostDataMaker& PostDataMaker::Add(const PostDataMaker& postdata) {
  return Put(static_cast<int>(dataList.size()), postdata.dataList);
}

RequestData::RequestData(std::string api, std::string_view mode, std::string_view skey)
    : api_(std::move(api)), dic_SendData(nlohmann::ordered_json::object()) {
  SetData("mode", std::string(mode));
  SetData("skey", std::string(skey));
}

RequestData& RequestData::SetData(std::string_view key, nlohmann::json data) {
  const std::string k(key);
  // Assigning to a present key would keep its old place, so it is erased first.
  dic_SendData.erase(k);
  // The two JSON types differ in key order, so the value crosses over as text; dump throws on text
  // that is not valid UTF-8.
  dic_SendData[k] = nlohmann::ordered_json::parse(data.dump());
  return *this;
}

std::optional<nlohmann::json> RequestData::GetData(std::string_view key) const {
  const auto it = dic_SendData.find(std::string(key));
  if (it == dic_SendData.end()) return std::nullopt;
  return nlohmann::json::parse(it->dump());
}

std::string RequestData::Mode() const {
  const auto it = dic_SendData.find("mode");
  return it != dic_SendData.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The three keys stay in the record; a repeated call replaces them.
std::string RequestData::ToJson(std::string_view osDescription, std::string_view appVersion) {
  SetData("os", 2);
  SetData("os_ver", os_ver(osDescription));
  SetData("ver", std::string(appVersion));
  return dic_SendData.dump();
}

std::string RequestData::os_ver(std::string_view osDescription) {
  static const std::regex pattern("Android OS [0-9]+([.][0-9]+){0,2}");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(osDescription.begin(), osDescription.end(), match, pattern)) return "0.0";
  return match.str().substr(std::string_view("Android OS ").size());
}
