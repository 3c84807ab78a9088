#include "game/vehicles/CommandManager.h"
