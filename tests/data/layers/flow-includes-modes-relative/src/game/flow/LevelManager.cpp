#include "../modes/LevelSelectionScript.h"
