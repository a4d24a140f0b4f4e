#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/DeveloperPanelLayout.h"

namespace engine {
class Button;
class Node;
class Text;
class World;
}  // namespace engine

// The developer's overlay of development builds: the engine log's lines on screen, grouped by
// category (log, warning, error) in their colours, with buttons to lock the panel (faded, touches
// pass through to the game), clear it, show or hide each category and stop taking the engine log.
// Fed only by the engine log's listeners; no game code writes to it. One per world, under the
// persistent root so it survives scene loads, made by Create and gone with the world; it starts
// closed and F12 (or the back-quote key) opens it in the window.
// The scene objects the template fills are its DeveloperPanelParts.
class DeveloperPanel : public engine::Component, public DeveloperPanelParts {
 public:
  static constexpr const char* kCategoryLog = "Log";
  static constexpr const char* kCategoryWarning = "Warning";
  static constexpr const char* kCategoryError = "Error";
  static constexpr const char* kCategorySystem = "System";
  static constexpr const char* kCategoryNone = "N/A";
  // The category of the developer's own buttons (AddDelegate).
  static constexpr const char* kDelegatesCategory = "Delegates";
  // Lines kept; the oldest goes when a new one would pass it, so a long run stays bounded.
  static constexpr std::size_t kMaxMessages = 200;
  static constexpr float kLockedAlpha = 0.5f;
  static constexpr int kLayerOrder = 2000;  // above popups, toasts and banners

  struct Message {
    std::string key;  // name "_" category: a repeated line reuses its message
    std::string name;
    std::string category;
    std::string text;
    int repeats = 1;
    engine::Ref<engine::Text> line;
  };
  struct Category {
    bool shown = true;
    engine::Ref<engine::Button> button;
  };

  // Builds the panel under the world's persistent root (closed), or returns the one there is.
  static DeveloperPanel* Create(engine::World& world);
  static DeveloperPanel* GetInstance();
  static engine::Color CategoryColor(const std::string& category);

  // --- settings, read when the panel wakes
  bool lockOnStart = true;
  // Carried with the panel's other settings; the engine log is taken from the start whatever it
  // says (the default-log button stops it).
  bool ignoreDefLogOnStart = true;
  // A category met for the first time starts hidden: the developer picks what to read.
  bool hideNewCategories = true;

  void Awake() override;
  void OnDestroy() override;
  // Takes the lines other threads logged since the last frame.
  void Update(float dt) override;

  void Open();
  void Close();
  void ToggleOpen();
  bool IsOpen() const;

  void Lock();
  void Unlock();
  bool IsLocked() const { return m_locked; }

  void Clear();
  // Stops or resumes taking the engine log's lines.
  void ToggleDefaultLog();
  bool IgnoresDefaultLog() const { return m_ignoreDefLog; }

  void SetCategoryShown(const std::string& category, bool shown);
  void ToggleCategory(const std::string& category);
  bool IsCategoryShown(const std::string& category) const;
  void ShowAll();
  void HideAll();

  // A line of the engine log, as its listener hands it over.
  void HandleLog(engine::Log::Level level, std::string_view message);
  // Posts text under name in category, shown as "name: text" (rich-text colour marks in it colour
  // the line); a second post with the same name and category replaces the first one's text and
  // counts the repeat.
  void Post(const std::string& name, const std::string& category, const std::string& text);
  void Post(const std::string& name, const std::string& text) { Post(name, kCategoryNone, text); }

  // Adds action to the button called name among the developer's own buttons, making the button
  // when there is none yet; the buttons show while the panel is unlocked and "Delegates" is shown.
  void AddDelegate(const std::string& name, std::function<void()> action);
  engine::Button* DelegateButton(const std::string& name) const;

  const std::deque<Message>& Messages() const { return m_messages; }
  const std::map<std::string, Category>& Categories() const { return m_categories; }

 private:
  void BindButtons();
  Message& Register(const std::string& key, const std::string& name, const std::string& category);
  void AddCategory(const std::string& category);
  void PaintCategoryButton(const std::string& category);
  void PaintDefLogButton();
  void ShowLine(const Message& message);
  // Delegate buttons show while unlocked and their category is shown.
  void ShowDelegates();
  // Stacks the shown lines from the top, oldest first; the list follows the newest line unless
  // the developer scrolled away from the foot.
  void LayOutLines();

  struct Inbox;
  std::shared_ptr<Inbox> m_inbox;
  std::deque<Message> m_messages;
  std::map<std::string, Category> m_categories;
  std::map<std::string, engine::Ref<engine::Button>> m_delegates;
  engine::Log::ListenerId m_listener = 0;
  bool m_listening = false;
  bool m_locked = false;
  bool m_ignoreDefLog = false;
};
