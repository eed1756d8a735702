// The mailbox of the player: the post list as the server sends it, its badge and look-ups.
#include <algorithm>

#include "engine/core/log.h"
#include "user/user_info.h"

// Replaces the mailbox with the server's list and answers look-ups on it. The reader builds and
// thins the list in a local vector and moves it into Posts at the end, so a failed read leaves the
// old mailbox. The badge, GetPost and IsContainRewPost scan Posts anew on each call.
bool UserInfo::READ_RES_POSTINFOS(const MsgPackNode& res) {
  if (res.GetType() != MsgPackType::Array) {
    engine::Log::Warn("[User] POSTINFO: expected an array");
    return false;
  }
  std::vector<UPost> read;
  for (const MsgPackNode& e : res.AsArray()) {
    UPost post;
    if (!post.Read(e)) {
      engine::Log::Warn("[User] POSTINFO: a post does not read; the mailbox stays as it was");
      return false;
    }
    read.push_back(std::move(post));
  }
  // Only the newest partner post and the newest advert post stay.
  for (const PostType kind : {PostType::Coupang, PostType::ADReward}) {
    const int32_t type = static_cast<int32_t>(kind);
    int64_t newest = -1;
    for (const UPost& p : read)
      if (p.Type == type) newest = std::max(newest, p.UID);
    // With UIDs 5, 9 and 7 of one kind, newest is 9 and the posts 5 and 7 go; posts of other types
    // are untouched.
    std::erase_if(read, [&](const UPost& p) { return p.Type == type && p.UID < newest; });
  }
  Posts = std::move(read);
  if (m_hooks.CheckAlram) m_hooks.CheckAlram(EContentType::Mail);
  return true;
}

bool UserInfo::IsMailAlram() const {
  return std::any_of(Posts.begin(), Posts.end(), [](const UPost& p) { return !p.IsGet; });
}

// The pointer aims into Posts and goes stale at the next READ_RES_POSTINFOS, which replaces the
// vector.
UPost* UserInfo::GetPost(int64_t uid) {
  const auto it = std::find_if(Posts.begin(), Posts.end(), [&](const UPost& p) { return p.UID == uid; });
  return it == Posts.end() ? nullptr : &*it;
}

bool UserInfo::IsContainRewPost(const RewardInfo& rew) const {
  return std::any_of(Posts.begin(), Posts.end(), [&](const UPost& p) {
    return !p.IsGet && std::any_of(p.Rewards.begin(), p.Rewards.end(),
                                   [&](const RewardInfo& r) { return r.Idx == rew.Idx && r.Type == rew.Type; });
  });
}
