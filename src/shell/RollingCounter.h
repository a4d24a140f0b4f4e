#pragma once

#include <cstdint>
#include <string>

#include "core/BigNum.h"
#include "engine/Component.h"

namespace engine {
class Text;
}

// A counter text that rolls towards a new value: after a one-second pause it counts there in
// about thirty frames. Sits on the node of the text it drives (the gem balance, the score);
// whoever builds that label adds it.
class RollingCounter : public engine::Component {
 public:
  static constexpr int MAX_STEP = 30;
  static constexpr float kStartDelay = 1.0f;

  // The one text of every score and counter on screen, in three bands: below 1000 the display
  // form; up to a million the whole number with "," between thousands (1,020); from there (and
  // exactly 1000) the rounded coefficient and the magnitude's letters (3M).
  static std::string ScoreText(const BigNum& value);
  // A count of gems, points or steps in the same text.
  static std::string CountText(int64_t count) {
    return ScoreText(BigNum(static_cast<double>(count)));
  }

  void Awake() override;
  void LateUpdate() override;

  // Shows n at once, without rolling.
  void SetStartNumber(const BigNum& n);
  // Rolls to n.
  void SetNumber(const BigNum& n);
  void Reset();

  const BigNum& StartNumber() const { return startNumber; }
  const BigNum& EndNumber() const { return endNumber; }
  bool IsRolling() const { return startNumber != endNumber; }

  std::string m_formatString = "{0}";

 private:
  void Show(const BigNum& value);
  void TakeStep();

  engine::Text* m_text = nullptr;
  BigNum endNumber;
  BigNum startNumber;
  BigNum step;
};
