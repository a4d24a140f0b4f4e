/*
 * Shows the engine log on screen as a list of rows that can be filtered by category. A logged line
 * goes from the listener to HandleLog, directly on the main thread or through the inbox and the
 * next Update from other threads, then to Post, which finds or registers its message, and last to
 * LayOutLines, which stacks the rows. Messages, categories and delegate buttons hold refs to their
 * scene nodes, so each use checks that the node is still there. Lock state and category visibility
 * together decide which of the developer's buttons show.
 */
#include "shell/DeveloperPanel.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/LayoutKit.h"

namespace {

constexpr engine::Color kSystemColor{0.4f, 1, 0.6f, 1};
constexpr engine::Color kWarningColor{0.9f, 0.9f, 0.4f, 1};
constexpr engine::Color kErrorColor{1, 0.4f, 0.4f, 1};
// The default-log button: white while the engine log is taken, green while it is ignored.
constexpr engine::Color kDefLogOnColor = engine::Color::White();
constexpr engine::Color kDefLogOffColor = layout::kGreen;
constexpr float kHiddenCategoryAlpha = 0.5f;
// Scrolled this far down or more, the list keeps up with new lines.
constexpr float kFootFollowShare = 0.98f;

engine::Color WithAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

// Info and any value outside the enum end as "Log". With no default case, a compiler can warn when
// a level is added and not handled.
const char* CategoryOf(engine::Log::Level level) {
  switch (level) {
    case engine::Log::Level::Error:
      return DeveloperPanel::kCategoryError;
    case engine::Log::Level::Warning:
      return DeveloperPanel::kCategoryWarning;
    case engine::Log::Level::Info:
      break;
  }
  return DeveloperPanel::kCategoryLog;
}

}  // namespace

// Lines logged off the main thread (a download, the store's writer), kept for the next frame: the
// panel's nodes are touched on the main thread only.
struct DeveloperPanel::Inbox {
  // Guards lines, which logging threads append to while Update empties it.
  std::mutex mutex;
  std::vector<std::pair<engine::Log::Level, std::string>> lines;
};

DeveloperPanel* DeveloperPanel::Create(engine::World& world) {
  if (DeveloperPanel* existing = world.Live<DeveloperPanel>()) return existing;
  engine::Node* layer = layout::MakeStretch(world.PersistentRoot(), "DeveloperPanel");
  layer->AddComponent<engine::SortingOverride>(kLayerOrder);
  // Awake waits for the node to turn active, by when the template has filled the panel.
  layer->SetActive(false);
  // Added while the layer is inactive, so Awake runs at SetActive(true) below and finds the
  // template's buttons already in place to bind.
  auto* panel = layer->AddComponent<DeveloperPanel>();
  LayOutDeveloperPanel(layer, *panel);
  layer->SetActive(true);
  // Close hides only the group and the unlock part. The layer stays active, so lines are still
  // collected while the panel is closed.
  panel->Close();
  return panel;
}

DeveloperPanel* DeveloperPanel::GetInstance() {
  return engine::World::Current().Live<DeveloperPanel>();
}

engine::Color DeveloperPanel::CategoryColor(const std::string& category) {
  if (category == kCategorySystem) return kSystemColor;
  if (category == kCategoryWarning) return kWarningColor;
  if (category == kCategoryError) return kErrorColor;
  // Covers "Log", "N/A" and "Delegates" as well as any name not listed above.
  return engine::Color::White();
}

void DeveloperPanel::Awake() {
  GetWorld().SetLive(this);
  BindButtons();
  PaintDefLogButton();
  // OnDestroy removes the listener, so the panel outlives every call it gets.
  m_inbox = std::make_shared<Inbox>();
  // The listener runs on whichever thread logs. It compares that thread with the one Awake ran on,
  // so Awake must run on the main thread. Holding the inbox by shared pointer keeps its mutex and
  // lines alive as long as the listener itself.
  m_listener =
      engine::Log::AddListener([this, inbox = m_inbox, mainThread = std::this_thread::get_id()](
                                   engine::Log::Level level, std::string_view text) {
        if (std::this_thread::get_id() == mainThread) {
          HandleLog(level, text);
          return;
        }
        std::lock_guard lock(inbox->mutex);
        // A full inbox drops the newest lines, so a thread that logs in a tight loop can't grow it
        // without bound between two frames.
        if (inbox->lines.size() < kMaxMessages) inbox->lines.emplace_back(level, text);
      });
  // Tells OnDestroy that there is a listener to remove; a panel destroyed before it woke has none.
  m_listening = true;
  // Both branches set the flag and the scene parts together, so the nodes agree with m_locked from
  // the start.
  if (lockOnStart) {
    Lock();
  } else {
    Unlock();
  }
}

