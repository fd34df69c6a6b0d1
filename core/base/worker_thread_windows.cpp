// SPDX-License-Identifier: GPL-3.0-or-later
#include <utility>

#include "core/base/worker_thread.h"

namespace tembrix {

// Windows hands Ctrl-C and the closing of the console to a thread of their own: no
// worker is interrupted by them, there is nothing to mask.
std::thread StartWorkerThread(std::function<void()> work) { return std::thread(std::move(work)); }

}  // namespace tembrix
