#pragma once
// The request record of the server link: the positional "data" list (`PostDataMaker`) and
// the record (`RequestData`) that the link writes as JSON, enciphers and posts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// Builds a request's positional "data" list: an array of texts and nested lists.
class PostDataMaker {
public:
  /// An empty list.
  PostDataMaker() : dataList(nlohmann::json::array()) {}

  /// Puts `data` at `index`: inserted at or beyond the current count, else replacing.
  PostDataMaker& Add(int index, std::string_view data);
  /// The same with the number's decimal text.
  PostDataMaker& Add(int index, int64_t data);
  /// The same with the other maker's list as a nested array.
  PostDataMaker& Add(int index, const PostDataMaker& postdata);
  /// Appends a text.
  PostDataMaker& Add(std::string_view data);
  /// Appends a number as decimal text.
  PostDataMaker& Add(int64_t data);
  /// Appends a nested list.
  PostDataMaker& Add(const PostDataMaker& postdata);

  /// The list.
  const nlohmann::json& GetPostData() const { return dataList; }
  /// The list as compact JSON (not logged: it may carry sign-in tokens).
  std::string GetPostString() const { return dataList.dump(); }

private:
  PostDataMaker& Put(int index, nlohmann::json value);
  nlohmann::json dataList;
};

/// One request: the server script and the record's keys in the order first set.
class RequestData {
public:
  /// A record for `api` ("user.php") with "mode" = `mode` and "skey" = `skey`.
  RequestData(std::string api, std::string_view mode, std::string_view skey);

  /// Removes `key` if present, then adds it with `data` (so it moves to the end).
  RequestData& SetData(std::string_view key, nlohmann::json data);
  /// SetData("data", list).
  RequestData& SetData(const PostDataMaker& data) { return SetData("data", data.GetPostData()); }
  /// The value of `key`, if set.
  std::optional<nlohmann::json> GetData(std::string_view key) const;
  /// Sets "skey", "ping" and "achv" (SetData with that key). No request sends "ping" or "achv";
  /// the record offers them for the answers that echo them.
  RequestData& Set_Skey(nlohmann::json data) { return SetData("skey", std::move(data)); }
  RequestData& Set_PingPong(nlohmann::json data) { return SetData("ping", std::move(data)); }
  RequestData& Set_Achv(nlohmann::json data) { return SetData("achv", std::move(data)); }
  /// The values of "skey", "ping" and "achv", if set.
  std::optional<nlohmann::json> Get_Skey() const { return GetData("skey"); }
  std::optional<nlohmann::json> Get_PingPong() const { return GetData("ping"); }
  std::optional<nlohmann::json> Get_Achv() const { return GetData("achv"); }
  /// "mode" of the record.
  std::string Mode() const;
  /// The server script.
  const std::string& API() const { return api_; }

  /// Sets "os" (2), "os_ver" and "ver", then writes the record as compact JSON.
  std::string ToJson(std::string_view osDescription, std::string_view appVersion);
  /// "9.1" from "Android OS 9.1 / API-28"; "0.0" when the description names no Android version.
  static std::string os_ver(std::string_view osDescription);

private:
  std::string api_;
  nlohmann::ordered_json dic_SendData;
};
