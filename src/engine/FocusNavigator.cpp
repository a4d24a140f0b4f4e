/*
 * Decides which button or toggle holds the keyboard focus or the hover light, and draws both
 * marks. The first half is pure geometry: rectangles are grouped into rows, and a key picks the
 * next index from them. The navigator feeds it the controls whose centre a press would reach,
 * found by hit-testing the current draw list, so covered controls drop out by themselves. Focus,
 * Hide, Hover and EndHover change the held references and then call PlaceOverlay, which rebuilds
 * the picture from that state. Follow repeats this after each frame's updates and replaces a
 * target that has gone or been covered.
 */
#include "engine/FocusNavigator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/DrawOrder.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/SortingOverride.h"
#include "engine/Toggle.h"
#include "engine/World.h"

namespace engine {

// --- the order

namespace {

float Top(const Rect& r) {
  return r.y + r.height;
}

// Rows of indices, top row first, each left to right.
std::vector<std::vector<int>> FocusRows(std::span<const Rect> rects) {
  // Sorting by top edge first makes the highest rectangle of a row its head. Equal tops go left to
  // right, and the stable sort keeps full ties in input order, so the result does not vary between
  // calls.
  std::vector<int> byTop(rects.size());
  std::iota(byTop.begin(), byTop.end(), 0);
  std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) {
    if (Top(rects[a]) != Top(rects[b])) return Top(rects[a]) > Top(rects[b]);
    return rects[a].x < rects[b].x;
  });
  std::vector<std::vector<int>> rows;
  // Runs parallel to rows: heads[i] belongs to rows[i]. The head never changes as members join, so
  // a staircase of buttons cannot stretch one row down the screen.
  std::vector<Rect> heads;  // the first rectangle of each row
  for (int index : byTop) {
    // With a head spanning y 100 to 160, a rectangle from 110 to 150 has its centre at 130 and
    // joins; one from 40 to 90 has it at 65 and starts a new row.
    const float centre = rects[index].Center().y;
    auto row = std::find_if(heads.begin(), heads.end(), [&](const Rect& head) {
      return centre >= head.y && centre <= Top(head);
    });
    if (row == heads.end()) {
      heads.push_back(rects[index]);
      rows.push_back({index});
    } else {
      rows[static_cast<std::size_t>(row - heads.begin())].push_back(index);
    }
  }
  // Members arrived in order of their tops, so a slightly taller button on the right may come
  // before its left neighbour; sorting by centre puts them in reading order.
  for (std::vector<int>& row : rows)
    std::stable_sort(row.begin(), row.end(),
                     [&](int a, int b) { return rects[a].Center().x < rects[b].Center().x; });
  return rows;
}

}  // namespace

std::vector<int> FocusOrder(std::span<const Rect> rects) {
  std::vector<int> order;
  for (const std::vector<int>& row : FocusRows(rects))
    order.insert(order.end(), row.begin(), row.end());
  return order;
}

