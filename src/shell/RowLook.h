#pragma once

#include <cstdint>
#include <string>

#include "core/BigNum.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine
class LanguageComponent;

// What a task or achievement row's button offers.
enum class RowButtonState : int32_t {
  Go,     // still to do
  Claim,  // ready to collect
  Done,   // collected
};

// The look shared by the task and achievement rows: the button's colour for the skin in use and
// its label, the progress bar's fill. Stateless.
namespace row_look {

// The row's button colour and label text id for a state.
void ShowButton(engine::Button* button, LanguageComponent* label, RowButtonState state,
                const std::string& labelId);
// The fill of progress against target, 0 to 1.
float Fill(const BigNum& progress, const BigNum& target);
void ShowFill(engine::Image* bar, const BigNum& progress, const BigNum& target);
// "progress/target" in the counters' text, the progress shown no further than the target.
std::string ProgressText(const BigNum& progress, const BigNum& target);
// "+N" of a reward of gems.
std::string Award(int32_t gems);
// Starts or stops the gentle pulse on the row's button that says there is something to collect;
// the pulse lives as long as owner.
void ShowAttention(engine::Button* button, bool on, const engine::Object* owner);

}  // namespace row_look