void DeveloperPanel::OnDestroy() {
  if (m_listening) engine::Log::RemoveListener(m_listener);
  m_listening = false;
  m_messages.clear();
  m_categories.clear();
  m_delegates.clear();
  GetWorld().ClearLive(this);
}

void DeveloperPanel::Update(float) {
  // The lines are swapped out under the lock and handled after it is released, so other threads
  // don't wait while rows are made and laid out.
  std::vector<std::pair<engine::Log::Level, std::string>> lines;
  {
    std::lock_guard lock(m_inbox->mutex);
    lines.swap(m_inbox->lines);
  }
  for (const auto& [level, text] : lines)
    HandleLog(level, text);
}

void DeveloperPanel::BindButtons() {
  const std::pair<engine::Button*, void (DeveloperPanel::*)()> bindings[] = {
      {lockButton, &DeveloperPanel::Lock},       {unlockButton, &DeveloperPanel::Unlock},
      {clearButton, &DeveloperPanel::Clear},     {deflogButton, &DeveloperPanel::ToggleDefaultLog},
      {showAllButton, &DeveloperPanel::ShowAll}, {hideAllButton, &DeveloperPanel::HideAll},
      {closeButton, &DeveloperPanel::Close},
  };
  for (const auto& [button, action] : bindings) {
    // A template may leave out any of these buttons; the missing ones are skipped.
    if (button) layout::OnClick(button, this, action);
  }
}

// --- opening and locking

void DeveloperPanel::Open() {
  GetNode()->SetActive(true);
  if (group) group->GetNode()->SetActive(true);
  // A locked panel lets input through, so the way to unlock it is a separate part, shown only
  // while locked.
  if (unlockPanel) unlockPanel->SetActive(m_locked);
  LayOutLines();
}

void DeveloperPanel::Close() {
  if (group) group->GetNode()->SetActive(false);
  if (unlockPanel) unlockPanel->SetActive(false);
}

bool DeveloperPanel::IsOpen() const {
  // The group's own active flag is the open state; there is no second flag to keep in step.
  // Without a group the panel never counts as open.
  return group && group->GetNode()->IsActiveSelf();
}

void DeveloperPanel::ToggleOpen() {
  if (IsOpen()) {
    Close();
  } else {
    Open();
  }
}

void DeveloperPanel::Lock() {
  m_locked = true;
  if (controlPanel) controlPanel->SetActive(false);
  if (categoryContent) categoryContent->SetActive(false);
  // Locking a closed panel must not bring the unlock part on screen.
  if (unlockPanel) unlockPanel->SetActive(IsOpen());
  if (group) {
    group->SetAlpha(kLockedAlpha);
    group->SetBlocksInput(false);
  }
  ShowDelegates();
}

void DeveloperPanel::Unlock() {
  m_locked = false;
  if (controlPanel) controlPanel->SetActive(true);
  if (categoryContent) categoryContent->SetActive(true);
  if (unlockPanel) unlockPanel->SetActive(false);
  if (group) {
    group->SetAlpha(1);
    group->SetBlocksInput(true);
  }
  ShowDelegates();
}

// --- the developer's own buttons

void DeveloperPanel::AddDelegate(const std::string& name, std::function<void()> action) {
  // An empty function would leave a button that does nothing, so none is made.
  if (!action) return;
  // A name already in use keeps its button and gains one more action: two calls with the same name
  // make one button that runs both.
  engine::Button* button = DelegateButton(name);
  if (!button) {
    // The category must exist before ShowDelegates asks for it, as an unknown one counts as
    // hidden. With hideNewCategories set it starts hidden, so the first button stays unseen until
    // the category is shown.
    if (!m_categories.contains(kDelegatesCategory)) AddCategory(kDelegatesCategory);
    button = MakeDeveloperPanelDelegateButton(delegateContent, name,
                                              static_cast<int>(m_delegates.size()));
    if (!button) return;
    m_delegates[name] = engine::Ref<engine::Button>(button);
    ShowDelegates();
  }
  button->onClick.Add(std::move(action));
}

