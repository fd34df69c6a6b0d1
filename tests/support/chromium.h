// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Debian's Chromium, headless, over the DevTools protocol on a pipe
// (--remote-debugging-pipe: requests on its fd 3, answers on fd 4, each a JSON text ended
// by NUL): no port is opened, nothing is served. The tests of what a browser makes of our
// files open local pages in it.

#include <sys/types.h>

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <string>

#include "tests/support/test_support.h"

namespace tembrix::testing {

// Whether `chromium` is installed (scripts/ensure-deps.sh installs it).
bool ChromiumInstalled();

class Chromium {
 public:
  Chromium();
  ~Chromium();
  Chromium(const Chromium&) = delete;
  Chromium& operator=(const Chromium&) = delete;

  // Opens `url` in a new tab, the session of which later calls go to.
  void Open(const std::string& url);

  // The value of a JavaScript expression in the page, as a string.
  std::string Evaluate(const std::string& expression);

  // Waits up to `seconds` for `expression` to give a non-empty string.
  std::string WaitFor(const std::string& expression, double seconds);

  QImage Screenshot();

  // One request; returns its result, or an empty object (and a failure) after an error
  // or 30 s without an answer.
  QJsonObject Call(const char* method, const QJsonObject& params = {});

 private:
  TempDir profile_;  // a fresh profile
  pid_t pid_ = -1;
  int requests_ = -1;
  int answers_ = -1;
  int id_ = 0;
  QString session_;
  QByteArray buffer_;
};

}  // namespace tembrix::testing
