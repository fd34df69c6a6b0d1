// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's messages in the user's language. The core words its errors and warnings in
// English, as the command line prints them; the window shows them through a catalog of
// their texts with the parts that vary ("Cannot open file %1 (%2)"), translated like the
// window's own texts. A message the catalog does not know is shown as it stands.

#include <QString>

namespace tembrix::app {

// `message`, one message a line, with each line the catalog knows in the language of
// the installed translation (unchanged without one).
QString ShownMessage(const QString& message);

}  // namespace tembrix::app
