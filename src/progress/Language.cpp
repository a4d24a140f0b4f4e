/*
 * Chooses the language of the interface texts and keeps the text components in step with it. The
 * first GetInstance call in a world takes the stored code, or the device's language when none is
 * stored, and Normalise reduces it to one that can be shown. GetText then picks the matching
 * column of the text table. Set stores a new code and raises the change event, on which each
 * started and enabled LanguageComponent fills in its text again.
 */
#include "progress/Language.h"

#include <string_view>

#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace {

// The world's language, created and initialised together on first use.
struct LanguageHolder {
  Language language;
  bool initialised = false;
};

// Any code outside the language table: shown in English.
constexpr int32_t kUnknownLanguage = 42;

// The device's language as a language code; only the languages the game can show are told apart.
int32_t DeviceLanguageCode() {
  const std::string device = engine::World::Current().GetPlatform().System().DeviceLanguage();
  const std::string_view code(device);
  // The prefix must be the whole code or end at a separator: "id" matches "id" and "id-ID", but
  // not "ido".
  auto is = [&](std::string_view prefix) {
    return code.substr(0, prefix.size()) == prefix &&
           (code.size() == prefix.size() || code[prefix.size()] == '-' ||
            code[prefix.size()] == '_');
  };
  if (is("zh")) {
    // The script or region may stand anywhere after the language, as in "zh-Hant-HK" or "zh_TW". A
    // plain "zh" counts as simplified.
    const bool traditional = code.find("Hant") != std::string_view::npos ||
                             code.find("TW") != std::string_view::npos ||
                             code.find("HK") != std::string_view::npos;
    return traditional ? Language::kChineseTraditional : Language::kChineseSimplified;
  }
  if (is("en")) return Language::kEnglish;
  // "in" is the older code for Indonesian, which some systems still report.
  if (is("id") || is("in")) return Language::kIndonesian;
  if (is("ja")) return Language::kJapanese;
  if (is("pt")) return Language::kPortuguese;
  if (is("ru")) return Language::kRussian;
  return kUnknownLanguage;
}

}  // namespace

Language& Language::GetInstance() {
  auto& holder = engine::World::Current().Instance<LanguageHolder>();
  if (!holder.initialised) {
    // Set before Init runs, so a GetInstance call made during it would return the holder's
    // language instead of starting Init again.
    holder.initialised = true;
    holder.language.Init();
  }
  return holder.language;
}

void Language::Init() {
  // Only the copy in memory is normalised. Nothing is stored here, so a player who never chose a
  // language keeps following the device.
  m_id = Normalise(StoredCode());
}

void Language::Set(int32_t id) {
  m_id = id;
  // Both the member and the stored code must be in place before the raise: listeners read the text
  // through m_id and the line spacing through StoredCode.
  progress::Prefs().SetInt(StoredKeys::LanguageId, id);
  m_transformHandle.Raise();
}

int32_t Language::StoredCode() {
  return progress::Prefs().GetInt(StoredKeys::LanguageId, DeviceLanguageCode());
}

int32_t Language::Normalise(int32_t code) {
  switch (code) {
    case kEnglish:
    case kIndonesian:
    case kJapanese:
    case kPortuguese:
    case kRussian:
    case kChineseSimplified:
    case kChineseTraditional:
      return code;
    case kChinese:
      return kChineseSimplified;
    default:
      return kEnglish;
  }
}

const std::string& Language::Column(const TextRow& row, int32_t code) {
  switch (code) {
    case kChinese:
    case kChineseSimplified:
    case kChineseTraditional:
      return row.L_ZH_CN;
    case kIndonesian:
      return row.L_ID;
    case kJapanese:
      return row.L_JP;
    case kPortuguese:
      return row.L_PT;
    case kRussian:
      return row.L_RU;
    default:
      return row.L_EN;
  }
}

std::string Language::GetText(const std::string& id) {
  const TextRow* row = DesignData::Texts().Find(id);
  // An unknown ID gives a visible marker with the ID in it instead of an empty label.
  if (!row) return "ERROR NO " + id;
  return Column(*row, GetInstance().m_id);
}

std::string Language::GetFont() {
  return kFont;
}

Language::ChangeEvent::Handle Language::AddEvent(std::function<void()> e) {
  return m_transformHandle.Add(std::move(e));
}

void Language::RemoveEvent(ChangeEvent::Handle handle) {
  m_transformHandle.Remove(handle);
}

core::Subscription Language::Subscribe(std::function<void()> e) {
  return m_transformHandle.Subscribe(std::move(e));
}

// --- LanguageComponent

void LanguageComponent::Start() {
  m_text = GetComponent<engine::Text>();
  Set();
  // A handle of 0 means not subscribed, so a repeated Start adds no second listener.
  if (m_handle == 0)
    m_handle = Language::GetInstance().AddEvent([this] {
      if (IsEnabled()) Set();
    });
}

void LanguageComponent::OnDestroy() {
  if (m_handle != 0) {
    // During teardown the world or its holder may already be gone. The holder is looked up with
    // FindInstance first, because GetInstance would create a new one just to remove a listener
    // from it.
    if (auto* world = engine::World::TryCurrent()) {
      if (world->FindInstance<LanguageHolder>()) Language::GetInstance().RemoveEvent(m_handle);
    }
    m_handle = 0;
  }
}

void LanguageComponent::Set() {
  // SetText may come before Start, so the text component is looked up here as well. If there is
  // none yet, the ID is kept and the next Set shows it.
  if (!m_text) m_text = GetComponent<engine::Text>();
  if (!m_text) return;
  m_text->SetText(Language::GetText(m_id) + m_suffix);
  m_text->SetFont(Language::GetFont());
  const float spacing =
      Language::StoredCode() == Language::kRussian ? m_linespace_ru : m_linespace_default;
  // A spacing of 0 means none was configured and leaves the text component's own value.
  if (spacing != 0.0f) m_text->SetLineSpacing(spacing);
}

void LanguageComponent::SetText(const std::string& id) {
  m_id = id;
  Set();
}
