#pragma once

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// The builders every prefab file lays its nodes out with, and the palette they share: a cream
// card on a deep night-blue screen, candy-coloured buttons. Used by the shell's, the game
// screen's and the popups' template builders; owns nothing.
namespace layout {

using engine::Color;
using engine::Node;
using engine::Vec2;

inline constexpr Color kPanel = Color::FromRgb(0xFFF7EC);
inline constexpr Color kInk = Color::FromRgb(0x3B3660);
// The line spacing of a label in Russian (1 elsewhere).
inline constexpr float kRussianLineSpacing = 0.9f;
inline constexpr Color kInkSoft = Color::FromRgb(0x8A84B0);
inline constexpr Color kGreen = Color::FromRgb(0x43C46B);
inline constexpr Color kBlue = Color::FromRgb(0x4C8DF0);
inline constexpr Color kOrange = Color::FromRgb(0xF6A623);
inline constexpr Color kGrey = Color::FromRgb(0xA7AABD);
inline constexpr Color kPink = Color::FromRgb(0xF0607A);
inline constexpr Color kPurple = Color::FromRgb(0x9B5DE5);
inline constexpr Color kGold = Color::FromRgb(0xFFD166);
// The night side: the screen behind everything, its bars and panels, and the pale text on them.
inline constexpr Color kNight = Color::FromRgb(0x1F2340);
inline constexpr Color kNightBar = Color::FromRgb(0x2C315A);
inline constexpr Color kNightInk = Color::FromRgb(0xC9CBE0);

Node* MakeNode(Node* parent, const std::string& name, Vec2 size, Vec2 position = {});
// A node filling its parent.
Node* MakeStretch(Node* parent, const std::string& name);

// An image that takes presses only when hit is set.
engine::Image* AddImage(Node* node, const std::string& sprite, Color color, bool hit = false);
// A picture that keeps its proportions and lets presses through.
engine::Image* AddIcon(Node* node, const std::string& sprite, Color color = Color::White());
// A best-fit text in the game's font.
engine::Text* AddText(Node* node, int size, Color color, const std::string& value = "");

// A text kept in the current language.
engine::Text* MakeLabel(Node* parent, const std::string& name, const std::string& textId, Vec2 size,
                        Vec2 position, int fontSize, Color color);
engine::Text* MakePlainText(Node* parent, const std::string& name, const std::string& value,
                            Vec2 size, Vec2 position, int fontSize, Color color);

// A rounded button; its label is a text id, or plain text when labelId starts with '#'. The label
// takes the room between the icon and the right edge less `reserveRight` (kept for a price), on
// one line: a long word shrinks instead of breaking.
engine::Button* MakeButton(Node* parent, const std::string& name, Vec2 size, Vec2 position,
                           Color color, const std::string& labelId, const std::string& icon = "",
                           engine::Text** labelOut = nullptr, float reserveRight = 0);

// A round badge of the given colour with an icon in its middle.
Node* MakeBadge(Node* parent, const std::string& name, float size, Vec2 position, Color color,
                const std::string& icon, float iconSize);

// A popup root holding a shadowed card; the nearest image above the root is the mask. Presses on
// the card stay on the card.
Node* MakeCard(Node* parent, const std::string& name, Vec2 size, Node** cardOut);

// Calls fn with the owner (a member function or a callable taking T&) while the owner lives.
template <class T, class Fn>
void OnClick(engine::Button* button, T* owner, Fn fn) {
  button->onClick.Add([ref = engine::Ref<T>(owner), fn] {
    if (T* self = ref.Get()) std::invoke(fn, *self);
  });
}

}  // namespace layout
