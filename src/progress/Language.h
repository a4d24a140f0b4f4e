#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Event.h"
#include "engine/Component.h"

struct TextRow;
namespace engine {
class Text;
}

// The interface language: the current language code, the text of every "TXT_NO_" identifier in it
// and the one font all languages use. One per world (GetInstance); labels subscribe to its change
// list and redraw when the player picks another language.
class Language {
 public:
  // Engine system-language numbers, as stored under "LocalData_LanguageId".
  static constexpr int32_t kChinese = 6;
  static constexpr int32_t kEnglish = 10;
  static constexpr int32_t kIndonesian = 20;
  static constexpr int32_t kJapanese = 22;
  static constexpr int32_t kPortuguese = 28;
  static constexpr int32_t kRussian = 30;
  static constexpr int32_t kChineseSimplified = 40;
  static constexpr int32_t kChineseTraditional = 41;

  static constexpr const char* kFont = "font/TiltWarp-Regular";

  using ChangeEvent = core::Event<>;

  // Creates the instance and runs Init on first use.
  static Language& GetInstance();

  // Reads the stored code (the device language when none) and normalises it; the store keeps
  // whatever was chosen.
  void Init();
  // Switches the language, stores the choice and redraws every subscribed label.
  void Set(int32_t id);
  int32_t Id() const { return m_id; }

  // The text of id in the current language; "ERROR NO " + id when the table has no such row.
  static std::string GetText(const std::string& id);
  // The font resource of the current language (one font serves every language).
  static std::string GetFont();

  ChangeEvent::Handle AddEvent(std::function<void()> e);
  void RemoveEvent(ChangeEvent::Handle handle);
  // A change listener held for as long as the subscription lives.
  [[nodiscard]] core::Subscription Subscribe(std::function<void()> e);

  // The start-up language for a stored (or device) code: each of the seven languages of the
  // settings is kept (plain Chinese as simplified), any other code starts in English.
  static int32_t Normalise(int32_t code);
  // The stored code, or the device's language when none was ever chosen.
  static int32_t StoredCode();
  // The column of a table row that code shows.
  static const std::string& Column(const TextRow& row, int32_t code);

 private:
  int32_t m_id = kEnglish;
  ChangeEvent m_transformHandle;
};

// Keeps one text label in the current language: the label on the same node shows the text of m_id
// followed by m_suffix, in the language's font and line spacing. Attached to the label's node by
// whoever builds the layout; it follows language changes until it is destroyed.
class LanguageComponent : public engine::Component {
 public:
  LanguageComponent() = default;
  explicit LanguageComponent(std::string id, std::string suffix = "")
      : m_id(std::move(id)), m_suffix(std::move(suffix)) {}

  void Start() override;
  void OnDestroy() override;

  // Redraws the label; nothing without a label.
  void Set();
  // Shows another text identifier.
  void SetText(const std::string& id);

  const std::string& Id() const { return m_id; }

  engine::Text* m_text = nullptr;
  std::string m_id = "TXT_NO_10001";
  std::string m_suffix;
  float m_linespace_ru = 0.0f;
  float m_linespace_default = 0.5f;

 private:
  core::Event<>::Handle m_handle = 0;
};
