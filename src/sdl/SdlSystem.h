#pragma once

#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace sdl {

// The desktop's side of the platform services: web addresses open in the browser, the device
// language comes from the system locale, quitting asks the window loop to end, and sharing puts
// the text on the clipboard. Installed into the world's Platform by the app.
class SdlSystem : public engine::ISystem {
 public:
  engine::Reachability GetReachability() const override;
  void OpenUrl(const std::string& url) override;
  std::string DeviceLanguage() const override;
  std::string AppVersion() const override;
  void Quit() override;
  bool QuitRequested() const override { return m_quit; }
  void Share(const std::string& text, std::function<void(bool)> done) override;
  bool CopyToClipboard(const std::string& text) override;

  // "zh_TW.UTF-8", "pt-BR", "en" -> the code DeviceLanguage reports ("zh-Hant", "pt", "en").
  static std::string LanguageFromLocale(std::string_view language, std::string_view country);
  static std::string LanguageFromLocaleName(std::string_view name);
  // Only web and mail addresses are handed to the system.
  static bool IsOpenableUrl(std::string_view url);

 private:
  bool m_quit = false;
};

}  // namespace sdl
