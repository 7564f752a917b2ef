#include "game/play/TimerManager.h"
// PLACEHOLDER: the power-up helper writes this file.
