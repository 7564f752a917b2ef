#include "engine/world/WorldSystem.h"

namespace eng {

void WorldSystem::OnPointer(const PointerEvent&) {}
void WorldSystem::OnWheel(const WheelEvent&) {}
void WorldSystem::Step() { (void)engine_; }
void WorldSystem::Render(RenderList&) {}

}  // namespace eng
