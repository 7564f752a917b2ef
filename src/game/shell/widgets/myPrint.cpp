/*
 * Wraps a line in a rich-text colour tag and logs it. The colour carries no severity: red goes
 * through the same Print at info level as the rest.
 */
#include "game/shell/widgets/myPrint.h"

#include "engine/Log.h"

namespace trove {

namespace {
void Print(std::string_view colour, std::string_view text) {
    eng::LogInfo("<color={}>{}</color>", colour, text);
}
}  // namespace

void myPrint::yellow(std::string_view text) {
    Print("yellow", text);
}
void myPrint::green(std::string_view text) {
    Print("green", text);
}
void myPrint::red(std::string_view text) {
    Print("red", text);
}
void myPrint::orange(std::string_view text) {
    Print("orange", text);
}
void myPrint::blue(std::string_view text) {
    Print("blue", text);
}

}  // namespace trove
