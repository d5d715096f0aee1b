// larkpost-inspect: loads a message file the way Larkpost does and prints
// what it found.
#include <iostream>

#include "intake/packet_inspector.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto options = lp::ParseInspectArguments(arguments, std::cerr);
    if (!options) return 2;
    return lp::RunInspector(*options, std::cout, std::cerr);
}
