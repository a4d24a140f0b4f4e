/*
 * Holds one set-aside game as JSON text under a single stored key, with a drop counter under
 * another. Keep writes both, CountDrop advances the counter until it lets the game go, and Restore
 * writes the kept keys back and then forgets the copy. Readers go through KeptGame, which discards
 * text it cannot use.
 */
#include "progress/SecondChance.h"

#include <string>

#include "core/CommaSeparated.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/BoundedJson.h"
#include "progress/ProgressEnv.h"
#include "progress/SavedGameKeys.h"
#include "progress/StoredKeys.h"

namespace {

// The board's game in the per-game score text "a,b,c".
constexpr size_t kBoardScorePiece = 1;

// Null means that no game is kept. Unreadable text is also deleted here, so even a query such as
// IsOffered or KeptScore can write to the store.
nlohmann::ordered_json KeptGame() {
  const std::string text = progress::Prefs().GetString(StoredKeys::SecondChanceGame, "");
  if (text.empty()) return nullptr;
  // A flat object of stored keys; anything nested is no kept game.
  nlohmann::ordered_json kept = progress::ParseBoundedJson<nlohmann::ordered_json>(text, 1);
  if (!kept.is_object()) {
    engine::Log::Warning("The kept game is unreadable; it is let go");
    SecondChance::Forget();
    return nullptr;
  }
  return kept;
}

}  // namespace

void SecondChance::Keep() {
  engine::PrefStore& prefs = progress::Prefs();
  const nlohmann::ordered_json kept = SavedGameKeys::Capture(prefs, SavedGameKeys::Keys());
  // The game and its zeroed counter are written together, so a new kept game does not inherit the
  // drops counted against an earlier one.
  engine::PrefStore::Transaction transaction(prefs);
  prefs.SetString(StoredKeys::SecondChanceGame, kept.dump());
  prefs.SetInt(StoredKeys::SecondChanceMoves, 0);
}

void SecondChance::NewGameOverUnfinished() {
  if (IsOffered()) {
    progress::Prefs().SetInt(StoredKeys::SecondChanceMoves, 0);
    return;
  }
  Keep();
}

bool SecondChance::IsOffered() {
  return progress::Prefs().GetInt(StoredKeys::SecondChanceMoves, 0) < kOfferDrops &&
         !KeptGame().is_null();
}

void SecondChance::CountDrop() {
  engine::PrefStore& prefs = progress::Prefs();
  // Without a kept game there is nothing to count, and going on would store a counter that belongs
  // to no game.
  if (!prefs.HasKey(StoredKeys::SecondChanceGame)) return;
  const int drops = prefs.GetInt(StoredKeys::SecondChanceMoves, 0) + 1;
  // With kOfferDrops at 3, the first two drops store 1 and 2; the third forgets the game instead
  // of storing 3.
  if (drops >= kOfferDrops) {
    Forget();
    return;
  }
  prefs.SetInt(StoredKeys::SecondChanceMoves, drops);
}

BigNum SecondChance::KeptScore() {
  const nlohmann::ordered_json kept = KeptGame();
  if (kept.is_null() || !kept.contains(StoredKeys::OldScore) ||
      !kept[StoredKeys::OldScore].is_string())
    return BigNum();
  const std::string scores = kept[StoredKeys::OldScore].get<std::string>();
  const auto pieces = core::SplitCommas(scores);
  // The score is the second piece, so "10,250,0" gives 250; a text with fewer than two pieces
  // counts as zero.
  if (pieces.size() <= kBoardScorePiece) return BigNum();
  return progress::ParseStoredNumber(pieces[kBoardScorePiece]).value_or(BigNum());
}

bool SecondChance::Restore() {
  const nlohmann::ordered_json kept = KeptGame();
  if (kept.is_null()) return false;
  engine::PrefStore& prefs = progress::Prefs();
  // Opened around both Apply and Forget, so that putting the game back and removing its kept copy
  // belong together.
  engine::PrefStore::Transaction transaction(prefs);
  // Apply refuses before its first write, so on failure the saved game stays as it was and only
  // the kept copy goes.
  if (!SavedGameKeys::Apply(prefs, kept, SavedGameKeys::Keys())) {
    engine::Log::Warning("The kept game holds values no game stores; it is let go");
    Forget();
    return false;
  }
  Forget();
  return true;
}

void SecondChance::Forget() {
  engine::PrefStore& prefs = progress::Prefs();
  prefs.DeleteKey(StoredKeys::SecondChanceGame);
  prefs.DeleteKey(StoredKeys::SecondChanceMoves);
}
