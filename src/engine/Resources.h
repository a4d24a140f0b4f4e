#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads the game's data files below the assets folder by resource path: "Config/Player" is
// assets/Config/Player.json, "font/TiltWarp-Regular" a .ttf/.otf, "audio/x" a .ogg/.wav/.mp3.
// The folder is the world's options' choice, else the one LocateAssets finds for this process
// (engine/AssetLocation.h: $UPMERGE_ASSETS_DIR, beside the program, the XDG data folders). Paths
// are confined to the folder: ".." and absolute paths are refused. A missing resource logs an error
// and yields nothing. Owned by the World.
class Resources {
 public:
  explicit Resources(std::string assetsDir = {});

  const std::string& AssetsDir() const { return m_dir; }
  void SetAssetsDir(std::string dir) { m_dir = std::move(dir); }

  // The contents of the text resource (tries .json, .txt, then the path as given).
  std::optional<std::string> LoadText(std::string_view path) const;
  // The full file path of a font / audio clip / image resource, when it exists.
  std::optional<std::string> FontPath(std::string_view path) const;
  std::optional<std::string> AudioPath(std::string_view path) const;
  std::optional<std::string> ImagePath(std::string_view path) const;
  // The first existing file of path + one of the extensions (each with its dot), silently.
  std::optional<std::string> Resolve(std::string_view path,
                                     std::initializer_list<std::string_view> extensions) const;

  // The folder found for this process; when none holds the assets, the first place looked at,
  // so that every missing resource names where it was expected.
  static std::string DefaultAssetsDir();

 private:
  std::optional<std::string> Find(std::string_view path,
                                  std::initializer_list<std::string_view> extensions,
                                  std::string_view kind) const;

  std::string m_dir;
};

}  // namespace engine
