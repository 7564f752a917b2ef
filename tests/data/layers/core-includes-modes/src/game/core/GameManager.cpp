#include "modes/LevelSelectionScript.h"
