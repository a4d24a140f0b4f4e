#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/AStar.h"
#include "board/M002.h"
#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class Button;
class Image;
class Node;
class ParticleBurst;
class Text;
struct PointerEvent;
}  // namespace engine
class G00201;
class G00205;
class GameList;
class LanguageComponent;
struct sDropData;

// The controller of the playing screen: turns touches into drops, keeps one block view per
// occupied cell, shows the current and next numbers, the score, the crowns, the coin marker, the
// first-game guide and the tip line, and animates every step of a move before it calls the board
// model on. It lives on the game screen's root node beside the board model (one per world, reached
// through GetInstance); the layout builder (BuildGameScreen) creates it with its fields set.
//
// Files: G002.cpp (input, guide, queue, score, crowns, coin, model wiring), G002Anim.cpp (merge,
// settle, push, combo badge, new-highest celebration). The game-over and continue methods live in
// G002GameOver.cpp and the power-up methods in G002Props.cpp.
class G002 : public engine::Component {
 public:
  // A moving block of a merge and its route to the merge target (both ends included).
  struct PathRDM {
    std::vector<astar::AVec2> paths;  // grid positions (x: column, y: row)
    int index = -1;
  };

  static constexpr int kRows = M002::CONSTANT_MAP_ROW;
  static constexpr int kCols = M002::CONSTANT_MAP_COL;
  static constexpr int kCells = M002::kCellCount;
  static constexpr float kCell = M002::CONSTANT_CELL_WIDTH;
  // Launcher slot 2 shows the current number.
  static constexpr int kCurrentSlot = 2;
  static constexpr float kCurrentScale = 0.85f;
  static constexpr const char* kPreviewPrefab = "Prefabs/Preview Block";
  static constexpr const char* kNewBlockPrefab = "prefabs/New Block Created";
  static constexpr const char* kComboPrefab = "Prefabs/effect/eff_comp";
  static constexpr float kGameOverCheckDelay = 0.6f;
  static constexpr float kMergeStepDelay = 0.1f;
  static constexpr float kNewNumberDelay = 0.1f;

  G002();
  ~G002() override;

  // The live game screen, or null.
  static G002* GetInstance();

  // Cell centre in the board container's space.
  static engine::Vec3 CellPosition(int row, int col);
  static engine::Vec3 CellPosition(int index);

  // --- screen (G002.cpp)
  void LoadUI(bool showTxtTips, bool initLife);
  void LoadBlock();
  void InitEvent();
  void RemoveEvent();
  void RefreshMap(bool showTxtTips, bool fullRefresh);
  void RefreshScore(bool isAni);
  void SetCrowns();
  void InitLife();
  void CreateNewLife(const BigNum& number, engine::Node* parent, int idx);
  void OnClickBox(int idx);
  void CreatePreviewBlock();
  int GetRowForPreview(int col) const;
  void DestroyPreviewBlock();
  void ShowTxtTips();
  void HideTxtTips();
  void ShowGuide();
  void PlayFingerAni();
  void StopFingerAni();
  void OnNullDelete();
  void OnRandomCoin();
  void Pause();

  // Touch handlers, bound to the launcher slot and the board by the layout builder.
  void OnBloodDown(const engine::PointerEvent& e);
  void OnBloodDrag(const engine::PointerEvent& e);
  void OnBloodUp(const engine::PointerEvent& e);
  void OnMapDrag(const engine::PointerEvent& e);
  void OnMapUp(const engine::PointerEvent& e);

  // The model's queue views: the next-number preview and the current number's view.
  void ShowNextNumber(const BigNum& next);
  void ShowCurrentNumber(const BigNum& current);
  // The grow-and-slide of the queue after an advance, and the grow-in of an undo.
  void PlayQueueAdvance();
  void PlayUndoQueue();
  // A move is still running: a launch, a merge or settle animation, the board push or the
  // game-over test that follows each launch.
  bool IsBusy() const;
  // The box around the tip line (the parent of m_txt_tips).
  engine::Node* TipBox() const;

