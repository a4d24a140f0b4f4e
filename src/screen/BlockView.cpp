#include "screen/BlockView.h"

#include <cctype>
#include <cmath>
#include <string>

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "screen/GameScreen.h"

namespace {

// A colour per doubling: saturated tiles for the common values, pastel ones (black text) spread
// through the higher values so that neighbouring numbers never look alike.
const std::vector<engine::Color> kColors = {
    engine::Color::FromRgb(0x9AA5B1),  // 0: 1
    engine::Color::FromRgb(0x5B8DEF),  // 1: 2
    engine::Color::FromRgb(0x3DBE8B),  // 2: 4
    engine::Color::FromRgb(0xF28C38),  // 3: 8
    engine::Color::FromRgb(0xE8505B),  // 4: 16
    engine::Color::FromRgb(0x9B5DE5),  // 5: 32
    engine::Color::FromRgb(0x2BB3C0),  // 6: 64
    engine::Color::FromRgb(0xF15BB5),  // 7: 128
    engine::Color::FromRgb(0xFFD166),  // 8: 256 (light)
    engine::Color::FromRgb(0x5E60CE),  // 9: 512
    engine::Color::FromRgb(0xEF476F),  // 10: 1024
    engine::Color::FromRgb(0x06A77D),  // 11: 2048
    engine::Color::FromRgb(0xD9480F),  // 12: 4096
    engine::Color::FromRgb(0xA8E6CF),  // 13: 8192 (light)
    engine::Color::FromRgb(0x7B2CBF),  // 14: 16K
    engine::Color::FromRgb(0xFFADAD),  // 15: 32K (light)
    engine::Color::FromRgb(0xBDE0FE),  // 16: 64K (light)
    engine::Color::FromRgb(0xFDFFB6),  // 17: 128K (light)
    engine::Color::FromRgb(0x118AB2),  // 18: 256K
    engine::Color::FromRgb(0xE2C2FF),  // 19: 512K (light)
    engine::Color::FromRgb(0xC9184A),  // 20: 1M
    engine::Color::FromRgb(0x3A86FF),  // 21: 2M
    engine::Color::FromRgb(0x8338EC),  // 22: 4M
    engine::Color::FromRgb(0x2D6A4F),  // 23: 8M
};

int Wrap(int value, int count) {
  if (count <= 0) return 0;
  const int m = value % count;
  return m < 0 ? m + count : m;
}

}  // namespace

const std::vector<engine::Color>& BlockView::DefaultColors() {
  return kColors;
}

bool BlockView::IsLightIndex(int colorIndex) {
  switch (colorIndex) {
    case 8:
    case 13:
    case 15:
    case 16:
    case 17:
    case 19:
      return true;
    default:
      return false;
  }
}

std::string BlockView::NumberText(const BigNum& num) {
  const double v = num.ToDouble();
  if (v == 1024 || v == 2048 || v == 4096 || v == 8192) return std::to_string(static_cast<int>(v));
  std::string text = num.ToString();
  if (!(v > 1000)) return text;
  std::size_t letter = 0;
  while (letter < text.size() && !std::isalpha(static_cast<unsigned char>(text[letter])))
    ++letter;
  if (letter == 0 || letter == text.size()) return text;
  const double head = std::strtod(text.substr(0, letter).c_str(), nullptr);
  return std::to_string(static_cast<long long>(std::trunc(head))) + text.substr(letter);
}

int BlockView::ColorIndex(const BigNum& num) {
  const double v = num.ToDouble();
  if (v > 1024) {
    int ci = 10 * num.magnitude;
    const double c = num.coefficient;
    const double whole = std::trunc(c);
    const double rest = whole != 0 ? std::fmod(c, whole) : 0.0;
    BigNum probe(1 + rest, num.magnitude);
    // The probe passes the value within about ten doublings; the cap guards odd inputs.
    for (int guard = 0; guard < 64 && v != 0 && num > probe; ++guard) {
      probe *= 2;
      ++ci;
    }
    return ci;
  }
  if (!(v > 0)) return 0;
  return static_cast<int>(std::trunc(std::log2(v)));
}

void BlockView::Init(const BigNum& num, int idx) {
  // A pooled view may come back wearing what its last use gave it.
  if (crown) crown->SetActive(false);
  if (engine::Node* mark = SelectMark()) mark->SetActive(false);
  RemoveClick();
  index = idx;
  setNum(num);
  GetNode()->SetLocalPosition(GetToPosition(idx));
  GetNode()->SetLocalScale(1);
}

void BlockView::setNum(const BigNum& num) {
  number = num;
  const std::vector<engine::Color>& table = colors.empty() ? kColors : colors;
  const int count = static_cast<int>(table.size());
  m_colorIndex = ColorIndex(num);
  const int wrapped = Wrap(m_colorIndex, count);
  if (txt_number) {
    txt_number->SetText(NumberText(num));
    engine::Color textColor =
        IsLightIndex(wrapped) ? engine::Color::Black() : engine::Color::White();
    textColor.a = txt_number->GetAlpha();
    txt_number->SetColor(textColor);
  }
  if (img_block) {
    engine::Color tile = table[static_cast<std::size_t>(wrapped)];
    tile.a = img_block->GetAlpha();
    img_block->SetColor(tile);
  }
}

