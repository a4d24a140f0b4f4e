#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class FadingGroup;
class Node;
class ScrollView;
class Text;
}  // namespace engine

// The scene objects of the developer panel that its template makes; the panel is made of them
// (DeveloperPanel derives from it) and owns the nodes through its layer.
struct DeveloperPanelParts {
  engine::FadingGroup* group = nullptr;
  engine::ScrollView* logView = nullptr;
  engine::Node* logContent = nullptr;
  engine::Node* categoryContent = nullptr;
  engine::Node* controlPanel = nullptr;
  engine::Node* delegateContent = nullptr;
  engine::Node* unlockPanel = nullptr;
  engine::Button* lockButton = nullptr;
  engine::Button* unlockButton = nullptr;
  engine::Button* clearButton = nullptr;
  engine::Button* deflogButton = nullptr;
  engine::Button* showAllButton = nullptr;
  engine::Button* hideAllButton = nullptr;
  engine::Button* closeButton = nullptr;
};

// The developer panel's template: a night-blue sheet over the top of the screen with its title,
// the category buttons, the log list and the control buttons, and the unlock button beside it
// (outside the fading group, so it still takes presses while the panel lets them through).
void LayOutDeveloperPanel(engine::Node* layer, DeveloperPanelParts& panel);

// A log line of the list in the category's colour, placed by the panel.
engine::Text* MakeDeveloperPanelLine(engine::Node* logContent, engine::Color color);
// The height a line needs for its text, wrapped to the list's width.
float DeveloperPanelLineHeight(const engine::Text& line);
// The button of the index-th category, showing its name in the category's colour.
engine::Button* MakeDeveloperPanelCategoryButton(engine::Node* categoryContent,
                                                 const std::string& category, int index,
                                                 engine::Color color);
// The index-th of the developer's own buttons.
engine::Button* MakeDeveloperPanelDelegateButton(engine::Node* delegateContent,
                                                 const std::string& name, int index);
