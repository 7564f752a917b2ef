#include "engine/ui/UiSystem.h"

namespace eng {

bool UiSystem::OnPointer(const PointerEvent&) { return false; }
bool UiSystem::OnWheel(const WheelEvent&) { return false; }
void UiSystem::Render(RenderList&) { (void)engine_; }

}  // namespace eng