engine::Color BlockView::TextColor() const {
  const std::vector<engine::Color>& table = colors.empty() ? kColors : colors;
  return IsLightIndex(Wrap(m_colorIndex, static_cast<int>(table.size()))) ? engine::Color::Black()
                                                                          : engine::Color::White();
}

void BlockView::SetPosition(int row, int col) {
  GetNode()->SetLocalPosition(GetToPosition(row, col));
}

engine::Vec3 BlockView::GetToPosition(int idx) {
  return GetToPosition(BoardModel::GetRow(idx), BoardModel::GetCol(idx));
}

engine::Vec3 BlockView::GetToPosition(int row, int col) {
  return {BoardModel::CONSTANT_CELL_WIDTH * static_cast<float>(col) - 220,
          BoardModel::CONSTANT_CELL_HEIGHT * static_cast<float>(row) - 440, 0};
}

engine::Color BlockView::GetCurrentColor() const {
  return img_block ? img_block->GetColor() : engine::Color::White();
}

engine::Tween BlockView::Move(int idx) {
  if (AudioManager* audio = AudioManager::GetInstance())
    audio->PlayHaptic(engine::HapticPreset::RigidImpact);
  return engine::DoLocalMove(GetNode(), GetToPosition(idx), kMoveSeconds);
}

engine::Tween BlockView::DelayMove(int idx, float delay) {
  // The move dies with the node it moves, so the node is alive in its completion.
  engine::Node* node = GetNode();
  return engine::DoLocalMove(node, GetToPosition(idx), kMoveSeconds)
      .SetDelay(delay)
      .OnComplete([node] {
        if (AudioManager* audio = AudioManager::GetInstance())
          audio->PlayHaptic(engine::HapticPreset::RigidImpact);
        if (GameScreen* screen = GameScreen::GetInstance())
          screen->Pool().Free(node);
        else
          node->SetActive(false);
      });
}

void BlockView::ShowScore() {
  engine::Node* parent = GetNode()->GetParent();
  engine::Node* grandparent = parent ? parent->GetParent() : nullptr;
  engine::Node* popup = GetWorld().Prefabs().Instantiate(prefabScore, grandparent);
  if (!popup) return;
  popup->SetPosition(GetNode()->GetPosition());
  const double v = number.ToDouble();
  const double lg = v > 0 ? std::trunc(std::log2(v)) : 0;
  const long long points = std::isfinite(lg) ? static_cast<long long>(10 * lg) : 0;
  if (engine::Node* label = popup->Find("txt")) {
    if (auto* text = label->GetComponent<engine::Text>())
      text->SetText("+" + std::to_string(points));
  }
  engine::Ref<engine::Node> ref(popup);
  engine::DoLocalMoveY(popup, popup->GetLocalPosition().y + kScoreRise, kScoreSeconds)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([ref] {
        if (engine::Node* node = ref.Get()) node->Destroy();
      });
}

engine::Sequence BlockView::FadeOut() {
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.SetTarget(GetNode());
  if (txt_number) txt_number->GetNode()->SetActive(false);
  if (img_block) sequence.Insert(0, engine::DoFade(img_block, 0, kFadeSeconds));
  if (txt_number) sequence.Insert(0, engine::DoFade(txt_number, 0, kFadeSeconds));
  return sequence;
}

engine::Sequence BlockView::FadeIn() {
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.SetTarget(GetNode());
  if (txt_number) {
    txt_number->GetNode()->SetActive(true);
    txt_number->SetAlpha(1);
  }
  if (img_block) img_block->SetAlpha(1);
  return sequence;
}

void BlockView::HideNumber() {
  if (txt_number) txt_number->GetNode()->SetActive(false);
}

void BlockView::AddClickListener() {
  auto* button = GetComponent<engine::Button>();
  if (!button) button = GetNode()->AddComponent<engine::Button>();
  button->onClick.Clear();
  m_click = button->onClick.Subscribe([this] { OnClick(); });
}

void BlockView::RemoveClick() {
  if (auto* button = GetComponent<engine::Button>()) button->Destroy();
}

void BlockView::OnClick() {
  BoardModel* board = BoardModel::GetInstance();
  GameScreen* screen = GameScreen::GetInstance();
  if (!board || !screen) return;
  board->tempGameover = false;
  if (screen->IsPlayingCommand() || !board->m_isPaused) return;
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect("sound_eff_click_1");
  screen->OnClickBlock(this);
}

engine::Node* BlockView::SelectMark() const {
  return GetNode()->GetChildCount() > kSelectChild ? GetNode()->GetChild(kSelectChild) : nullptr;
}
