#pragma once

#include <string>
#include <vector>

#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

// The game list, the home screen's page "main": this game's card with the record block (the
// highest block made in one game, never below 64), the best score, the start button and, on the
// very first visit, the guide finger pointing at it. Built with the home screen and owned by it;
// the home screen's page switch, game start and shop stop the live list's guide. Under
// the card, while the second chance holds an unfinished game, an entry offers to resume it (with
// its score); it asks first, then puts that game back and opens it.
class GameListPage : public engine::Component {
 public:
  static constexpr double kRecordFloor = 64;
  static constexpr float kGuideSeconds = 1.5f;
  static constexpr float kGuideDistance = 200;
  static constexpr int kRecordAchievement = 6;

  // The started list, or null.
  static GameListPage* GetInstance();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Record and best score from the stores.
  void Init();
  // Achievement type 3 or 6 changed: the record block may have grown.
  void RefreshRecord(int type);
  // The highest block the player has ever made: the record kept across games, or the block of
  // the game in play when that is higher.
  static BigNum RecordBlock();
  // The three games' best-score texts; this game's is the second.
  void RefreshMaxScore(const std::vector<std::string>& texts);
  // The record blocks fade to the record and pop.
  void PlayRecordAni();
  void PlayGuideAni();
  void StopGuideAni();
  bool IsGuiding() const;

  // Shows the resume entry while the second chance is offered, with the kept game's score.
  void RefreshSecondChance();
  // The resume entry: asks for confirmation, then ResumeKeptGame.
  void OnClickResume();
  // Puts the kept game back as the saved game and opens it as the start button does.
  void ResumeKeptGame();
  static constexpr const char* kResumeTextId = "TXT_NO_10380";
  static constexpr const char* kResumeConfirmTextId = "TXT_NO_10381";

  engine::Button* m_resumeButton = nullptr;  // built by Start under the card
  engine::Text* m_resumeLabel = nullptr;

  engine::Node* m_maxNumber02 = nullptr;  // the record block
  engine::Text* highScoreText = nullptr;  // this game's best score
  engine::Node* m_img_finger = nullptr;
  BigNum m_record_number = BigNum(kRecordFloor);
  std::string tempMaxScore;

 private:
  core::Subscription m_achievementsChanged;
  core::Subscription m_maxScoreChanged;
  void BuildResumeEntry();
  engine::Vec3 m_fingerStart{};
  bool m_started = false;
};
