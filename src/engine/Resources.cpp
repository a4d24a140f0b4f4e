/*
 * Turns resource paths into files below the assets folder. A typed getter passes its extensions to
 * Find(), which checks the path, lets Resolve() probe the disk and logs a miss; Resolve() repeats
 * the check because callers may use it directly. The order of the extensions decides which file
 * wins when several exist.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/AssetLocation.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Resource paths are relative and stay inside the assets folder.
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  // Whole components are compared, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : fs::path(std::string(path)))
    if (part == "..") return false;
  return true;
}
}  // namespace

Resources::Resources(std::string assetsDir)
    : m_dir(assetsDir.empty() ? DefaultAssetsDir() : std::move(assetsDir)) {}

std::string Resources::DefaultAssetsDir() {
  AssetLocation location = LocateAssetsOfThisProcess();
  // An empty list of tried places returns here too, so front() below has an element.
  if (!location.dir.empty() || location.tried.empty()) return location.dir;
  return location.tried.front();
}

std::optional<std::string> Resources::Resolve(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
  if (!SafePath(path)) return std::nullopt;
  for (std::string_view ext : extensions) {
    // The extension is appended, not swapped in: "a.b" with ".png" looks for "a.b.png".
    fs::path candidate = fs::path(m_dir) / (std::string(path) + std::string(ext));
    std::error_code ec;
    // The error_code form turns a failed lookup into "not there" instead of an exception. A folder
    // is no match, which matters for the empty extension.
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::string> Resources::Find(std::string_view path,
                                           std::initializer_list<std::string_view> extensions,
                                           std::string_view kind) const {
  if (!SafePath(path)) {
    Log::Error("Resources: refused " + std::string(kind) + " path '" + std::string(path) + "'");
    return std::nullopt;
  }
  if (auto found = Resolve(path, extensions)) return found;
  Log::Error("Resources: no " + std::string(kind) + " '" + std::string(path) + "' in " + m_dir);
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = Find(path, {".json", ".txt", ""}, "text");
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Error("Resources: cannot read '" + *file + "'");
    return std::nullopt;
  }
  // An empty file sets the stream's failbit here, yet str() still gives "", so the caller sees an
  // empty text and not a missing one.
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> Resources::FontPath(std::string_view path) const {
  return Find(path, {".ttf", ".otf", ""}, "font");
}

std::optional<std::string> Resources::AudioPath(std::string_view path) const {
  return Find(path, {".ogg", ".wav", ".mp3", ""}, "audio clip");
}

std::optional<std::string> Resources::ImagePath(std::string_view path) const {
  return Find(path, {".png", ".svg", ".jpg", ""}, "image");
}

}  // namespace engine
