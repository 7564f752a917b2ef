#pragma once

// A real engine over in-memory settings and a clock that stands still, for unit tests.

#include "Rig.h"

namespace testing_support {

struct TestEngine : Rig {
    TestEngine() : Rig(RigSetup{.utc = 1'766'000'000, .utcOffset = 0}) {}
};

}  // namespace testing_support