// Works on indices alone and knows nothing of controls. Sideways moves use the flat order and so
// run on from the end of one row into the next, while Up and Down need the rows themselves.
int NextFocus(std::span<const Rect> rects, int current, Key key) {
  if (rects.empty() || !IsNavigationKey(key)) return -1;
  const std::vector<std::vector<int>> rows = FocusRows(rects);
  const std::vector<int> order = FocusOrder(rects);
  const int count = static_cast<int>(order.size());
  // Also covers a current of -1 and any index outside rects, since neither appears in the order.
  const auto at = std::find(order.begin(), order.end(), current);
  if (at == order.end()) {
    return key == Key::Previous || key == Key::Up ? order.back() : order.front();
  }
  const int position = static_cast<int>(at - order.begin());
  switch (key) {
    case Key::Next:
    case Key::Right:
      return order[static_cast<std::size_t>((position + 1) % count)];
    case Key::Previous:
    case Key::Left:
      // Adding count before subtracting keeps the left operand of % from going negative: with
      // three buttons, position 0 gives (0 + 3 - 1) % 3 = 2, the last one.
      return order[static_cast<std::size_t>((position + count - 1) % count)];
    default:
      break;
  }
  const int rowCount = static_cast<int>(rows.size());
  int row = 0;
  // Needs no bound: current was found in the flat order, which is made of these same rows, so one
  // of them holds it.
  while (std::find(rows[static_cast<std::size_t>(row)].begin(),
                   rows[static_cast<std::size_t>(row)].end(),
                   current) == rows[static_cast<std::size_t>(row)].end())
    ++row;
  // Going up is going down rowCount - 1 rows, modulo rowCount. With a single row both directions
  // land in that row again, where the nearest centre is the current one's own.
  const int step = key == Key::Down ? 1 : rowCount - 1;
  const std::vector<int>& target = rows[static_cast<std::size_t>((row + step) % rowCount)];
  const float x = rects[static_cast<std::size_t>(current)].Center().x;
  // On equal distances min_element keeps the first, which is the leftmost because the row is
  // sorted.
  return *std::min_element(target.begin(), target.end(), [&](int a, int b) {
    return std::abs(rects[static_cast<std::size_t>(a)].Center().x - x) <
           std::abs(rects[static_cast<std::size_t>(b)].Center().x - x);
  });
}

// --- the navigator

