// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "cli/cli_support.h"

namespace tembrix::cli {
namespace {

// Set when the handlers go: the run has stopped and cleaned up.
HANDLE g_stopped = nullptr;

// Runs on a thread of its own. Ctrl-C and Ctrl-Break stop the run; closing the console,
// logging off and shutting down end the process once this returns, so it waits (up to
// the system's 5 seconds) for the run to stop and remove its scratch files.
BOOL WINAPI OnControl(DWORD event) {
  g_interrupted = 1;
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  if (g_stopped != nullptr) WaitForSingleObject(g_stopped, 4500);
  return TRUE;
}

}  // namespace

struct InterruptHandlers::Previous {};

InterruptHandlers::InterruptHandlers() {
  g_interrupted = 0;
  g_stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControl, TRUE);
}

InterruptHandlers::~InterruptHandlers() {
  if (g_stopped != nullptr) SetEvent(g_stopped);
  SetConsoleCtrlHandler(OnControl, FALSE);
}

}  // namespace tembrix::cli
