#pragma once

// A scenario host over a small test engine: frames step the engine, everything a real runtime
// would do outside it (relaunch, screenshots, network, clock) answers as having nothing to do.

#include "TestEngine.h"

#include "app/ScenarioHost.h"

#include <nlohmann/json.hpp>

#include <string>

namespace testing_support {

class FakeScenarioHost : public app::ScenarioHost {
  public:
    TestEngine t;
    eng::Engine& Engine() override { return *t.engine; }
    void Step() override { t.Frames(1); }
    bool Relaunch(std::string& error) override {
        error = "not here";
        return false;
    }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "not here";
        return false;
    }
    void SetNetwork(bool) override {}
    void SetFocus(bool) override {}
    void SetClock(int64_t) override {}
    bool AdvanceClock(double) override { return true; }
    nlohmann::json State() override { return {{"gamestate", "MainMenu"}}; }
    bool QuitRequested() override { return false; }
};

}  // namespace testing_support
