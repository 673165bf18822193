// Writes generated ナンクロ puzzles as .VKR files (see generate_command.h, or run it without
// arguments).
#include <iostream>

#include "tools/generator/generate_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vekkura::bench::generatePuzzlesCommand(
        args, {VEKKURA_SOURCES_DIR, VEKKURA_DICTIONARY}, std::cout, std::cerr);
}
