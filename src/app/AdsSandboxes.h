#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace svc {
class AdmobSandbox;
class MaxSandbox;
class AdSandboxControl;
}  // namespace svc

namespace app {

// The two sandbox ad networks of a run, with their behaviour read from the profile in the assets
// ("config/AdsSandbox.json"). Installed as the game's ad networks while this lives.
class AdsSandboxes {
  public:
    static constexpr const char* kProfilePath = "config/AdsSandbox.json";

    AdsSandboxes(const std::string& assetsDir, uint32_t seed);
    ~AdsSandboxes();
    AdsSandboxes(const AdsSandboxes&) = delete;
    AdsSandboxes& operator=(const AdsSandboxes&) = delete;

    // Runs the networks' clock by a frame's real duration; their main-thread events arrive here.
    void Step(double seconds);

    [[nodiscard]] svc::AdmobSandbox& Admob() { return *admob_; }
    [[nodiscard]] svc::MaxSandbox& Max() { return *max_; }
    // "admob" or "max"; null for any other name.
    [[nodiscard]] svc::AdSandboxControl* Network(const std::string& key);

  private:
    std::unique_ptr<svc::AdmobSandbox> admob_;
    std::unique_ptr<svc::MaxSandbox> max_;
};

}  // namespace app
