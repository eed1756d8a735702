#pragma once
// The rewards a post shows: its rewards in order, each package replaced by what it holds; and
// the one claim of a post from its own screen.
#include <functional>
#include <vector>

#include "tables/reward_info.h"

class PopupBase;
class ToolData;
class UPost;

/// `rewards` with every package unpacked (a package the table lacks stays as it is).
std::vector<RewardInfo> UnpackedMailRewards(const ToolData& td, const std::vector<RewardInfo>& rewards);

/// Takes `post` alone from the server. Once granted, and only while `screen` is still open: the
/// post is marked taken and read, `redraw` and then `received` run (either may be empty) and the
/// screen closes. A refusal changes nothing here (the server link shows it). `post` is the
/// screen's own copy.
void ReceivePost(PopupBase& screen, UPost& post, std::function<void()> redraw, std::function<void()> received);
