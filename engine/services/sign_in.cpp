/*
 * Gives the sign-in enumerations their printed names and reads an account kind back from text,
 * searching small constant tables row by row. A value needs a row here to print as anything but an
 * empty text.
 */
#include "engine/services/sign_in.h"

#include <array>

#include "engine/services/name_table.h"

namespace engine::services {

namespace {
// The array size must match the rows. A larger size would add a row of value 0 with an empty name,
// and parsing an empty text would then yield Google.
constexpr std::array<detail::NameEntry<PlatformAccount>, 2> kAccountNames{{
    {PlatformAccount::Google, "Google"},
    {PlatformAccount::Apple, "Apple"},
}};
constexpr std::array<detail::NameEntry<SignInStatus>, 3> kStatusNames{{
    {SignInStatus::Success, "Success"},
    {SignInStatus::Failed, "Failed"},
    {SignInStatus::Cancelled, "Cancelled"},
}};
constexpr std::array<detail::NameEntry<CredentialState>, 4> kCredentialNames{{
    {CredentialState::Revoked, "Revoked"},
    {CredentialState::Authorized, "Authorized"},
    {CredentialState::NotFound, "NotFound"},
    {CredentialState::Error, "Error"},
}};
}  // namespace

// The enumeration is named explicitly because a template argument cannot be deduced through the
// conversion from std::array to std::span.
std::string_view ToString(PlatformAccount value) { return detail::NameOf<PlatformAccount>(kAccountNames, value); }
std::optional<PlatformAccount> ParsePlatformAccount(std::string_view name) {
  return detail::ParseName<PlatformAccount>(kAccountNames, name);
}
std::string_view ToString(SignInStatus value) { return detail::NameOf<SignInStatus>(kStatusNames, value); }
std::string_view ToString(CredentialState value) { return detail::NameOf<CredentialState>(kCredentialNames, value); }

}  // namespace engine::services