  // --- move animation (G002Anim.cpp)
  void Delete(const std::vector<int>& list, int index);
  std::vector<PathRDM> FindPath(const std::vector<int>& list, int index) const;
  void Drop(const std::vector<sDropData>& dropList);
  void BackMap(int type);
  void PlayDoubleAni();
  void PlayNewNumber(const BigNum& number);
  void DisableConfetti();

  // --- game over and power-ups ---
  // Implemented in G002GameOver.cpp and G002Props.cpp; members of that work go in this section.
  void checkGameover();
  void GameOver();
  void UseVedioRefresh();
  void OnClickReturn(GameList* obj);
  void OnClickProp(int type);
  void ControlPropsPannel(bool isDel);
  void UndoPowerUp(int type);
  void OnClickBlock(G00201* block);
  void hammerBreakAnim(G00201* block);
  void DeletePowerUp(G00201* block);
  // Opens the removed-number notice for the new lowest number dealt; returns it.
  G00205* RemoveOldNumber(const BigNum& number);
  // --- end of game over and power-ups ---

  // --- fields (scene objects are made by the layout builder)
  engine::Node* m_map = nullptr;
  engine::Node* m_mask = nullptr;
  std::vector<G00201*> blocks;  // one per cell index; null for an empty cell
  engine::Node* m_objEndPos = nullptr;
  std::vector<engine::Node*> bloodPosList;   // launcher slot per column, then the guide target
  std::array<engine::Node*, 5> bloodList{};  // entry 2: the current number's view
  std::vector<engine::Node*> mapColumns;     // hit areas of the five columns
  engine::Node* m_pannel_props = nullptr;
  std::vector<engine::Node*> m_tranformObjs;
  engine::Node* m_img_coin = nullptr;
  LanguageComponent* m_txt_tips = nullptr;  // its node's parent is the tip box
  int m_backLength = 50;
  int m_deleteBackLength = 100;
  float m_upSpeed = 500;
  bool m_isBack = false;
  float m_backTotal = 0;
  engine::Image* m_img_finger = nullptr;
  engine::Vec3 m_saveFingerPos;
  int m_step = 0;
  std::array<std::string, 4> m_data_tiptxts{"TXT_NO_50011", "TXT_NO_50033", "TXT_NO_50034",
                                            "TXT_NO_50035"};
  engine::Image* m_img_double = nullptr;
  int m_dobleTotal = 0;
  engine::Button* undoButton = nullptr;
  std::vector<engine::Node*> confettis;
  engine::Node* hammerImage = nullptr;
  engine::Node* explodeParticle = nullptr;
  std::array<engine::Text*, 3> powerUpPrices{};
  BigNum g002_previousScore;
  BigNum g002_previousBlood;
  BigNum g002_oldNextBlood;
  M002::MapData g002_previousMap{};
  // Holds back the power-up panel for one drop after the guide ends. One per screen (the screen
  // exists once per world) so that a fresh world starts from 0.
  int propTemp = 0;
  engine::Ref<engine::Node> previewBlock;
  std::string scoreTemp;

  // The next-number preview (also the model's nextNumber1) and its holder "item3".
  engine::Node* nextNumber = nullptr;
  engine::Node* item3 = nullptr;
  engine::Node* pauseButton = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  M002& Model() const;
  G00201* ViewOf(engine::Node* node) const;
  void SetHooks();
  void ClearHooks();
  void Land(engine::Node* view, int index);
  void ScheduleGameOverCheck();
  void HideDoubleBadge();

  bool m_eventsBound = false;
  core::Event<bool, bool>::Handle m_refreshHandle = 0;
  core::Event<const std::vector<int>&, int>::Handle m_deleteHandle = 0;
  core::Event<const std::vector<sDropData>&>::Handle m_dropHandle = 0;
  core::Event<G00201*>::Handle m_clickBlockHandle = 0;
  core::Event<>::Handle m_nullDeleteHandle = 0;
  core::Event<const BigNum&>::Handle m_maxNumberHandle = 0;
  core::Event<>::Handle m_vedioRefreshHandle = 0;
  engine::Tween m_fingerTween;
  bool m_launching = false;
  int m_steps = 0;           // merge and settle animations running
  int m_gameOverChecks = 0;  // game-over tests still waiting for their time
  int m_pendingPopups = 0;   // new-highest popups about to open
};
