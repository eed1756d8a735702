#pragma once
// Where an item comes from ("sources") and the shortcut to each place: which contents are
// sources of an item, each source's title and the action that takes the player there (the
// lobby's main screen switched to a tab with start data, a popup opened), and the close
// callback boxes use after such a jump.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "ui/lobby/main_play.h"

class PopupBase;

/// A source's title (UI text number) and its action (none: shown without a jump arrow).
using SourceData = std::pair<int, std::function<void()>>;

namespace GameValue {

/// Sources of a reward, by its item's kind.
std::vector<EContentType> GetSourceContent(const RewardInfo& reward);
/// Sources of one item, by its number (empty for items without a list of their own).
std::vector<EContentType> GetSourceContent(int idx);
/// The sources shown for a reward: the item's own list when it has one, else its kind's.
std::vector<EContentType> GetItemSources(const RewardInfo& reward);
/// A source's title and action.
SourceData GetSourceData(EContentType type);
/// An action that switches the lobby's main screen (the one open when it is made) to `menu`
/// with `data`, or hands `data` to that tab when it is already shown.
std::function<void()> ChangeStateCB(MAIN_Play::MenuItem menu, std::shared_ptr<MAIN_Play::StartData> data);
/// What a shortcut to `content` does when pressed: in the lobby, `action`, or the lock notice
/// while the content is locked; anywhere else (a battle) nothing.
std::function<void()> SourceAction(EContentType content, std::function<void()> action);
/// The close callback of boxes opened over a caller: closes `ui` after a jump to any content
/// but none (0) and the patrol (2005), whose popup opens over the caller.
void SourceDefaultCB(int result, PopupBase* ui);

}  // namespace GameValue
