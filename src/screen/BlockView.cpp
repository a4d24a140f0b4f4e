/*
 * Draws one block: its number, its tile in the skin's colours and an optional row of small shapes
 * for its colour index. SetNumber is the centre: it derives the colour index from the number, and
 * the text, tile and mark follow from that. ShowBandMark must run again after a change to the
 * number, the label's visibility, the tile's alpha or the marks option, because it works out the
 * mark from their current state. The rest moves, fades and scores the block and turns button
 * clicks into the Clicked event that BlockPool forwards.
 */
#include "screen/BlockView.h"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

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
#include "progress/EventHub.h"
#include "progress/PlayOptions.h"
#include "progress/SkinPalette.h"
#include "screen/BoardLayout.h"

namespace {

constexpr engine::Color kUnknownTile = engine::Color::FromRgb(0x4A5080);

// The block-marks option, read from the store once per world and then followed by the options'
// event: every view asks it whenever its number changes. The first view makes it before it
// subscribes itself, so the value is fresh when the views hear of a change.
struct BlockMarksOption {
  bool on = PlayOptions::BlockMarks();
  core::Subscription changed =
      EventHub::PlayOptionsChanged().Subscribe([this] { on = PlayOptions::BlockMarks(); });
};

bool BlockMarksShown() {
  return engine::World::Current().Instance<BlockMarksOption>().on;
}

}  // namespace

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

// Shortens a number for the tile. The four powers from 1024 to 8192 are written out in full; other
// values above 1000 lose the decimals before their letter suffix, so a text like "16.4K" becomes
// "16K". Text without a letter, or starting with one, is left as it is.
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

// Gives the number of doublings from 1, the exponent for a power of two. Up to 1024 it is the
// truncated base-2 logarithm, so 1000 gives 9. Above that it counts on the BigNum itself, which
// also avoids turning an infinite double into an int.
int BlockView::ColorIndex(const BigNum& num) {
  const double v = num.ToDouble();
  if (v > 1024) {
    int ci = 10 * num.magnitude;
    const double c = num.coefficient;
    const double whole = std::trunc(c);
    const double rest = whole != 0 ? std::fmod(c, whole) : 0.0;
    // The probe starts at 1 plus the coefficient's fraction and doubles until it reaches the
    // value. Coefficient 2.048 with magnitude 1 starts at index 10 and probe 1.048; one doubling
    // gives 2.096, which is past the value, so the index is 11.
    BigNum probe(1 + rest, num.magnitude);
    // The probe passes the value within about ten doublings; the cap guards odd inputs.
    for (int guard = 0; guard < 64 && v != 0 && num > probe; ++guard) {
      probe *= 2;
      ++ci;
    }
    return ci;
  }
  // Written as a negation so that NaN, like zero and negatives, gives 0 before the logarithm is
  // taken.
  if (!(v > 0)) return 0;
  return static_cast<int>(std::trunc(std::log2(v)));
}

// Prepares a new or reused view. Alpha and the label's visibility are not touched here; FadeIn is
// what restores them after a FadeOut or HideNumber.
void BlockView::Init(const BigNum& num, int idx) {
  // A pooled view may come back wearing what its last use gave it.
  if (crown) crown->SetActive(false);
  if (engine::Node* mark = SelectMark()) mark->SetActive(false);
  RemoveClick();
  index = idx;
  SetNumber(num);
  GetNode()->SetLocalPosition(GetToPosition(idx));
  GetNode()->SetLocalScale(1);
}

void BlockView::Awake() {
  // A view already on screen takes the new skin's colours at once, and gains or loses its mark.
  m_skinChanged = EventHub::DoTransformSkin().Subscribe([this] {
    if (m_unknown) {
      ShowUnknown();
    } else {
      SetNumber(number);
    }
  });
  // Called only so that the option exists, and is subscribed, before this view subscribes on the
  // next line.
  BlockMarksShown();
  m_optionsChanged = EventHub::PlayOptionsChanged().Subscribe([this] { ShowBandMark(); });
}

void BlockView::SetNumber(const BigNum& num) {
  number = num;
  m_unknown = false;
  m_colorIndex = ColorIndex(num);
  // Read once, so that the colours and the sprite come from the same skin.
  const int32_t skin = SkinPalette::SkinInUse();
  const BlockColors colors = SkinPalette::Block(m_colorIndex, skin);
  if (txt_number) {
    txt_number->SetText(NumberText(num));
    engine::Color textColor = colors.text;
    // The alpha in force is kept, so a recolour during a fade does not make the block jump back to
    // opaque.
    textColor.a = txt_number->GetAlpha();
    txt_number->SetColor(textColor);
  }
  if (img_block) {
    engine::Color tile = colors.tile;
    tile.a = img_block->GetAlpha();
    img_block->SetColor(tile);
    img_block->SetSprite(SkinPalette::TileSprite(skin));
  }
  ShowBandMark();
}

