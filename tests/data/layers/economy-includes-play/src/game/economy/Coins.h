#include "game/play/PlayContext.h"
