// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's messages in the user's language. An error or a warning carries what it is
// (a MessageId) and its arguments; the window looks the id up in its catalog, a table of
// translatable texts translated like the window's own, and puts the arguments in. The
// English text is never read back.

#include <QString>
#include <exception>

#include "core/base/message.h"

namespace tembrix::app {

// The translation context of the catalog.
inline constexpr char kMessagesContext[] = "tembrix::app::Messages";

// The catalog's text of `id`, %1, %2, ... for its arguments, untranslated: the English
// the command line prints.
const char* CatalogText(MessageId id);

// `message` in the language of the installed translation: its text, and each argument
// that is a message of its own (a reason) or the system's reason (an errno value), in
// that language; an errno value the catalog does not know as the system words it. Names,
// words and numbers are put in as they stand.
QString ShownMessage(const Message& message);

// The message of `error`: ShownMessage for a tembrix::Error, what() as it stands for
// another exception.
QString ShownError(const std::exception& error);

}  // namespace tembrix::app