engine::Button* DeveloperPanel::DelegateButton(const std::string& name) const {
  auto found = m_delegates.find(name);
  return found == m_delegates.end() ? nullptr : found->second.Get();
}

void DeveloperPanel::ShowDelegates() {
  const bool shown = !m_locked && IsCategoryShown(kDelegatesCategory);
  for (const auto& [name, ref] : m_delegates) {
    if (engine::Button* button = ref.Get()) button->GetNode()->SetActive(shown);
  }
}

// --- the list

void DeveloperPanel::Clear() {
  // Messages hold only refs to their rows, so the nodes are destroyed before the refs are dropped.
  // Categories keep their buttons and their shown state.
  for (Message& message : m_messages) {
    if (engine::Text* line = message.line.Get()) line->GetNode()->Destroy();
  }
  m_messages.clear();
}

void DeveloperPanel::ToggleDefaultLog() {
  m_ignoreDefLog = !m_ignoreDefLog;
  PaintDefLogButton();
}

void DeveloperPanel::PaintDefLogButton() {
  if (!deflogButton) return;
  if (auto* image = deflogButton->GetNode()->GetComponent<engine::Image>())
    image->SetColor(m_ignoreDefLog ? kDefLogOffColor : kDefLogOnColor);
}

void DeveloperPanel::HandleLog(engine::Log::Level level, std::string_view message) {
  // Applies to direct and queued lines alike, but not to Post called on its own. Rows already in
  // the list stay.
  if (m_ignoreDefLog) return;
  // The engine log has no stack trace: the line itself names its message, so a repeated line
  // counts on one row instead of filling the list.
  const std::string text(message);
  // The same text at two levels gives two rows, because the category is part of the key. The hash
  // is also the name shown before the text.
  Post(std::to_string(std::hash<std::string>{}(text)), CategoryOf(level), text);
}

void DeveloperPanel::Post(const std::string& name, const std::string& category,
                          const std::string& text) {
  const std::string key = name + "_" + category;
  auto found = std::find_if(m_messages.begin(), m_messages.end(),
                            [&key](const Message& message) { return message.key == key; });
  Message* message = nullptr;
  if (found != m_messages.end()) {
    // Moved to the foot: the list reads oldest to newest.
    Message moved = std::move(*found);
    // The message was moved out first because erasing ends the iterator, and the pointer is taken
    // only after push_back. Its row's ref moves along, so the text node is reused: a line posted
    // three times has one row ending in "(x3)".
    m_messages.erase(found);
    moved.repeats += 1;
    m_messages.push_back(std::move(moved));
    message = &m_messages.back();
  } else {
    message = &Register(key, name, category);
  }
  message->text = text;
  ShowLine(*message);
  LayOutLines();
}

DeveloperPanel::Message& DeveloperPanel::Register(const std::string& key, const std::string& name,
                                                  const std::string& category) {
  if (!m_categories.contains(category)) AddCategory(category);
  // Makes room before adding: with 200 messages held the oldest goes, and the new one brings the
  // count back to 200.
  while (m_messages.size() >= kMaxMessages) {
    if (engine::Text* line = m_messages.front().line.Get()) line->GetNode()->Destroy();
    m_messages.pop_front();
  }
  Message message;
  message.key = key;
  message.name = name;
  message.category = category;
  // If no row can be made the message is still kept and counted; ShowLine and LayOutLines pass
  // over it.
  if (engine::Text* line = MakeDeveloperPanelLine(logContent, CategoryColor(category)))
    message.line = engine::Ref<engine::Text>(line);
  m_messages.push_back(std::move(message));
  // The reference is good only until the list changes again, so Post uses it at once.
  return m_messages.back();
}

