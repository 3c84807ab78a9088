#include "game/vehicles/Car.h"