void BlockView::ShowUnknown() {
  // SetNumber clears m_unknown, so the flag is set after it and the mark is worked out again
  // below. The number is now the placeholder 2; the real one has to come through SetNumber or
  // Init.
  SetNumber(BigNum(2));
  m_unknown = true;
  if (txt_number) {
    txt_number->SetText("?");
    txt_number->SetColor(engine::Color::White());
  }
  if (img_block) img_block->SetColor(kUnknownTile);
  ShowBandMark();
}

void BlockView::MakeBandMark() {
  // Made on first use, after the template's children, so their order is kept.
  if (txt_number) {
    // The label's resting place and size are saved before it is first lifted. ShowBandMark always
    // offsets from these, so repeated calls do not add up.
    m_numberAt = txt_number->GetNode()->GetAnchoredPosition();
    m_numberSize = txt_number->GetNode()->GetSizeDelta();
  }
  m_mark = GetWorld().CreateNode("band_mark", GetNode());
  m_mark->SetSizeDelta({kMarkStep * BandMarks::kMostCopies, kMarkSize});
  m_mark->SetAnchoredPosition({0, kMarkY});
  for (engine::Image*& shape : m_markShapes) {
    engine::Node* node = GetWorld().CreateNode("shape", m_mark);
    node->SetSizeDelta({kMarkSize, kMarkSize});
    shape = node->AddComponent<engine::Image>();
    shape->SetPreserveAspect(true);
    shape->SetRaycastTarget(false);
  }
}

void BlockView::ShowBandMark() {
  // A hidden label or an unknown number hides the mark too, so the shapes cannot give the number
  // away.
  const bool numberShown = !m_unknown && (!txt_number || txt_number->GetNode()->IsActiveSelf());
  const bool shown = numberShown && BlockMarksShown();
  if (!m_mark) {
    // Blocks that never show a mark never build its nodes.
    if (!shown) return;
    MakeBandMark();
  }
  m_mark->SetActive(shown);
  if (txt_number) {
    engine::Node* label = txt_number->GetNode();
    label->SetAnchoredPosition({m_numberAt.x, m_numberAt.y + (shown ? kMarkLift : 0)});
    label->SetSizeDelta({m_numberSize.x, m_numberSize.y - (shown ? kMarkRoom : 0)});
  }
  if (!shown) return;
  const BandMark mark = BandMarks::Of(m_colorIndex);
  engine::Color color = BandMarks::Color(m_colorIndex, SkinPalette::SkinInUse());
  // The shapes take the tile's alpha as it is now, so callers set that alpha first.
  if (img_block) color.a = img_block->GetAlpha();
  for (int i = 0; i < BandMarks::kMostCopies; ++i) {
    engine::Image* shape = m_markShapes[static_cast<std::size_t>(i)];
    const bool used = i < mark.count;
    shape->GetNode()->SetActive(used);
    if (!used) continue;
    shape->SetSprite(BandMarks::Sprite(mark.shape));
    shape->SetColor(color);
    // Centres the used shapes: three stand at -1, 0 and 1 steps, two at -0.5 and 0.5.
    const float x = (static_cast<float>(i) - static_cast<float>(mark.count - 1) * 0.5f) * kMarkStep;
    shape->GetNode()->SetAnchoredPosition({x, 0});
  }
}

engine::Color BlockView::TextColor() const {
  return SkinPalette::Block(m_colorIndex).text;
}

void BlockView::SetPosition(int row, int col) {
  GetNode()->SetLocalPosition(GetToPosition(row, col));
}

engine::Vec3 BlockView::GetToPosition(int idx) {
  return GetToPosition(BoardModel::GetRow(idx), BoardModel::GetCol(idx));
}

engine::Vec3 BlockView::GetToPosition(int row, int col) {
  return {BoardLayout::kCellWidth * static_cast<float>(col) + BoardLayout::kFirstCellX,
          BoardLayout::kCellHeight * static_cast<float>(row) + BoardLayout::kFirstCellY, 0};
}

