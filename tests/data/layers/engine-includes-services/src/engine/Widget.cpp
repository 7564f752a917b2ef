#include "services/Analytics.h"
