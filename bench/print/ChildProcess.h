#pragma once

#include <string>
#include <vector>

namespace dotforge::bench {

struct TChildRun {
    double seconds = 0;    // wall-clock time from start to exit
    double cpuSeconds = 0; // user and system time, the waited-for children's included
    // The largest resident set of the process and of the children it waited for.
    long peakKilobytes = 0;
    bool succeeded = false;
};

// Runs a program with arguments, not through a shell, and waits for it.
TChildRun RunChild(const std::vector<std::string>& arguments);

// The median of at least one value.
double Median(std::vector<double> values);

} // namespace dotforge::bench
