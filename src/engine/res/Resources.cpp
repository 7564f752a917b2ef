#include "engine/res/Resources.h"

namespace eng {

void Resources::Step() {}

}  // namespace eng
