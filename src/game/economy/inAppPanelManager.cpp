#include "game/economy/inAppPanelManager.h"
// PLACEHOLDER: the offers helper writes this file.
