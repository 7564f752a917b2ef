#include "game/play/TimerCompass.h"
// PLACEHOLDER: the power-up helper writes this file.
