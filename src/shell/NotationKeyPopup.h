#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BigNum.h"
#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Node;
class ScrollView;
class Text;
}  // namespace engine

// The notation key ("Prefabs/NotationKey"): what K, M, B, T and Q stand for, the rule of the
// letter names that follow them with examples, one row per name in a scrolling list, every name
// and power taken from BigNum itself. Opened from a value peek with that value (Show), its row is
// marked and the value written in it; opened from the settings by its template path through the
// dialog stack, without one. Closed by its close button or Back. Its template is built by
// NotationKeyPrefab; the rows are made when it starts (or when it is given a value later).
class NotationKeyPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/NotationKey";
  // The text ids of the named magnitudes' words, K first.
  static constexpr std::array<const char*, BigNum::kNamedMagnitudes> kWordIds{
      "TXT_NO_10362", "TXT_NO_10363", "TXT_NO_10364", "TXT_NO_10365", "TXT_NO_10366"};
  static constexpr const char* kTitleId = "TXT_NO_10360";
  static constexpr const char* kLettersRuleId = "TXT_NO_10367";
  static constexpr const char* kStepRuleId = "TXT_NO_10368";
  static constexpr const char* kPlainRuleId = "TXT_NO_10369";
  static constexpr const char* kYourBlockId = "TXT_NO_10370";

  // One name of the notation as the key lists it.
  struct Entry {
    int32_t magnitude = 0;
    std::string name;           // "K", "a", "aa"
    std::string power;          // "10³", "10¹⁸"
    std::string wordId;         // the word of a named magnitude ("thousand"), else empty
    std::string timesPrevious;  // a letter name as 1000 of the name before it: "1 000 Q"
  };

  // Opens the key on the dialog stack, marking value's name when there is one.
  static NotationKeyPopup* Show(const std::optional<BigNum>& value);

  // The magnitudes listed, ascending: every named one, the first letter names of one, two and
  // three letters with a few after them and the last before each longer name, and `marked`.
  static std::vector<int32_t> ListedMagnitudes(std::optional<int32_t> marked);
  static Entry EntryOf(int32_t magnitude);
  // "1.267e = 1.267 × 10³⁰": the value in the notation and as a power of ten.
  static std::string ValueLine(const BigNum& value);

  void Start() override;
  bool Back() override;

  // Marks value's row (and writes the value in it); rebuilds the rows when they exist already.
  void SetValue(const BigNum& value);
  const std::optional<BigNum>& Value() const { return m_value; }
  // The marked row, null without a value or for a value below 1000.
  engine::Node* MarkedRow() const { return m_markedRow; }
  // The rows made, top first, rules and gaps included.
  const std::vector<engine::Node*>& Rows() const { return m_rows; }
  void OnClickClose();

  // Scene parts made by the template.
  engine::ScrollView* list = nullptr;
  engine::Node* content = nullptr;       // the list's content, where the rows go
  engine::Text* summaryValue = nullptr;  // the value line over the list, shown with a value
  engine::Text* summaryNote = nullptr;   // "Your block" over it, or the step rule without one

 private:
  void BuildRows();
  void ClearRows();
  float AddRule(const std::string& textId, float y);
  float AddGap(float y);
  float AddEntry(const Entry& entry, float y);
  void ScrollToMarked();

  std::optional<BigNum> m_value;
  std::vector<engine::Node*> m_rows;
  engine::Node* m_markedRow = nullptr;
  bool m_started = false;
};
