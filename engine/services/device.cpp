/*
 * Turns language values into names and back through one table, builds mailto addresses, and lists
 * the machine's IPv4 addresses through getifaddrs. The three parts share no state. The mail path
 * runs its recipient, subject and body through one percent-encoder, which leaves only the
 * separators written here unescaped.
 */
#include "engine/services/device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>

#include "engine/services/name_table.h"

namespace engine::services {

namespace {
// Both directions of the name lookup read this table, so a new language needs a row here and a
// larger count. Too many rows fail to compile; too few leave value-initialised entries at the end.
constexpr std::array<detail::NameEntry<SystemLanguage>, 43> kLanguageNames{{
    {SystemLanguage::Afrikaans, "Afrikaans"},     {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},           {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},     {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},         {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},           {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},         {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},         {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},           {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},             {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},     {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},   {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},       {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},         {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},     {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},   {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},         {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},           {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},         {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},               {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},     {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Unknown, "Unknown"},
}};

// Appends to `out` and works byte by byte, so a multi-byte UTF-8 character becomes several
// escapes: "é" (C3 A9) gives "%C3%A9", and a space gives "%20".
void PercentEncode(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    // Plain char may be signed; without the cast a byte from 0x80 up could be negative and `b >>
    // 4` would index outside `kHex`.
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                            b == '.' || b == '_' || b == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
}
}  // namespace

std::string_view ToString(SystemLanguage value) { return detail::NameOf<SystemLanguage>(kLanguageNames, value); }
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  return detail::ParseName<SystemLanguage>(kLanguageNames, name);
}

std::string MailtoUrl(std::string_view to, std::string_view subject, std::string_view body) {
  std::string url = "mailto:";
  // The address keeps its "@"; everything else outside the unreserved set is encoded.
  const std::size_t at = to.find('@');
  if (at == std::string_view::npos) {
    PercentEncode(url, to);
  } else {
    // Only the first "@" stays literal; a later one falls in the second part and becomes "%40".
    PercentEncode(url, to.substr(0, at));
    url += '@';
    PercentEncode(url, to.substr(at + 1));
  }
  url += "?subject=";
  PercentEncode(url, subject);
  url += "&body=";
  PercentEncode(url, body);
  return url;
}

std::vector<InterfaceAddress> ReadInterfaceAddresses() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    // An interface without an address has a null `ifa_addr`, so that test must come before the
    // family is read. The family test also guards the cast to `sockaddr_in` below.
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
    if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
    // Name and address are copied into strings, so the result outlives the list freed below.
    // Interfaces that are down or loopback are kept and flagged, and one with two IPv4 addresses
    // gives two entries.
    out.push_back({it->ifa_name != nullptr ? it->ifa_name : "", text, (it->ifa_flags & IFF_UP) != 0,
                   (it->ifa_flags & IFF_LOOPBACK) != 0});
  }
  ::freeifaddrs(list);
  return out;
}

}  // namespace engine::services
