/*
 * Answers the engine's platform questions through SDL, the environment and the Linux routing
 * table. Locale data from either SDL or environment variables ends in LanguageFromLocale, so both
 * give the same codes. Links pass IsOpenableUrl before they reach SDL, and Quit leaves both a flag
 * and an event behind.
 */
#include "sdl/SdlSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace sdl {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for UTF-8 bytes on many platforms.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

engine::Reachability SdlSystem::GetReachability() const {
  // Online means a default route exists; where the routing table cannot be read (not Linux),
  // the desktop is taken to be online and requests fail gracefully when it is not.
  std::ifstream routes("/proc/net/route");
  if (!routes) return engine::Reachability::ViaLocalArea;
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string interface;
    std::string destination;
    // The table gives addresses in hex, and destination 00000000 is the default route. A row
    // starting "eth0 00000000" counts as online; the same destination on "lo" does not.
    if (fields >> interface >> destination && destination == "00000000" && interface != "lo") {
      return engine::Reachability::ViaLocalArea;
    }
  }
  return engine::Reachability::NotReachable;
}

bool SdlSystem::IsOpenableUrl(std::string_view url) {
  std::string lower = Lower(url.substr(0, 8));
  bool scheme =
      lower.starts_with("https://") || lower.starts_with("http://") || lower.starts_with("mailto:");
  // Control characters, line breaks among them, refuse the whole address; bytes from 0x80 up are
  // let through.
  bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  return scheme && clean;
}

void SdlSystem::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    engine::Log::Warning("Not opening \"" + url + "\": not a web address");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::Log::Warning("Cannot open " + url + ": " + SDL_GetError());
  }
}

std::string SdlSystem::LanguageFromLocale(std::string_view language, std::string_view country) {
  std::string lang = Lower(language);
  std::string region = Lower(country);
  // "C" and "POSIX" name the default locale rather than a language, so they read as English, as
  // does an empty name.
  if (lang.empty() || lang == "c" || lang == "posix") return "en";
  if (lang == "zh") {
    bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant";
    return traditional ? "zh-Hant" : "zh";
  }
  if (lang == "in") return "id";  // the old code for Indonesian
  return lang;
}

std::string SdlSystem::LanguageFromLocaleName(std::string_view name) {
  // language[_territory][.codeset][@modifier], or the dashed form "zh-Hant-TW".
  std::string_view head = name.substr(0, name.find_first_of(".@"));
  size_t sep = head.find_first_of("_-");
  std::string_view language = head.substr(0, sep);
  std::string_view country;
  if (sep != std::string_view::npos) {
    // Only the part right after the language counts: "zh-Hant-TW" gives "Hant", and "zh_TW.UTF-8"
    // gives "TW" once the codeset is cut. Both end as "zh-Hant".
    std::string_view rest = head.substr(sep + 1);
    country = rest.substr(0, rest.find_first_of("_-"));
    if (Lower(country) == "hans") country = "cn";
  }
  return LanguageFromLocale(language, country);
}

std::string SdlSystem::DeviceLanguage() const {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string code;
    if (locales[0].language != nullptr) {
      code = LanguageFromLocale(locales[0].language,
                                locales[0].country != nullptr ? locales[0].country : "");
    }
    // The list is released only after the code was copied into a string. `code` stays empty only
    // when the first entry has no language, and then the environment decides.
    SDL_free(locales);
    if (!code.empty()) return code;
  }
  // This is the POSIX order of precedence; the first variable that is set and not empty wins, even
  // if it is "C".
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return LanguageFromLocaleName(value);
  }
  return "en";
}

std::string SdlSystem::AppVersion() const {
  return UPMERGE_VERSION;
}

void SdlSystem::Quit() {
  m_quit = true;
  // The pushed event lets a loop that is waiting for events notice the request; SDL copies it, so
  // a local is enough.
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void SdlSystem::Share(const std::string& text, std::function<void(bool)> done) {
  const bool ok = CopyToClipboard(text);
  // The callback runs before Share returns, and its argument tells whether the clipboard took the
  // text.
  if (done) done(ok);
}

bool SdlSystem::CopyToClipboard(const std::string& text) {
  const bool ok = SDL_SetClipboardText(text.c_str()) == 0;
  if (!ok)
    engine::Log::Warning(std::string("Cannot put a text on the clipboard: ") + SDL_GetError());
  return ok;
}

}  // namespace sdl
