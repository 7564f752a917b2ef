#include "game/flow/LevelManager.h"
