// Any bytes must give a bitmap or EDecodeError; anything else escaping is a finding.

#include "FuzzLimits.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        dotforge::DecodePng({data, size}, dotforge::kFuzzLimits);
    } catch (const dotforge::EDecodeError&) {
    }
    return 0;
}
