#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

namespace engine {
class PrefStore;
}

// The stored keys that make up the game in play (board, queue, score, random source, coin, the
// chain's milestone counters, the replay's name), as one JSON object of key → stored value, so
// that a game can be set aside and put back whole. Used by the second chance and the replays;
// owns nothing. The best score, gems, experience, tasks and achievements are the player's, not
// the game's, and are never part of it.
namespace SavedGameKeys {

std::span<const std::string_view> Keys();
// What a replay's start holds besides: the best score, the guide flag and the remote values in
// force, which decide what the commands do.
std::span<const std::string_view> ReplayStartKeys();

// The keys present in the store, with their stored kinds (int or text).
nlohmann::ordered_json Capture(engine::PrefStore& prefs, std::span<const std::string_view> keys);
// Writes every key of the object (only keys of the list; others are skipped with a warning) and
// deletes the listed keys the object lacks. False when the object is no object or a value is
// neither an int nor a text.
bool Apply(engine::PrefStore& prefs, const nlohmann::ordered_json& values,
           std::span<const std::string_view> keys);

}  // namespace SavedGameKeys
