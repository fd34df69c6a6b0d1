// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worker threads that leave the process's interrupt signals to the thread that started
// them.

#include <functional>
#include <thread>

namespace tembrix {

// Starts a thread that SIGINT and SIGTERM never reach: they go to the thread that watches
// for them, and cut none of the worker's system calls short. Threads the worker starts
// inherit this.
std::thread StartWorkerThread(std::function<void()> work);

}  // namespace tembrix