engine::Color BlockView::GetCurrentColor() const {
  return img_block ? img_block->GetColor() : engine::Color::White();
}

// The haptic plays as the move starts; in DelayMove it plays on arrival.
engine::Tween BlockView::Move(int idx) {
  if (AudioManager* audio = AudioManager::GetInstance())
    audio->PlayHaptic(engine::HapticPreset::RigidImpact);
  return engine::DoLocalMove(GetNode(), GetToPosition(idx), kMoveSeconds);
}

engine::Tween BlockView::DelayMove(int idx, float delay,
                                   std::function<void(engine::Node*)> arrived) {
  // The move dies with the node it moves, so the node is alive in its completion.
  engine::Node* node = GetNode();
  return engine::DoLocalMove(node, GetToPosition(idx), kMoveSeconds)
      .SetDelay(delay)
      .OnComplete([node, arrived = std::move(arrived)] {
        if (AudioManager* audio = AudioManager::GetInstance())
          audio->PlayHaptic(engine::HapticPreset::RigidImpact);
        // With a callback the node stays active and its fate is the callback's; without one it is
        // only hidden, not given back to the pool.
        if (arrived)
          arrived(node);
        else
          node->SetActive(false);
      });
}

void BlockView::ShowScore() {
  engine::Node* parent = GetNode()->GetParent();
  // The popup hangs beside the block's parent, not under the block, so hiding the block does not
  // hide it. That is why the position is copied in world space.
  engine::Node* grandparent = parent ? parent->GetParent() : nullptr;
  engine::Node* popup = GetWorld().Prefabs().Instantiate(prefabScore, grandparent);
  if (!popup) return;
  popup->SetPosition(GetNode()->GetPosition());
  const double v = number.ToDouble();
  // Ten points per whole doubling: 2048 gives 11 and "+110". Zero, negative and infinite values
  // give "+0".
  const double lg = v > 0 ? std::trunc(std::log2(v)) : 0;
  const long long points = std::isfinite(lg) ? static_cast<long long>(10 * lg) : 0;
  if (engine::Node* label = popup->Find("txt")) {
    if (auto* text = label->GetComponent<engine::Text>())
      text->SetText("+" + std::to_string(points));
  }
  // The popup may be destroyed before the tween ends, so the completion asks the reference again.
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
  // The label goes at once, and ShowBandMark then takes the mark away with it; only the tile is
  // seen to fade. Both tweens start at 0 and run side by side.
  if (txt_number) txt_number->GetNode()->SetActive(false);
  ShowBandMark();
  if (img_block) sequence.Insert(0, engine::DoFade(img_block, 0, kFadeSeconds));
  if (txt_number) sequence.Insert(0, engine::DoFade(txt_number, 0, kFadeSeconds));
  return sequence;
}

// Restores the block immediately; the returned sequence holds no tween. Label and alpha are set
// before ShowBandMark, which reads both.
engine::Sequence BlockView::FadeIn() {
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.SetTarget(GetNode());
  if (txt_number) {
    txt_number->GetNode()->SetActive(true);
    txt_number->SetAlpha(1);
  }
  if (img_block) img_block->SetAlpha(1);
  ShowBandMark();
  return sequence;
}

void BlockView::HideNumber() {
  if (txt_number) txt_number->GetNode()->SetActive(false);
  ShowBandMark();
}

void BlockView::AddClickListener() {
  auto* button = GetComponent<engine::Button>();
  if (!button) button = GetNode()->AddComponent<engine::Button>();
  // Clearing first means a second call leaves one handler, not two.
  button->onClick.Clear();
  m_click = button->onClick.Subscribe([this] { OnClick(); });
}

void BlockView::RemoveClick() {
  if (auto* button = GetComponent<engine::Button>()) button->Destroy();
}

void BlockView::OnClick() {
  Clicked.Raise(*this);
}

bool BlockView::OnSecondaryClick(const engine::PointerEvent&) {
  // Stays false unless a listener sets it, so an unhandled click is reported as not taken.
  bool taken = false;
  GetWorld().Instance<BlockSecondaryClick>().clicked.Raise(*this, taken);
  return taken;
}

engine::Node* BlockView::SelectMark() const {
  if (GetNode()->GetChildCount() <= kSelectChild) return nullptr;
  engine::Node* child = GetNode()->GetChild(kSelectChild);
  // The band mark is added as a last child and can land on this index when the template has few
  // children; it must not be mistaken for the select mark.
  return child != m_mark ? child : nullptr;
}
