#pragma once

#include <string_view>

namespace trove {

// Coloured debug lines, in the rich-text colour tags the log viewers understand.
struct myPrint {
    static void yellow(std::string_view text);
    static void green(std::string_view text);
    static void red(std::string_view text);
    static void orange(std::string_view text);
    static void blue(std::string_view text);
};

}  // namespace trove