namespace {

const Color kRingColour{1.0f, 0.8f, 0.2f, 1.0f};
const Color kRingShadow{0.05f, 0.05f, 0.12f, 0.7f};
const Color kLightColour{1.0f, 1.0f, 1.0f, 0.2f};
constexpr const char* kRoundSprite = "circle";  // a round button's picture
constexpr const char* kRoundRingSprite = "ring";

// The button's rectangle on the canvas: the bounds of its turned and scaled corners.
Rect CanvasRect(const Node* node) {
  // All four corners are transformed because a turn can make any of them the extreme one: a 200 by
  // 100 button turned a quarter comes out 100 by 200.
  const Rect local = node->GetRect();
  const Affine m = node->LocalToWorld();
  const std::array<Vec2, 4> corners{m.Apply({local.x, local.y}),
                                    m.Apply({local.x + local.width, local.y}),
                                    m.Apply({local.x, local.y + local.height}),
                                    m.Apply({local.x + local.width, local.y + local.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Canvas space has its origin in the middle, so each axis runs from minus half to plus half the
// size; a point exactly on the edge counts as inside.
bool OnCanvas(Vec2 p) {
  return std::abs(p.x) <= CanvasFit::kWidth * 0.5f && std::abs(p.y) <= CanvasFit::kHeight * 0.5f;
}

// A button or toggle that a click would work on now.
bool IsUsable(const Component* control) {
  // The destroyed checks come before the state queries, so callers can pass whatever a reference
  // still holds, null included.
  if (!control || control->IsDestroyed() || control->GetNode()->IsDestroyed() ||
      !control->IsActiveAndEnabled())
    return false;
  if (const auto* button = dynamic_cast<const Button*>(control))
    return button->IsInteractableInHierarchy();
  // The toggle's own flag is combined here with the enclosing fading groups, so a toggle in a
  // group that is not interactable is refused.
  if (const auto* toggle = dynamic_cast<const Toggle*>(control))
    return toggle->IsInteractable() && FadingGroup::InteractableAt(toggle->GetNode());
  return false;
}

// The control on node that focus and hover work with: its button, else its toggle.
Component* ControlOn(Node* node) {
  // The button wins even when it is disabled, so a toggle on the same node is not offered in its
  // place. Reachable applies the same preference.
  if (auto* button = node->GetComponent<Button>()) return button;
  return node->GetComponent<Toggle>();
}

bool HasPointerHandler(const Node* node) {
  for (const auto& c : node->Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
  return false;
}

// The first handler a press at the point meets, walking hits from the top and each hit's chain
// upward; null when a target without handlers swallows the press first.
Node* FirstHandlerNode(const std::vector<DrawItem>& items, Vec2 position) {
  // The body returns on its first pass, so only the topmost hit counts. A label over a button
  // leads up to the button, while a popup's backdrop without handlers ends the search and hides
  // what is below.
  for (Node* hit : Input::HitTestIn(items, position)) {
    for (Node* n = hit; n; n = n->GetParent())
      if (HasPointerHandler(n)) return n;
    return nullptr;
  }
  return nullptr;
}

// Tests the centre alone: a control overlapped at its edge still counts, one covered in the middle
// does not. A child with a pointer handler of its own at that point also takes the press away from
// the control.
bool ReachedAt(const std::vector<DrawItem>& items, const Component* control) {
  const Rect rect = CanvasRect(control->GetNode());
  if (rect.width <= 0 || rect.height <= 0 || !OnCanvas(rect.Center())) return false;
  return FirstHandlerNode(items, rect.Center()) == control->GetNode();
}

Node* MakeBar(Node* parent, const char* name, Color colour) {
  Node* bar = parent->CreateChild(name);
  auto* image = bar->AddComponent<Image>();
  image->SetColor(colour);
  // The light lies right over the control's centre. As a hit target it would take the test press
  // itself and make the control it marks unreachable.
  image->SetRaycastTarget(false);
  return bar;
}

void PlaceBox(Node* node, Rect r) {
  node->SetSizeDelta({r.width, r.height});
  node->SetLocalPosition({r.Center().x, r.Center().y, 0});
}

// Lays the rectangle's outline of width w out of four bars under ring, from its first child.
void PlaceOutline(Node* ring, int first, Rect r, float w) {
  // Bars lie outside r in the order top, bottom, left, right. The horizontal ones are longer by 2
  // * w and fill the corners, so the vertical ones keep r's height and no bars overlap: a 100 by
  // 40 box with w = 8 gets 116 by 8 and 8 by 40 bars.
  const std::array<Rect, 4> bars{
      Rect{r.x - w, r.y + r.height, r.width + 2 * w, w}, Rect{r.x - w, r.y - w, r.width + 2 * w, w},
      Rect{r.x - w, r.y, w, r.height}, Rect{r.x + r.width, r.y, w, r.height}};
  for (int i = 0; i < 4; ++i) {
    Node* bar = ring->GetChild(first + i);
    bar->SetSizeDelta(
        {bars[static_cast<std::size_t>(i)].width, bars[static_cast<std::size_t>(i)].height});
    const Vec2 c = bars[static_cast<std::size_t>(i)].Center();
    bar->SetLocalPosition({c.x, c.y, 0});
  }
}

}  // namespace

FocusNavigator::FocusNavigator(World& world) : m_world(world) {}

FocusNavigator::~FocusNavigator() = default;

// Builds the draw list once and tests every control against it, whereas IsReachable builds a new
// one on each call. A node with both a button and a toggle is listed at most once, through its
// button.
std::vector<Component*> FocusNavigator::Reachable() const {
  std::vector<Component*> out;
  const std::vector<DrawItem> items = BuildDrawList(m_world);
  for (Button* button : m_world.FindComponents<Button>())
    if (IsUsable(button) && ReachedAt(items, button)) out.push_back(button);
  for (Toggle* toggle : m_world.FindComponents<Toggle>())
    if (IsUsable(toggle) && !toggle->GetNode()->GetComponent<Button>() && ReachedAt(items, toggle))
      out.push_back(toggle);
  return out;
}

bool FocusNavigator::IsReachable(const Component* control) const {
  return IsUsable(control) && ReachedAt(BuildDrawList(m_world), control);
}

// Rectangles are collected in the same order as the controls, so the index NextFocus returns is
// valid for both. A focus that is hidden or no longer reachable becomes -1, and the key then
// starts from an end of the order.
bool FocusNavigator::Move(Key key) {
  const std::vector<Component*> buttons = Reachable();
  if (buttons.empty()) return false;
  std::vector<Rect> rects;
  rects.reserve(buttons.size());
  for (const Component* button : buttons)
    rects.push_back(CanvasRect(button->GetNode()));
  const Component* current = Focused();
  const auto at = std::find(buttons.begin(), buttons.end(), current);
  const int from = at == buttons.end() ? -1 : static_cast<int>(at - buttons.begin());
  const int to = NextFocus(rects, from, key);
  if (to < 0) return false;
  Focus(buttons[static_cast<std::size_t>(to)]);
  return true;
}

bool FocusNavigator::PressFocused() {
  Component* control = Focused();
  // Follow looks for covering content only every few frames, so a popup may have opened since;
  // testing again here keeps Confirm from clicking through it.
  if (!control || !IsReachable(control)) return false;
  if (auto* button = dynamic_cast<Button*>(control)) {
    button->Click();
  } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
    toggle->OnPointerClick(PointerEvent{});
  }
  return true;
}

// The control is not tested here. One that cannot be used shows no ring, because Focused returns
// null for it, and the next Follow picks another.
void FocusNavigator::Focus(Component* control) {
  m_focused.Reset(control);
  m_shown = control != nullptr;
  // Restarts the interval: a focus set on frame 100 is next tested for being covered on frame 106,
  // though one that becomes unusable is replaced at once.
  m_checkedFrame = m_world.GetClock().FrameCount();
  PlaceOverlay();
}

void FocusNavigator::Hide() {
  if (!m_shown && !m_focused) return;
  m_shown = false;
  m_focused.Reset();
  PlaceOverlay();
}

// Filters without clearing, so the stored reference survives a control that is briefly disabled
// until Follow replaces it.
Component* FocusNavigator::Focused() const {
  Component* control = m_focused.Get();
  return m_shown && IsUsable(control) ? control : nullptr;
}

Component* FocusNavigator::ControlUnder(Vec2 position) const {
  Node* node = FirstHandlerNode(BuildDrawList(m_world), position);
  if (!node) return nullptr;
  Component* control = ControlOn(node);
  return IsUsable(control) ? control : nullptr;
}

void FocusNavigator::Hover(Vec2 position) {
  // Stored even when the control stays the same, since Follow tests this point again while the
  // mouse rests.
  m_hoverAt = position;
  Component* button = ControlUnder(position);
  if (button == m_hovered.Get()) return;
  m_hovered.Reset(button);
  PlaceOverlay();
}

void FocusNavigator::EndHover() {
  if (!m_hovered) return;
  m_hovered.Reset();
  PlaceOverlay();
}

Component* FocusNavigator::Hovered() const {
  Component* control = m_hovered.Get();
  return IsUsable(control) ? control : nullptr;
}

void FocusNavigator::Follow() {
  // Before anything was ever shown there is nothing to do. Once the overlay exists, placing it
  // runs every frame so that the marks keep up with moving or scaling controls.
  if (!m_overlay && !m_shown && !m_hovered) return;
  const long long frame = m_world.GetClock().FrameCount();
  // A popup opened by the hovered button (or over it) covers it: the light goes to whatever the
  // still mouse is now over, never across the popup.
  if (m_hovered && frame - m_hoverCheckedFrame >= kCheckEveryFrames) {
    m_hoverCheckedFrame = frame;
    // If nothing usable lies under the pointer the reference becomes empty, and the light then
    // stays off until Hover is called again.
    if (!IsReachable(m_hovered.Get())) m_hovered.Reset(ControlUnder(m_hoverAt));
  }
  if (m_shown) {
    Component* focused = Focused();
    // A popup opening over the focus, or closing with it, takes the focus to what is left.
    if (!focused || frame - m_checkedFrame >= kCheckEveryFrames) {
      m_checkedFrame = frame;
      if (!focused || !IsReachable(focused)) {
        const std::vector<Component*> buttons = Reachable();
        m_focused.Reset();
        if (buttons.empty()) {
          m_shown = false;
        } else {
          std::vector<Rect> rects;
          for (const Component* button : buttons)
            rects.push_back(CanvasRect(button->GetNode()));
          m_focused.Reset(buttons[static_cast<std::size_t>(FocusOrder(rects).front())]);
        }
      }
    }
  }
  PlaceOverlay();
}

void FocusNavigator::EnsureOverlay() {
  if (m_overlay) return;
  Node* overlay = m_world.CreateNode("FocusOverlay", m_world.PersistentRoot());
  // The sorting layer lifts the marks above the content, and the position at the origin lets
  // canvas coordinates serve as local positions below.
  overlay->AddComponent<SortingOverride>(kOverlayLayer);
  overlay->SetLocalPosition({0, 0, 0});
  Node* ring = overlay->CreateChild("ring");
  // Creation order matters twice: PlaceOverlay finds these nodes by index (bars 0, round 1; shadow
  // bars 0 to 3, bright bars 4 to 7), and later children are drawn over earlier ones, so shadows
  // must come first.
  Node* bars = ring->CreateChild("bars");
  for (const char* name : {"shadowTop", "shadowBottom", "shadowLeft", "shadowRight"})
    MakeBar(bars, name, kRingShadow);
  for (const char* name : {"top", "bottom", "left", "right"})
    MakeBar(bars, name, kRingColour);
  Node* round = ring->CreateChild("round");
  MakeBar(round, "shadow", kRingShadow)->GetComponent<Image>()->SetSprite(kRoundRingSprite);
  MakeBar(round, "ring", kRingColour)->GetComponent<Image>()->SetSprite(kRoundRingSprite);
  ring->SetActive(false);
  Node* light = MakeBar(overlay, "hover", kLightColour);
  light->SetActive(false);
  m_overlay.Reset(overlay);
  m_ring.Reset(ring);
  m_light.Reset(light);
}

void FocusNavigator::PlaceOverlay() {
  const Component* focused = Focused();
  const Component* hovered = Hovered();
  // Keeps the overlay from being created until there is something to mark; afterwards the code
  // must go on so that it can switch the marks off.
  if (!m_overlay && !focused && !hovered) return;
  EnsureOverlay();
  if (Node* ring = m_ring.Get()) {
    if (focused) {
      Rect r = CanvasRect(focused->GetNode());
      r = {r.x - kRingGap, r.y - kRingGap, r.width + 2 * kRingGap, r.height + 2 * kRingGap};
      const auto* image = focused->GetNode()->GetComponent<Image>();
      const bool round = image && image->GetSprite() == kRoundSprite;
      Node* bars = ring->GetChild(0);
      Node* circle = ring->GetChild(1);
      if (round) {
        // A round button gets a round ring, its dark edge outside the bright one.
        PlaceBox(circle->GetChild(0), {r.x - 6, r.y - 6, r.width + 12, r.height + 12});
        PlaceBox(circle->GetChild(1), r);
      } else {
        // A dark edge on both sides of the bright one keeps the ring visible on any skin.
        PlaceOutline(bars, 0, {r.x + 3, r.y + 3, r.width - 6, r.height - 6}, kRingWidth + 6);
        PlaceOutline(bars, 4, r, kRingWidth);
      }
      if (bars->IsActiveSelf() == round) bars->SetActive(!round);
      if (circle->IsActiveSelf() != round) circle->SetActive(round);
    }
    if (ring->IsActiveSelf() != (focused != nullptr)) ring->SetActive(focused != nullptr);
  }
  if (Node* light = m_light.Get()) {
    if (hovered) {
      PlaceBox(light, CanvasRect(hovered->GetNode()));
      // The button's own shape, in white: its silhouette lights up.
      auto* lit = light->GetComponent<Image>();
      const auto* image = hovered->GetNode()->GetComponent<Image>();
      lit->SetSprite(image ? image->GetSprite() : std::string());
      lit->SetPreserveAspect(image && image->GetPreserveAspect());
      // The light is not a child of the button and does not inherit its scale, so the radius is
      // scaled by hand: 12 at a scale of 0.5 becomes 6. CanvasRect has already scaled the size.
      lit->SetCornerRadius(image ? image->GetCornerRadius() * hovered->GetNode()->GetLossyScale().x
                                 : 0);
    }
    if (light->IsActiveSelf() != (hovered != nullptr)) light->SetActive(hovered != nullptr);
  }
}

}  // namespace engine
