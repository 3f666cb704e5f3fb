#pragma once

#include <functional>

// Told the share of the file read so far, 0 to 1, as the reading goes on.
using ReadProgress = std::function<void(double share)>;
