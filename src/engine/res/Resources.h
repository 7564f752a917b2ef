#pragma once

#include <string>

namespace eng {

// Assets by path under the assets folder, loaded asynchronously. (Skeleton: filled in later.)
class Resources {
public:
    explicit Resources(std::string assetsDir) : dir_(std::move(assetsDir)) {}
    // Delivers finished loads; called once a frame.
    void Step();

private:
    std::string dir_;
};

}  // namespace eng
