// SPDX-License-Identifier: GPL-3.0-or-later
#include <pthread.h>

#include <csignal>
#include <utility>

#include "core/base/worker_thread.h"

namespace tembrix {

std::thread StartWorkerThread(std::function<void()> work) {
  sigset_t interrupts, previous;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGTERM);
  // The new thread inherits the mask in force when it is made.
  ::pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
  std::thread thread(std::move(work));
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace tembrix
