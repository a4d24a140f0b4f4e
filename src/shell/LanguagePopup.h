#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

// The language popup ("Prefabs/setting_language"), opened from the settings: seven toggles in one
// group, the current language marked. Turning one on switches the language at once, so every
// label on screen, this popup's and the ones under it, redraws. Closed through the dialog stack
// by its close button or Back.
class LanguagePopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/setting_language";
  static constexpr int kLanguageCount = 7;
  // The language of each toggle, in toggle order.
  static constexpr std::array<int32_t, kLanguageCount> kCodes{10, 6, 41, 20, 28, 22, 30};
  // Each language's own name, shown whatever the current language is.
  static constexpr std::array<const char*, kLanguageCount> kNames{
      "English", "简体中文", "繁體中文", "Bahasa Indonesia", "Português", "日本語", "Русский"};

  // The toggle that marks a language code (6 and 40 are simplified Chinese; unknown is English).
  static int ToggleOf(int32_t code);

  void Start() override;
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "language"; }

  // Marks the current language without switching anything.
  void MarkCurrent();
  // A toggle changed: the one that is on (in toggle order) becomes the language.
  void OnClickToggle(bool isOn);
  void OnClickClose();

  std::array<engine::Toggle*, kLanguageCount> m_toggles{};
  std::array<engine::Text*, kLanguageCount> m_names{};  // white on the chosen row
  std::map<int, int32_t> m_dicts;

 private:
  void ShowMarks();
  bool m_marking = false;
};
