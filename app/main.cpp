// The `squish` program: parses the command line and runs the game (see app/app.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    const squish::ParsedOptions parsed = squish::ParseOptions(args);
    if (!parsed.ok()) {
        std::cerr << "squish: " << parsed.error << " (see squish --help)\n";
        return 2;
    }
    return squish::RunApp(parsed.options, std::cout, std::cerr);
}
