/*
 * Turns one element of the server's post list into a UPost and picks its texts by language. Read
 * walks the element by position and fills the members as it goes, so a false return leaves the
 * fields read before the failure in place. Text serves both getters from the pairs Read stored.
 */
#include "user/records/u_post.h"

#include "engine/core/log.h"
#include "user/util/utile_class_em.h"

namespace {

constexpr std::string_view kCtx = "POSTINFO";

/// The text of `key` in a map node ("" when absent or not a text).
std::string TextOf(const MsgPackNode& map, std::string_view key) {
  const MsgPackNode n = map.FindObject(key);
  return n.GetType() == MsgPackType::String ? n.AsString() : std::string();
}

}  // namespace

bool UPost::Read(const MsgPackNode& e) {
  if (e.GetType() != MsgPackType::Array) return false;
  if (!e.ReadItem(0, UID, kCtx)) return false;
  // Index of the rewards list, from which the later positions are counted. The short form has
  // rewards at 1 and the send time at 6; with kind and link in between they move to 3 and 8.
  std::size_t b = 1;
  if (e.Item(1).GetType() != MsgPackType::Array) {
    if (!e.ReadItem(1, Type, kCtx) || !e.ReadItem(2, URL, kCtx)) return false;
    b = 3;
  }
  const MsgPackNode rewards = e.Item(b);
  if (rewards.GetType() != MsgPackType::Array) return false;
  for (const MsgPackNode& r : rewards.AsArray()) {
    RewardInfo rew;
    rew.Type = Utile_Class_EM::Get_Enum<ERewardType>(r.Item(0).AsStringView());
    rew.Idx = static_cast<int32_t>(r.Item(1).AsInteger());
    rew.Cnt = static_cast<int32_t>(r.Item(2).AsInteger());
    // An entry whose type comes out as None is dropped, and the post itself still reads.
    if (rew.Type != ERewardType::None) Rewards.push_back(std::move(rew));
  }
  const MsgPackNode texts = e.Item(b + 1);
  // Texts that are not a map leave Msg empty without failing the post.
  if (texts.GetType() == MsgPackType::Map) {
    for (const MsgPackNode& t : texts.AsArray()) {
      const LanguageCode lang = Utile_Class_Device::Get_LanguageCode(t.name());
      // A language the game does not offer never stands in for English.
      if (Utile_Class_Device::Get_LanguageCode(lang) != t.name()) continue;
      if (Msg.count(lang) > 0) continue;  // the first entry of a language wins
      std::array<std::string, 2> pair;
      if (t.GetType() == MsgPackType::Map) {
        pair = {TextOf(t, "body"), TextOf(t, "title")};
      } else if (t.GetType() == MsgPackType::Array) {
        // In the list form the title map comes first and the body map second, yet the pair keeps
        // the body at 0, as Text expects.
        pair = {TextOf(t.Item(1), "body"), TextOf(t.Item(0), "title")};
      } else {
        continue;
      }
      Msg[lang] = std::move(pair);
    }
  }
  int64_t read = 0, got = 0;
  if (!e.ReadItem(b + 2, ETime, kCtx) || !e.ReadItem(b + 3, read, kCtx) || !e.ReadItem(b + 4, got, kCtx) ||
      !e.ReadItem(b + 5, STime, kCtx))
    return false;
  IsRead = read > 0;
  IsGet = got > 0;
  return true;
}

std::string UPost::Text(LanguageCode lang, std::size_t part) const {
  // An entry found with an empty text is returned as it is; English steps in only when the
  // language has no entry.
  auto it = Msg.find(lang);
  if (it == Msg.end()) it = Msg.find(LanguageCode::EN);
  return it == Msg.end() ? std::string() : it->second[part];
}
