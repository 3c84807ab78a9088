#include "game/vehicles/CarMoveLocker.h"
