/*
 * Hands out one process-wide settings object, built on the first call.
 */
#include "kit/SystemParameters.h"

namespace dotforge {

TSystemParameters& DefaultSystemParameters() {
    static TProcessSystemParameters parameters;
    return parameters;
}

} // namespace dotforge
