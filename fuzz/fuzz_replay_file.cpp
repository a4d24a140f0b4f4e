// Reading a replay file from whatever a player hands over: the parser must never crash or hang
// (however deep the nesting), must give a reason for every refusal, and a replay it takes must
// write out to a text it reads back as the same replay.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/Replay.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Same(const Replay& a, const Replay& b) {
  return a.name == b.name && a.seed == b.seed && a.start == b.start &&
         a.startState == b.startState && a.commands == b.commands && a.final == b.final;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  ReplayLayout layout;
  const std::optional<Replay> replay = Replay::Parse(text, error, &layout);
  if (!replay) {
    Check(!error.empty());
    return 0;
  }
  Check(error.empty());
  // A log names where each command's line ends, in order and inside the text: a game going on
  // from this file cuts it there.
  if (layout.log) {
    Check(layout.commandEnds.size() == replay->commands.size());
    size_t last = layout.headerEnd;
    for (size_t end : layout.commandEnds) {
      Check(end > last && end <= text.size() && text[end - 1] == '\n');
      last = end;
    }
  }
  const std::optional<Replay> again = Replay::Parse(replay->ToText(), error);
  Check(again.has_value() && Same(*replay, *again));
  return 0;
}
