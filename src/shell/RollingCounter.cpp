/*
 * Formats the counters' numbers and rolls a label from startNumber, the value now shown, to
 * endNumber, the target. SetNumber sets the target and schedules TakeStep, which splits the gap
 * into steps; LateUpdate adds the step each frame while the two numbers differ.
 */
#include "shell/RollingCounter.h"

#include <cmath>
#include <cstdio>

#include "engine/Text.h"
#include "engine/Tween.h"

namespace {

// A whole number with "," between groups of three digits: 14,360.
std::string GroupThousands(int64_t whole) {
  const std::string digits = std::to_string(whole);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 14360 gets it at i = 2. The i
    // > 0 test stops 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace

std::string RollingCounter::ScoreText(const BigNum& value) {
  if (value < BigNum(1000)) return value.ToString();
  if (value > BigNum(1000) && value < BigNum(1000000)) return GroupThousands(value.ToWholeNumber());
  const double rounded = std::round(value.coefficient);
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", rounded);
  return digits + BigNum::MagnitudeName(value.magnitude);
}

void RollingCounter::Awake() {
  m_text = GetComponent<engine::Text>();
}

void RollingCounter::Show(const BigNum& value) {
  if (m_text) m_text->SetText(ScoreText(value));
}

// Setting both numbers leaves LateUpdate nothing to roll.
void RollingCounter::SetStartNumber(const BigNum& n) {
  startNumber = n;
  endNumber = n;
  Show(n);
}

void RollingCounter::SetNumber(const BigNum& n) {
  // The text is looked up again in case Awake has not found it yet; without one the target stays
  // unchanged.
  if (!m_text) m_text = GetComponent<engine::Text>();
  if (!m_text) return;
  endNumber = n;
  engine::DelayedCall(
      kStartDelay,
      [ref = engine::Ref<RollingCounter>(this)] {
        if (RollingCounter* self = ref.Get()) self->TakeStep();
      },
      GetNode());
}

// The per-frame step, computed in single precision like the counter always was; a gap too
// large for a float is split in BigNum arithmetic instead of becoming infinite.
void RollingCounter::TakeStep() {
  const BigNum gap = endNumber - startNumber;
  if (gap.IsZero()) return;
  if (gap.magnitude <= 4) {
    const float diff = static_cast<float>(gap.ToDouble());
    // Rounding up gives a positive gap a whole step of at least 1: a gap of 70 gives ceil(2.33) =
    // 3.
    step = BigNum(std::ceil(diff / static_cast<float>(MAX_STEP)));
  } else {
    step = gap / static_cast<double>(MAX_STEP);
  }
}

void RollingCounter::LateUpdate() {
  if (startNumber == endNumber) return;
  startNumber += step;
  const bool negative = step.coefficient < 0;
  // The step's sign tells which side lies past the target. Rolling from 0 to 70 by 3 reaches 69,
  // then 72, which is set back to exactly 70.
  if ((negative && startNumber < endNumber) || (!negative && startNumber > endNumber))
    startNumber = endNumber;
  Show(startNumber);
}

// A TakeStep still pending finds a zero gap and does nothing.
void RollingCounter::Reset() {
  startNumber = BigNum();
  endNumber = BigNum();
  if (m_text) m_text->SetText("0");
}
