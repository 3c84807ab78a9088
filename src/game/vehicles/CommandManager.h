#pragma once

#include "platform/core/Component.h"

/// Scene marker; it carries no data and does nothing.
class CommandManager : public platform::Component {};
