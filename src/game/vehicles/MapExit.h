#pragma once

#include "platform/core/Component.h"

/// Scene marker of a map exit; it carries no data and does nothing.
class MapExit : public platform::Component {};
