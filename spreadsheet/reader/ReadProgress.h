#pragma once

#include <functional>

// Told how far the reading of a workbook file has come: the share of the
// file read, from 0 to 1. A format calls it as often as it likes; the
// reader process passes on only what the window can show.
using ReadProgress = std::function<void(double share)>;
