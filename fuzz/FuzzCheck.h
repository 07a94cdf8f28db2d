#pragma once

#include <cstdlib>

// Stops the run at a broken promise, so the fuzzer keeps the input.
inline void Check(bool bOk) {
    if (!bOk)
        std::abort();
}
