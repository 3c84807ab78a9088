#include "game/vehicles/MapExit.h"
