// What the fuzz targets share: the targets work on the input in memory, with no file per input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace vekkura::fuzz {

// A broken property: say which and stop, so the fuzzer keeps the input.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace vekkura::fuzz
