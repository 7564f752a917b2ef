#include "engine/tween/TweenManager.h"

namespace eng {

void TweenManager::Step(const Time&) { (void)engine_; }
void TweenManager::KillAll() {}

}  // namespace eng
