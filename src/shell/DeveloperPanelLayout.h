#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine
class DeveloperPanel;

// The developer panel's template: a night-blue sheet over the top of the screen with its title,
// the category buttons, the log list and the control buttons, and the unlock button beside it
// (outside the fading group, so it still takes presses while the panel lets them through).
// Fills the panel's scene objects; the panel owns the nodes through its layer.
void LayOutDeveloperPanel(engine::Node* layer, DeveloperPanel& panel);

// A log line of the list in the category's colour, placed by the panel.
engine::Text* MakeDeveloperPanelLine(engine::Node* logContent, engine::Color color);
// The height a line needs for its text, wrapped to the list's width.
float DeveloperPanelLineHeight(const engine::Text& line);
// The button of the index-th category, showing its name.
engine::Button* MakeDeveloperPanelCategoryButton(engine::Node* categoryContent,
                                                 const std::string& category, int index);
// The index-th of the developer's own buttons.
engine::Button* MakeDeveloperPanelDelegateButton(engine::Node* delegateContent,
                                                 const std::string& name, int index);
