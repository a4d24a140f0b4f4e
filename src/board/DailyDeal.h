#pragma once

#include <optional>
#include <string>

class BoardModel;
struct Replay;
struct ReplayCommand;
namespace engine {
class World;
}  // namespace engine

// The deal of a day's challenge, the same for everyone: a fresh store (the guide done, no
// remote values, the starting gems), an empty board, and a new game dealt as every new game is,
// from the world's random source seeded with core::DailySeed of the date just before. The game
// keeps the date among its own keys (LocalData_DailyDate), so its replay names the day it claims.
// The headless run, the replay checker and the window deal it alike.
namespace DailyDeal {

// Before the game starts: what the fresh store of a day's game holds.
void PrepareStore(engine::World& world, const std::string& date);
// Deals the day's game on board (replacing whatever it held), with a new replay.
void Deal(BoardModel& board, const std::string& date);

// The day a replay claims to be the deal of, when it is a day's game.
std::optional<std::string> DateOf(const Replay& replay);
// Why a recorded command has no place in a day's game (a continue, a power-up bought with gems),
// empty when it has.
std::string RuleBroken(const ReplayCommand& command);
// The part of the deal in which recorded differs from dealt ("seed", "start keys", "board", …),
// empty when it is the same deal.
std::string DealDifference(const Replay& dealt, const Replay& recorded);

}  // namespace DailyDeal
