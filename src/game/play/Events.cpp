/*
 * Each function raises one shared signal, reaching whoever is subscribed then.
 */
#include "game/play/Events.h"

namespace trove {

void Events::DoFireOnClickTreasureCart() {
    TreasureCartClicked.Invoke();
}

void Events::DoFireOnGameTreasureBoxEnabled() {
    InGameTreasureBoxEnabled.Invoke();
}

}  // namespace trove
