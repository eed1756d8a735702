/*
 * Converts advert formats and show results to and from their printed names. Both directions of an
 * enum read the same table, so a name that is printed can be parsed back.
 */
#include "engine/services/adverts.h"

#include <array>

#include "engine/services/name_table.h"

namespace engine::services {

namespace {
constexpr std::array<detail::NameEntry<AdFormat>, 3> kFormatNames{{
    {AdFormat::Banner, "Banner"},
    {AdFormat::Interstitial, "Interstitial"},
    {AdFormat::Rewarded, "Rewarded"},
}};
// Values are paired with names because the failure codes lie far from the rest and cannot serve as
// indexes. A new result needs a row here and a larger array size.
constexpr std::array<detail::NameEntry<AdShowResult>, 7> kResultNames{{
    {AdShowResult::Success, "SUCCESS"},
    {AdShowResult::RemoveUser, "REMOVE_USER"},
    {AdShowResult::AlreadyShowing, "ALREADY_SHOWING"},
    {AdShowResult::Hidden, "HIDDEN"},
    {AdShowResult::FailInit, "FAIL_INIT"},
    {AdShowResult::FailLoad, "FAIL_LOAD"},
    {AdShowResult::FailShow, "FAIL_SHOW"},
}};
}  // namespace

std::string_view ToString(AdFormat value) { return detail::NameOf<AdFormat>(kFormatNames, value); }
std::optional<AdFormat> ParseAdFormat(std::string_view name) { return detail::ParseName<AdFormat>(kFormatNames, name); }
std::string_view ToString(AdShowResult value) { return detail::NameOf<AdShowResult>(kResultNames, value); }
std::optional<AdShowResult> ParseAdShowResult(std::string_view name) {
  return detail::ParseName<AdShowResult>(kResultNames, name);
}

}  // namespace engine::services