void DeveloperPanel::ShowLine(const Message& message) {
  engine::Text* line = message.line.Get();
  if (!line) return;
  std::string shown = message.name + ": " + message.text;
  if (message.repeats > 1) shown += "  (x" + std::to_string(message.repeats) + ")";
  line->SetText(shown);
}

void DeveloperPanel::LayOutLines() {
  if (!logContent) return;
  // Read before the content is resized, since a new height changes the normalized position. 1 is
  // the foot; a range of 0 or less means everything fits, which also counts as being there.
  const bool followFoot = !logView || logView->ScrollRange() <= 0 ||
                          logView->GetNormalizedPosition() >= kFootFollowShare;
  const float width = logContent->GetSizeDelta().x;
  float top = 0;
  for (const Message& message : m_messages) {
    engine::Text* line = message.line.Get();
    if (!line) continue;
    engine::Node* node = line->GetNode();
    const bool shown = IsCategoryShown(message.category);
    node->SetActive(shown);
    // Hidden rows add no height, so the shown ones close up.
    if (!shown) continue;
    const float lineHeight = DeveloperPanelLineHeight(*line);
    node->SetSizeDelta({width, lineHeight});
    // y points up, so rows go down by negative offsets: heights 30 and 50 put the rows at 0 and
    // -30 and leave top at 80.
    node->SetAnchoredPosition({0, -top});
    top += lineHeight;
  }
  const float viewport = logView ? logView->GetNode()->GetSizeDelta().y : top;
  // Never shorter than the view: rows of 80 in a view of 600 give a content of 600, with nothing
  // to scroll.
  logContent->SetSizeDelta({width, std::max(top, viewport)});
  if (logView && followFoot) logView->SetNormalizedPosition(1);
}

// --- categories

void DeveloperPanel::AddCategory(const std::string& category) {
  Category entry;
  entry.shown = !hideNewCategories;
  const int index = static_cast<int>(m_categories.size());
  if (engine::Button* button = MakeDeveloperPanelCategoryButton(categoryContent, category, index,
                                                                CategoryColor(category))) {
    entry.button = engine::Ref<engine::Button>(button);
    // The name is captured by value because the parameter refers to the caller's string, which may
    // be gone by the time of the click.
    layout::OnClick(button, this,
                    [category](DeveloperPanel& self) { self.ToggleCategory(category); });
  }
  // Stored before painting, as PaintCategoryButton looks the entry up in the map.
  m_categories.emplace(category, std::move(entry));
  PaintCategoryButton(category);
}

void DeveloperPanel::PaintCategoryButton(const std::string& category) {
  auto found = m_categories.find(category);
  if (found == m_categories.end()) return;
  engine::Button* button = found->second.button.Get();
  if (!button) return;
  if (auto* image = button->GetNode()->GetComponent<engine::Image>())
    image->SetColor(
        WithAlpha(CategoryColor(category), found->second.shown ? 1.0f : kHiddenCategoryAlpha));
}

void DeveloperPanel::SetCategoryShown(const std::string& category, bool shown) {
  auto found = m_categories.find(category);
  // An unknown category is ignored and not created, so a choice made before its first line arrives
  // is lost.
  if (found == m_categories.end()) return;
  found->second.shown = shown;
  PaintCategoryButton(category);
  LayOutLines();
  // The category may be the delegates' own, whose buttons aren't part of the list.
  ShowDelegates();
}

void DeveloperPanel::ToggleCategory(const std::string& category) {
  SetCategoryShown(category, !IsCategoryShown(category));
}

bool DeveloperPanel::IsCategoryShown(const std::string& category) const {
  auto found = m_categories.find(category);
  return found != m_categories.end() && found->second.shown;
}

void DeveloperPanel::ShowAll() {
  // Entries are changed directly and not through SetCategoryShown, so the list is laid out once
  // and not once per category.
  for (auto& [name, entry] : m_categories) {
    entry.shown = true;
    PaintCategoryButton(name);
  }
  LayOutLines();
  ShowDelegates();
}

void DeveloperPanel::HideAll() {
  // Only what is shown changes: lines of hidden categories are still taken and their repeats
  // counted, and they appear when the category is shown again.
  for (auto& [name, entry] : m_categories) {
    entry.shown = false;
    PaintCategoryButton(name);
  }
  LayOutLines();
  ShowDelegates();
}
