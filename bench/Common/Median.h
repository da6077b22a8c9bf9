// The median of samples a benchmark took itself (the upper of the two middle ones for an even count).
#pragma once

#include <algorithm>
#include <vector>

namespace benchsupport {

inline double Median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace benchsupport
