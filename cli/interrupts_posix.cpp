// SPDX-License-Identifier: GPL-3.0-or-later
#include <signal.h>

#include "cli/cli_support.h"

namespace tembrix::cli {
namespace {

// Turns SIGINT and SIGTERM into a flag that other code polls. The handler does nothing but store
// to a volatile sig_atomic_t, because little else is allowed there; the constructor saves both
// earlier actions for the destructor to restore.
void OnInterrupt(int) { g_interrupted = 1; }

}  // namespace

struct InterruptHandlers::Previous {
  struct sigaction int_action {};
  struct sigaction term_action {};
};

InterruptHandlers::InterruptHandlers() : previous_(std::make_unique<Previous>()) {
  // Cleared before the handlers go in; clearing it afterwards could wipe out a signal just caught.
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previous_->int_action);
  ::sigaction(SIGTERM, &action, &previous_->term_action);
}

InterruptHandlers::~InterruptHandlers() {
  ::sigaction(SIGINT, &previous_->int_action, nullptr);
  ::sigaction(SIGTERM, &previous_->term_action, nullptr);
}

}  // namespace tembrix::cli
