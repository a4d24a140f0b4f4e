#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Node;
struct PointerEvent;
}  // namespace engine
class FirstGameGuide;
class GameScreen;

// The launcher and the columns: a tap on a column, a release over the board, the current number
// dragged off its slot or a number key drops into a column (the first game's guide picks its own
// columns). The board model applies the drop and its report goes to GameScreen::Play; a column
// that cannot take the number shakes and says why. With the input buffer on, the last column
// chosen while a command plays is dropped once the board is still (a popup forgets it). It lives
// on the game screen's root node beside GameScreen; the layout builder binds its touch handlers
// and sets its fields.
class LaunchInput : public engine::Component {
 public:
  static constexpr const char* kPreviewPrefab = "Prefabs/Preview Block";
  static constexpr const char* kRefuseSound = "sound_eff_refuse";
  static constexpr const char* kRefusedText = "TXT_NO_50401";

  // A drop into column (0..4; the first game's guide picks its own columns).
  void DropIntoColumn(int column);
  // A number key for column (0..4): taken as a drop, except during the guide, where only the
  // guided column's key launches. Returns whether the key was taken.
  bool OnColumnKey(int column);
  // The column the guide sends the next drop to, -1 once the player chooses.
  int GuidedColumn() const;
  // A column that could not take the number answers: it shakes, buzzes and, the first time,
  // says why.
  void OnColumnRefused(int column);

  // The last drop made here: its column and landing row (-1 when refused).
  int LastColumn() const { return m_lastColumn; }
  int LastRow() const { return m_lastRow; }
  int LastMerges() const { return m_lastMerges; }
  void ForgetLastDrop() { m_lastColumn = m_lastRow = -1, m_lastMerges = 0; }
  // The column waiting in the input buffer for the board to be still, -1 for none.
  int BufferedColumn() const { return m_bufferedColumn; }

  // Touch handlers, bound to the launcher slot and the board by the layout builder.
  void OnLauncherDown(const engine::PointerEvent& e);
  void OnLauncherDrag(const engine::PointerEvent& e);
  void OnLauncherUp(const engine::PointerEvent& e);
  void OnMapDrag(const engine::PointerEvent& e);
  void OnMapUp(const engine::PointerEvent& e);

  // The drop ghost: where a drag over a column would land.
  void CreateDropGhost();
  int GetRowForPreview(int col) const;
  void DestroyDropGhost();

  // --- fields
  std::vector<engine::Node*> mapColumns;  // hit areas of the five columns
  engine::Ref<engine::Node> dropGhost;

 protected:
  void Awake() override;
  void Update(float dt) override;
  void OnDisable() override;

 private:
  GameScreen& Screen() const { return *m_screen; }
  FirstGameGuide* Guide() const;

  GameScreen* m_screen = nullptr;
  int m_lastColumn = -1;
  int m_lastRow = -1;
  int m_lastMerges = 0;
  int m_bufferedColumn = -1;  // the input buffer
};
