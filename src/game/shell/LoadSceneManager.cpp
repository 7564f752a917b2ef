/*
 * The routine suspends once, then ends without touching the component's state.
 */
#include "game/shell/LoadSceneManager.h"

namespace trove {

eng::Routine LoadSceneManager::LoadMenu() {
    co_await eng::Wait(2.f);
}

}  // namespace trove
