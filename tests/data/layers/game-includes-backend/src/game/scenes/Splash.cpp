#include "backend/sdl/SdlWindow.h"
