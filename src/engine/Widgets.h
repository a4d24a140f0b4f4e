#pragma once

// Every widget in one include, for screens that use many of them.
#include "engine/Button.h"
#include "engine/EventTrigger.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Pager.h"
#include "engine/ParticleBurst.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"
#include "engine/TweenAnimation.h"
