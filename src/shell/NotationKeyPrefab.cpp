/*
 * Builds the fixed part of the notation key: card, title ribbon, close button, summary and an
 * empty scrolling list. The popup component sits on the root and is given pointers to the summary
 * texts, the list and its content, which it fills when it makes its rows.
 */
#include "shell/NotationKeyPrefab.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "shell/LayoutKit.h"
#include "shell/NotationKeyPopup.h"

namespace {

using namespace layout;

constexpr Vec2 kCardSize{900, 1560};
constexpr Vec2 kListSize{820, 1220};
// Measured from the card's middle: the summary, 200 high, spans 490 to 690, and the list, 1220
// high around -130, spans -740 to 480, which leaves 10 between them.
constexpr float kSummaryY = 590;
constexpr float kListY = -130;

Node* BuildNotationKey(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "NotationKey", kCardSize, &card);
  auto* popup = root->AddComponent<NotationKeyPopup>();
  const float top = kCardSize.y * 0.5f;

  Node* ribbon = MakeNode(card, "ribbon", {580, 130}, {0, top});
  AddImage(ribbon, "button", kBlue);
  MakeLabel(ribbon, "lb_title", NotationKeyPopup::kTitleId, {520, 100}, {0, 6}, 62, Color::White())
      ->SetWrap(false);

  Node* close = MakeNode(card, "btn_close", {104, 104}, {kCardSize.x * 0.5f - 30, top - 30});
  AddImage(close, "circle", kPink, true);
  AddIcon(MakeNode(close, "icon", {52, 52}), "close");
  OnClick(close->AddComponent<engine::Button>(), popup, &NotationKeyPopup::OnClickClose);

  Node* summary = MakeNode(card, "summary", {kListSize.x, 200}, {0, kSummaryY});
  popup->summaryNote = MakeLabel(summary, "note", NotationKeyPopup::kStepRuleId,
                                 {kListSize.x - 40, 110}, {}, 42, kInkSoft);
  popup->summaryNote->SetWrap(true);
  popup->summaryValue = MakePlainText(summary, "value", "", {kListSize.x, 90}, {0, -45}, 60, kInk);
  popup->summaryValue->SetWrap(false);
  // The template starts in the state without a value: step rule shown, value line hidden.
  // BuildRows switches both.
  popup->summaryValue->GetNode()->SetActive(false);

  // The rows scroll inside the list; the content grows from its top edge.
  Node* list = MakeNode(card, "list", kListSize, {0, kListY});
  AddImage(list, "panel", Color::FromRgb(0xF8EEDF), true);
  list->AddComponent<engine::RectMask>();
  popup->list = list->AddComponent<engine::ScrollView>();
  Node* content = MakeNode(list, "content", {kListSize.x, kListSize.y});
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  // With the pivot on the top edge, a new height set by BuildRows extends the content downwards
  // and the rows keep their places.
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  popup->list->SetContent(content);
  popup->content = content;
  return root;
}

}  // namespace

namespace templates {

engine::Node* BuildNotationKey(engine::Node* parent) {
  // The leading :: is needed: the plain name would find this function itself and recurse without
  // end.
  return ::BuildNotationKey(parent);
}

}  // namespace templates
