#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The remote configuration document: one JSON object of remote keys and their text values
// ({"StartEliminationFrom": "512", "PowerUpPrices": "300_200_100"}). It comes from outside the
// game (a server or a file), so it is read whole or not at all: anything malformed (not an
// object, a value that is not a text, too large, too many keys) gives nullopt and the reason, and
// the active set stays as it was. Keys this version does not read are kept: a newer server may
// send them and a later version read them.
namespace RemoteDocument {

inline constexpr std::size_t kMaxBytes = 64 * 1024;
inline constexpr std::size_t kMaxKeys = 256;
inline constexpr std::size_t kMaxKeyLength = 128;
inline constexpr std::size_t kMaxValueLength = 1024;

using Values = std::map<std::string, std::string>;

std::optional<Values> Parse(std::string_view text, std::string& why);
// The stored form of an active set (a JSON object), read back by Parse.
std::string ToText(const Values& values);

}  // namespace RemoteDocument
