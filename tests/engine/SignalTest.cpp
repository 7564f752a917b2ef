/*
 * Checks that a Signal calls listeners in the order added and lets them go by id, all together, or
 * during their own call.
 */
#include "engine/Signal.h"

#include <gtest/gtest.h>

using eng::Signal;

TEST(Signal, ListenersRemovedOneByOneOrAllEvenDuringInvoke) {
    Signal<int> s;
    std::vector<int> heard;
    uint64_t self = 0;
    const uint64_t a = s.Add([&](int v) { heard.push_back(v); });
    // Captured by reference, because the id exists only after Add returns.
    self = s.Add([&](int v) {
        heard.push_back(v * 10);
        s.Remove(self);  // removes itself while being invoked
    });
    s.Invoke(1);
    s.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
    s.Remove(a);
    EXPECT_TRUE(s.Empty());
    s.Add([&](int) { heard.push_back(-1); });
    s.Add([&](int) { heard.push_back(-2); });
    EXPECT_EQ(s.Count(), 2u);
    s.RemoveAll();
    s.Invoke(3);
    EXPECT_EQ(heard.size(), 3u);
}
