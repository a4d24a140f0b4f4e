#pragma once

#include "engine/Component.h"

namespace engine {

// Clips everything below its node to the node's rectangle, for drawing and for input (scroll
// views). The clip is the axis-aligned bounds of the rectangle on the canvas; nested masks
// intersect.
class RectMask : public Component {};

}  // namespace engine
