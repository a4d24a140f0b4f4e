#include "screen/ColumnKeys.h"

#include <algorithm>
#include <vector>

#include "board/BoardModel.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "screen/LaunchInput.h"
#include "shell/DialogStack.h"

namespace {

const engine::Color kLight{1.0f, 1.0f, 1.0f, 0.16f};
const engine::Color kEdge{1.0f, 0.8f, 0.2f, 1.0f};
constexpr float kEdgeWidth = 6;

engine::Image* AddPlain(engine::Node* node, engine::Color colour) {
  auto* image = node->AddComponent<engine::Image>();
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

bool ColumnKeys::OnKeyDown(engine::Key key) {
  const int digit = engine::DigitOf(key);
  if (digit >= 1 && digit <= BoardModel::CONSTANT_MAP_COL) {
    if (m_shown)
      ShowCursor(digit - 1);
    else
      m_column = digit - 1;
    Launch(digit - 1);
    return true;
  }
  // Drawings of the screen's above the popups (the confetti) bring keys here past a popup's
  // mask: the cursor keys act only on a board that a tap would reach.
  if ((key == engine::Key::Left || key == engine::Key::Right || key == engine::Key::Confirm) &&
      !IsBoardUncovered())
    return false;
  switch (key) {
    case engine::Key::Left:
    case engine::Key::Right: {
      // The first key only brings the cursor up where it was, or on the guide's column.
      const int step = !m_shown ? 0 : key == engine::Key::Left ? -1 : 1;
      if (!m_shown) m_column = StartingColumn();
      GetWorld().GetInput().Focus().Hide();
      ShowCursor(std::clamp(m_column + step, 0, BoardModel::CONSTANT_MAP_COL - 1));
      return true;
    }
    case engine::Key::Confirm:
      // Enter with no button focused always launches: into the cursor's column, or where the
      // cursor would first come up.
      if (!m_shown) ShowCursor(StartingColumn());
      Launch(m_column);
      return true;
    default:
      return false;
  }
}

bool ColumnKeys::IsBoardUncovered() const {
  LaunchInput* input = GetNode()->GetComponent<LaunchInput>();
  if (!input || input->mapColumns.empty()) return false;
  const engine::Node* column = input->mapColumns[input->mapColumns.size() / 2];
  const std::vector<engine::Node*> hits =
      GetWorld().GetInput().HitTest(column->TransformPoint(column->GetRect().Center()));
  return !hits.empty() && (hits.front() == GetNode() || hits.front()->IsChildOf(GetNode()));
}

int ColumnKeys::StartingColumn() const {
  const LaunchInput* input = GetNode()->GetComponent<LaunchInput>();
  const int guided = input ? input->GuidedColumn() : -1;
  return guided >= 0 ? guided : m_column;
}

bool ColumnKeys::Launch(int column) {
  LaunchInput* input = GetNode()->GetComponent<LaunchInput>();
  // The screen's key: during the guide a key for another column launches nothing.
  return input != nullptr && input->OnColumnKey(column);
}

void ColumnKeys::ShowCursor(int column) {
  m_column = column;
  m_shown = true;
  m_pressCount = GetWorld().GetInput().PressCount();
  LaunchInput* input = GetNode()->GetComponent<LaunchInput>();
  if (!input || column >= static_cast<int>(input->mapColumns.size())) return;
  engine::Node* target = input->mapColumns[static_cast<std::size_t>(column)];
  engine::Node* marker = m_marker.Get();
  if (!marker) {
    marker = GetWorld().CreateNode("columnCursor", target);
    AddPlain(marker, kLight)->SetCornerRadius(12);
    for (const char* side : {"left", "right"}) {
      engine::Node* edge = marker->CreateChild(side);
      AddPlain(edge, kEdge);
      const bool left = side[0] == 'l';
      edge->SetAnchors({left ? 0.0f : 1.0f, 0}, {left ? 0.0f : 1.0f, 1});
      edge->SetSizeDelta({kEdgeWidth, 0});
    }
    m_marker.Reset(marker);
  }
  marker->SetParent(target, false);
  marker->SetAnchors({0, 0}, {1, 1});
  marker->SetSizeDelta({0, 0});
  marker->SetLocalPosition({0, 0, 0});
  marker->SetActive(true);
}

void ColumnKeys::HideCursor() {
  m_shown = false;
  if (engine::Node* marker = m_marker.Get()) marker->SetActive(false);
}

void ColumnKeys::LateUpdate() {
  engine::Input& input = GetWorld().GetInput();
  // The last popup over the game closed: its focus does not wander onto the bars around the
  // board, so Enter goes back to the columns.
  DialogStack* dialogs = DialogStack::GetInstance();
  const bool popupOpen = dialogs && dialogs->IsShow();
  if (m_popupWasOpen && !popupOpen) input.Focus().Hide();
  m_popupWasOpen = popupOpen;
  if (!m_shown) return;
  // A tap or a focused button takes over from the cursor.
  if (input.PressCount() != m_pressCount || input.Focus().IsShown()) {
    HideCursor();
    return;
  }
  // The guide launches only into its own column: the cursor waits there.
  const LaunchInput* launch = GetNode()->GetComponent<LaunchInput>();
  const int guided = launch ? launch->GuidedColumn() : -1;
  if (guided >= 0 && guided != m_column) ShowCursor(guided);
}
