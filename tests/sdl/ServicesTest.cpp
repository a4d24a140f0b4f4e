/*
 * Exercises the SDL services apart from the window: mapping locale names to languages, screening
 * addresses, audio, fonts and text layout, and the program's screenshot command run as a child
 * process. The first two call static functions and need no SDL set-up, while the audio and text
 * fixtures start SDL before each test and shut it down after it. Whatever is built on SDL has to
 * be gone before SDL_Quit, so the players are locals of their tests and the text fixture drops its
 * cache first. The audio tests choose their driver through the process environment, which outlives
 * a single test.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "sdl/FontLibrary.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlSystem.h"
#include "sdl/TextCache.h"
#include "support/QuietLog.h"

namespace {

struct LocaleCase {
  const char* name;
  const char* expected;
};

TEST(SdlSystem, DeviceLanguageFromLocaleNames) {
  // Encoding and modifier suffixes do not count: "ja_JP.eucJP" gives ja and "ru_RU@euro" gives ru.
  // For Chinese the script or region decides, so Hant, TW and HK give zh-Hant, while CN and Hans
  // give plain zh. The old code "in" becomes "id", and C and POSIX, which name no language, fall
  // back to en.
  const LocaleCase cases[] = {
      {"en_US.UTF-8", "en"},
      {"zh_CN.UTF-8", "zh"},
      {"zh_TW.UTF-8", "zh-Hant"},
      {"zh-Hant-HK", "zh-Hant"},
      {"zh_HK", "zh-Hant"},
      {"zh-Hans-SG", "zh"},
      {"pt_BR.UTF-8", "pt"},
      {"ja_JP.eucJP", "ja"},
      {"ru_RU@euro", "ru"},
      {"in_ID", "id"},
      {"C", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"de", "de"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sdl::SdlSystem::LanguageFromLocaleName(c.name), c.expected);
  }
}

TEST(SdlSystem, OnlyWebAndMailAddressesAreOpened) {
  EXPECT_TRUE(sdl::SdlSystem::IsOpenableUrl("https://example.org/privacy"));
  EXPECT_TRUE(sdl::SdlSystem::IsOpenableUrl("HTTP://example.org"));
  EXPECT_TRUE(sdl::SdlSystem::IsOpenableUrl("mailto:support@example.org"));
  EXPECT_FALSE(sdl::SdlSystem::IsOpenableUrl("file:///etc/passwd"));
  EXPECT_FALSE(sdl::SdlSystem::IsOpenableUrl("javascript:alert(1)"));
  // An accepted scheme is not enough, as a line break later in the address makes it refused.
  EXPECT_FALSE(sdl::SdlSystem::IsOpenableUrl("https://example.org/\n--flag"));
  EXPECT_FALSE(sdl::SdlSystem::IsOpenableUrl(""));
}

class AudioTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  void SetUp() override {
    // The last argument 0 leaves a driver already set in the environment in place, so "dummy" is
    // only the default. It has to be set before a device is opened, since SDL looks the driver up
    // then.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(0);
  }
  void TearDown() override { SDL_Quit(); }
  std::string assets = engine::Resources::DefaultAssetsDir();
};

TEST_F(AudioTest, ClipsResolveInsideTheAssetsFolderOnly) {
  sdl::SdlAudio audio(assets);
  EXPECT_FALSE(audio.ResolveClip("audio/sound_eff_button").empty());
  EXPECT_FALSE(audio.ResolveClip("sound_eff_button").empty());  // bare names live in audio/
  EXPECT_TRUE(audio.ResolveClip("audio/no_such_clip").empty());
  // An empty result is the refusal, for a path that climbs out with ".." and for an absolute one,
  // just as for a clip that does not exist.
  EXPECT_TRUE(audio.ResolveClip("../../etc/passwd").empty());
  EXPECT_TRUE(audio.ResolveClip("/etc/passwd").empty());
}

TEST_F(AudioTest, OverlappingEffectsMusicAndVolumesOnTheDummyDevice) {
  sdl::SdlAudio audio(assets);
  ASSERT_TRUE(audio.IsOpen()) << "the dummy audio driver should open";
  for (int i = 0; i < 40; ++i)
    audio.PlayOneShot("audio/sound_eff_button");  // more than channels
  audio.PlayOneShot("audio/no_such_clip");        // warns once, plays nothing
  audio.PlayMusic("audio/sound_eff_clear_2", true);
  EXPECT_TRUE(audio.IsMusicPlaying());
  // Volumes are clamped to 0..1 rather than rejected: 2.0 reads back as 1.0, and -1.0 below reads
  // back as 0.0.
  audio.SetMusicVolume(2.0f);
  EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 1.0f);
  audio.SetListenerVolume(-1.0f);
  EXPECT_FLOAT_EQ(audio.GetListenerVolume(), 0.0f);
  audio.SetMusicMute(true);
  EXPECT_TRUE(audio.GetMusicMute());
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(AudioTest, MusicAndEffectsPauseAndResumeOnTheMixer) {
  sdl::SdlAudio audio(assets);
  ASSERT_TRUE(audio.IsOpen());
  audio.PauseMusic();  // nothing playing: nothing to pause
  EXPECT_FALSE(audio.IsMusicPaused());

  audio.PlayMusic("audio/bgm", true);
  ASSERT_TRUE(audio.IsMusicPlaying());
  audio.PauseMusic();
  EXPECT_TRUE(audio.IsMusicPaused());
  // Paused music does not count as playing here, whereas Mix_PlayingMusic would still report it,
  // so the mixer's own state is checked with Mix_PausedMusic.
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio.ResumeMusic();
  EXPECT_FALSE(audio.IsMusicPaused());
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(Mix_PausedMusic(), 0);

  audio.PlayOneShot("audio/sound_eff_victory");
  ASSERT_GT(Mix_Playing(-1), 0);
  audio.PauseEffects();
  EXPECT_TRUE(audio.AreEffectsPaused());
  EXPECT_GT(Mix_Paused(-1), 0);
  // Mix_Playing(-1) counts the busy channels, paused ones included. An effect started during the
  // pause would therefore raise this number by one.
  const int sounding = Mix_Playing(-1);
  audio.PlayOneShot("audio/sound_eff_button");  // held: not started
  EXPECT_EQ(Mix_Playing(-1), sounding);
  audio.ResumeEffects();
  EXPECT_EQ(Mix_Paused(-1), 0);

  // Stopping ends a pause: the next play starts afresh.
  audio.PauseMusic();
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPaused());
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentlyAndKeepsState) {
  // SetUp has already started SDL with a working driver, so it is restarted under a name no driver
  // has. The overwrite flag must be 1 here because the variable is already set.
  SDL_Quit();
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  SDL_Init(0);
  {
    sdl::SdlAudio audio(assets);
    EXPECT_FALSE(audio.IsOpen());
    audio.PlayOneShot("audio/sound_eff_button");
    audio.PlayMusic("audio/sound_eff_clear_2");
    // The music state is kept by the player and not read from the mixer, so it holds even with no
    // device open.
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.SetEffectsMute(true);
    EXPECT_TRUE(audio.GetEffectsMute());
  }
  // The environment carries over to later tests in the same process, and SetUp does not overwrite
  // it. Without this line they would start with the driver that cannot open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Init(0);
    // A software renderer on a small memory surface is enough for text, so these tests need
    // neither a window nor a video driver.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    cache = std::make_unique<sdl::TextCache>(renderer, engine::Resources::DefaultAssetsDir());
  }
  void TearDown() override {
    // Torn down in reverse order of creation: the cache was built on the renderer, and the
    // renderer draws into the surface.
    cache.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::TextCache> cache;
};

TEST_F(TextLayoutTest, FontsAreFoundForEveryScript) {
  sdl::FontLibrary& fonts = cache->Fonts();
  ASSERT_FALSE(fonts.DisplayFile().empty());
  ASSERT_FALSE(fonts.CjkFile().empty());
  using Face = sdl::FontLibrary::Face;
  EXPECT_EQ(fonts.FaceFor("font/TiltWarp-Regular", "Play 2048"), Face::Display);
  EXPECT_EQ(fonts.FaceFor("font/TiltWarp-Regular", "Играть снова"), Face::Display);
  EXPECT_EQ(fonts.FaceFor("font/TiltWarp-Regular", "Jogar à vontade"), Face::Display);
  EXPECT_EQ(fonts.FaceFor("font/TiltWarp-Regular", "再玩一次"), Face::ChineseSimplified);
  // This text mixes Han characters with kana, and the kana decide for Japanese; the Han-only text
  // above goes to the Chinese face.
  EXPECT_EQ(fonts.FaceFor("font/TiltWarp-Regular", "もう一度プレイ"), Face::Japanese);
  EXPECT_NE(fonts.Get(Face::Japanese, 30), nullptr);
}

// One open font per face serves every size: set to each size it is asked for, it draws as a
// font opened at that size does, and asking which glyphs the display face has leaves the size
// of the font in use alone.
TEST_F(TextLayoutTest, ASharedFontDrawsEverySizeAsAFontOpenedAtIt) {
  using Face = sdl::FontLibrary::Face;
  sdl::FontLibrary& fonts = cache->Fonts();
  TTF_Font* small = fonts.Get(Face::Display, 20);
  ASSERT_NE(small, nullptr);
  // Read before the next Get, because both calls return the same font and the second one resizes
  // it under this pointer too.
  const int smallHeight = TTF_FontHeight(small);
  TTF_Font* large = fonts.Get(Face::Display, 40);
  EXPECT_EQ(large, small);
  EXPECT_GT(TTF_FontHeight(large), smallHeight);
  EXPECT_EQ(TTF_FontHeight(fonts.Get(Face::Display, 20)), smallHeight);
  EXPECT_EQ(fonts.FaceFor("font/TiltWarp-Regular", "Jogar à vontade"), Face::Display);
  EXPECT_EQ(TTF_FontHeight(small), smallHeight) << "the coverage question resized the font";

  sdl::TextStyle style;
  style.pixelSize = 30;
  style.outlinePx = 2;
  for (int size : {50, 18, 30}) {  // the shared fonts pass through other sizes first
    sdl::TextStyle other = style;
    other.pixelSize = size;
    cache->Measure("Play again 2048", other);
    SDL_FreeSurface(cache->RenderSurface("Play again 2048", other, nullptr));
  }
  // This cache has not served any other size, so its font is first opened at 30 and gives the
  // reference picture.
  sdl::TextCache fresh(renderer, engine::Resources::DefaultAssetsDir());
  sdl::TextCache::Image pads;
  SDL_Surface* shared = cache->RenderSurface("Play again 2048", style, &pads);
  SDL_Surface* opened = fresh.RenderSurface("Play again 2048", style, &pads);
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(shared->w, opened->w);
  ASSERT_EQ(shared->h, opened->h);
  // Compared row by row over w * 4 bytes, as the pitch may include padding whose contents mean
  // nothing.
  for (int y = 0; y < shared->h; ++y) {
    EXPECT_EQ(std::memcmp(static_cast<const Uint8*>(shared->pixels) + y * shared->pitch,
                          static_cast<const Uint8*>(opened->pixels) + y * opened->pitch,
                          static_cast<std::size_t>(shared->w) * 4),
              0)
        << "row " << y;
  }
  SDL_FreeSurface(shared);
  SDL_FreeSurface(opened);
}

TEST_F(TextLayoutTest, WrappingKeepsEveryLineWithinTheWidth) {
  sdl::TextStyle style;
  style.pixelSize = 30;
  style.wrapWidthPx = 260;
  // One text breaks at spaces, one has no spaces to break at, and one has a word too long for a
  // line, which must be split inside.
  for (const char* text : {"Merge equal numbers to reach new highest blocks and earn gems",
                           "合并相同的数字以获得新的最高方块和宝石奖励",
                           "Supercalifragilisticexpialidocious words break too"}) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = cache->Lines(text, style);
    EXPECT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
      sdl::TextStyle single = style;
      // With wrapping off, Measure gives the line's natural width; left on, it could wrap again
      // and hide a line that is too long.
      single.wrapWidthPx = 0;
      EXPECT_LE(cache->Measure(line, single).x, 260.0f) << line;
      EXPECT_FALSE(line.empty());
      joined += line;
    }
    std::string compact = text;
    // A break may swallow the space it falls on, so "one two" split in two joins to "onetwo".
    // Spaces are removed from both sides before comparing.
    std::erase(compact, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, compact) << "no character lost";
  }
  // Explicit line breaks are kept, and the blank line counts: "one", "two", an empty line and
  // "four" make 4.
  EXPECT_EQ(cache->Lines("one\ntwo\n\nfour", style).size(), 4u);
}

TEST_F(TextLayoutTest, MalformedUtf8DoesNotBreakLayout) {
  std::vector<char32_t> cps = sdl::FontLibrary::DecodeUtf8("a\xff\xe4\xb8");
  // Each bad byte becomes a code point of its own: 'a', the stray 0xff, and the two bytes of a
  // three-byte sequence cut short make 1 + 1 + 2 = 4.
  ASSERT_EQ(cps.size(), 4u);
  EXPECT_EQ(cps[0], U'a');
  EXPECT_EQ(cps[1], 0xFFFDu);
  sdl::TextStyle style;
  EXPECT_NO_FATAL_FAILURE(cache->Get("ok \xff\xfe end \xe4", style));
}

// The program's --screenshot works with no display and writes the reference canvas.
TEST(ScreenshotCommand, WritesAReferenceSizePngWithNoDisplay) {
  // UPMERGE_BIN names the program; else it sits beside the tests in the build tree.
  std::string program;
  if (const char* env = std::getenv("UPMERGE_BIN"); env != nullptr && *env != '\0') {
    program = env;
  } else {
    std::error_code ec;
    // Going up twice from the test binary reaches the build root, so build/tests/name leads to
    // build/src/upmerge. If the link cannot be read the path is relative, and the existence check
    // below decides.
    program = (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
               "src" / "upmerge")
                  .string();
  }
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "no upmerge program at " << program;
  const char* bin = program.c_str();
  std::filesystem::path out = std::filesystem::temp_directory_path() / "upmerge_shot_test.png";
  // An old picture is removed first, so the one loaded below must come from this run.
  std::filesystem::remove(out);
  // The display variables are unset for the child only, and the quotes keep paths with spaces
  // whole.
  std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + bin +
                        "' --screenshot '" + out.string() + "' --frames 2 --scene DemoBoard";
  ASSERT_EQ(std::system(command.c_str()), 0);
  SDL_Surface* shot = IMG_Load(out.string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  SDL_FreeSurface(shot);
  // An unknown scene must show in the exit status; its error text is expected and kept out of the
  // test output.
  std::string bad = std::string("'") + bin + "' --screenshot '" + out.string() +
                    "' --scene NoSuchScene 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
  std::filesystem::remove(out);
}

}  // namespace
