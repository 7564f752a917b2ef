#include "game/ads/Root.h"
