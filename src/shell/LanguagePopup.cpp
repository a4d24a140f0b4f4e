/*
 * Keeps seven toggles in step with the current language and switches it when another one is turned
 * on. Start fills the index-to-code map before it marks the current row. Marking and taps both go
 * through ShowMarks, which colours the names from the toggles' own state, and m_marking tells the
 * two apart.
 */
#include "shell/LanguagePopup.h"

#include "engine/Text.h"
#include "engine/Toggle.h"
#include "progress/AudioManager.h"
#include "progress/Language.h"
#include "shell/LayoutKit.h"

int LanguagePopup::ToggleOf(int32_t code) {
  switch (code) {
    // Both codes mark row 1, but tapping that row sets the single code kCodes holds for it, 6.
    case Language::kChinese:
    case Language::kChineseSimplified:
      return 1;
    case Language::kChineseTraditional:
      return 2;
    case Language::kIndonesian:
      return 3;
    case Language::kPortuguese:
      return 4;
    case Language::kJapanese:
      return 5;
    case Language::kRussian:
      return 6;
    default:
      return 0;
  }
}

void LanguagePopup::Start() {
  m_dicts.clear();
  for (int i = 0; i < kLanguageCount; ++i)
    m_dicts[i] = kCodes[static_cast<size_t>(i)];
  MarkCurrent();
}

void LanguagePopup::MarkCurrent() {
  // A toggle callback that arrives while this is up may recolour the names, but OnClickToggle
  // stops before it sets a language.
  m_marking = true;
  const int current = ToggleOf(Language::GetInstance().Id());
  for (int i = 0; i < kLanguageCount; ++i) {
    if (engine::Toggle* toggle = m_toggles[static_cast<size_t>(i)])
      toggle->SetIsOnWithoutNotify(i == current);
  }
  m_marking = false;
  ShowMarks();
}

void LanguagePopup::ShowMarks() {
  for (int i = 0; i < kLanguageCount; ++i) {
    engine::Toggle* toggle = m_toggles[static_cast<size_t>(i)];
    engine::Text* name = m_names[static_cast<size_t>(i)];
    if (toggle && name) name->SetColor(toggle->IsOn() ? engine::Color::White() : layout::kInk);
  }
}

void LanguagePopup::OnClickToggle(bool isOn) {
  // The group turns the old choice off as well; only the new one is acted on.
  ShowMarks();
  if (m_marking || !isOn) return;
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayButtonSound();
  for (int i = 0; i < kLanguageCount; ++i) {
    engine::Toggle* toggle = m_toggles[static_cast<size_t>(i)];
    if (!toggle || !toggle->IsOn()) continue;
    // Without a map entry, as before Start has run, the code comes from the table that fills the
    // map.
    auto code = m_dicts.find(i);
    Language::GetInstance().Set(code != m_dicts.end() ? code->second
                                                      : kCodes[static_cast<size_t>(i)]);
    break;
  }
}

void LanguagePopup::OnClickClose() {
  Close();
}

bool LanguagePopup::Confirm() {
  OnClickClose();
  return true;
}

bool LanguagePopup::Decline() {
  OnClickClose();
  return true;
}
