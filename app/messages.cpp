// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messages.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "core/base/errors.h"

namespace tembrix::app {
namespace {

// One message text with the id it belongs to. CatalogText finds a text by its position and not by
// searching for the id, so an entry in the wrong place would give the wrong words; InIdOrder
// compares the two at compile time.
struct Entry {
  // Read only by InIdOrder, as proof that the entry stands in its place.
  MessageId id;
  // The English text, which is also the key its translation is looked up by: a changed letter here
  // leaves the old translation unfound until the translation files follow. QT_TRANSLATE_NOOP only
  // marks the literal for Qt's tools and yields it unchanged, so the table can be constexpr and
  // the translating waits until the message is shown. "%1" to "%9" are the places of the
  // arguments; a translation may put them in another order, because ShownMessage goes by their
  // numbers. The text of kVerbatim is not marked, as it holds no words.
  const char* text;
};

// One text for every MessageId, in its order (InIdOrder), worded as the command line
// words it: a test renders every id untranslated and compares it with English().
constexpr Entry kCatalog[] = {
    {MessageId::kVerbatim, "%1"},
    {MessageId::kCannotOpenFile,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot open file %1")},
    {MessageId::kCannotOpenFileBecause,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot open file %1 (%2)")},
    {MessageId::kCannotOpenSource,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot open file %1: %2")},
    {MessageId::kCannotReadSource,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot read file %1: %2")},
    {MessageId::kCannotOpenFolder,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot open folder %1: %2")},
    {MessageId::kCannotCreateFile,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot create file %1")},
    {MessageId::kCannotCreateFileBecause,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot create file %1 (%2)")},
    {MessageId::kUnableToWrite,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Unable to write to %1")},
    {MessageId::kUnableToWriteBecause,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Unable to write to %1 (%2)")},
    {MessageId::kInvalidFileName,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Invalid file name - %1")},
    {MessageId::kNotAnInteger,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "'%1' is not a valid integer value")},
    {MessageId::kRefusedLink,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "a symbolic link: a batch does not follow links at the names it gives "
                       "its outputs")},
    {MessageId::kOutOfMemory, QT_TRANSLATE_NOOP("tembrix::app::Messages", "out of memory")},
    {MessageId::kInvalidData,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "Invalid data found when processing input")},
    {MessageId::kNotAMediaFile,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "not a media file (%1)")},
    {MessageId::kOtherContainer,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "it is %1, not AVI, DV, QuickTime/MP4 or Matroska")},
    {MessageId::kNotAVideoContainer,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "it is %1, not a video container")},
    {MessageId::kNoDvVideoStream,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "no DV video stream")},
    {MessageId::kNoDvFrames, QT_TRANSLATE_NOOP("tembrix::app::Messages", "no DV frames")},
    {MessageId::kHoldsOtherVideo,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "it holds %1 video, not DV")},
    {MessageId::kHoldsNoVideo, QT_TRANSLATE_NOOP("tembrix::app::Messages", "it holds no video")},
    {MessageId::kNoDvDecoder,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "no DV decoder in libavcodec")},
    {MessageId::kEndsWithinAFrame,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "the file ends within a frame")},
    {MessageId::kNoFrameCouldBeRead,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "no frame could be read")},
    {MessageId::kAtFrame, QT_TRANSLATE_NOOP("tembrix::app::Messages", "frame %1: %2")},
    {MessageId::kCannotConvertToRgb,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "cannot convert the frame to RGB")},
    {MessageId::kNotADateTimeList,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "%1 is not a date-time list (line 1: %2); tembrix-cli extract makes one "
                       "from a DV video")},
    {MessageId::kLineOneEmpty, QT_TRANSLATE_NOOP("tembrix::app::Messages", "empty")},
    {MessageId::kLineOneBinary,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "binary data, not text")},
    {MessageId::kQuoted, QT_TRANSLATE_NOOP("tembrix::app::Messages", "'%1'")},
    {MessageId::kAtListLine, QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1: line %2: %3")},
    {MessageId::kAtLine, QT_TRANSLATE_NOOP("tembrix::app::Messages", "line %1: %2")},
    {MessageId::kFramesCountFromOne,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "frame %1: the frames of a list count from 1")},
    {MessageId::kFrameNotAfter,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "frame %1 does not come after frame %2 of line %3")},
    {MessageId::kEndFrameBefore,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the end frame %1 is before frame %2 of line %3, the last record")},
    {MessageId::kListTooLarge,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "a date-time list of over 4 GB is not taken")},
    {MessageId::kUnfinishedList,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "%1 was not finished (no end-frame line): its last record only ends it")},
    {MessageId::kPalAssumed,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the list %1 has too few one-second steps to tell its video standard: "
                       "PAL is used")},
    {MessageId::kStandardContradicted,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the list %1 steps one second every %2 frames, which is %3, but the video "
                       "standard is %4: the subtitle times will drift")},
    {MessageId::kSubtitleFileIsTheList,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the subtitle file %1 is the date-time list itself")},
    {MessageId::kListIsTheVideo,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "the date-time list %1 is the video itself")},
    {MessageId::kNotAClockCorrection,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "'%1' is not a clock correction: give an offset like -1d2h30m or a date "
                       "and time like 2004-05-06 07:08:09")},
    {MessageId::kClockBeyondCalendar,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the clock correction takes %1 beyond the calendar's years 1 to 9999")},
    {MessageId::kClockOutsideWindow,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the clock correction takes %1 to %2, outside the years %3 to %4 that "
                       "two-digit years stand for")},
    {MessageId::kTemplateHoldsOne,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "the template holds %1; it is shown as written")},
    {MessageId::kTemplateHoldsMany,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the template holds %1; they are shown as written")},
    {MessageId::kUnclosedBrace,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "unclosed brace in '%1'")},
    {MessageId::kUnknownPlaceholder,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "unknown placeholder %1")},
    {MessageId::kNumberedByOrder,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the container's frame times are implausible; frames are numbered in the "
                       "order they were read")},
    {MessageId::kFileTruncated,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "ends after frame %1 of the %2 its index lists (file truncated)")},
    {MessageId::kFrameMoved,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "%1 frame was not where the index or the frame before put it (bytes lost "
                       "or added, or a damaged index); found by its header")},
    {MessageId::kFramesMoved,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "%1 frames were not where the index or the frame before put them (bytes "
                       "lost or added, or a damaged index); found by their headers")},
    {MessageId::kFrameUnreadable,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1 frame could not be read")},
    {MessageId::kFramesUnreadable,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1 frames could not be read")},
    {MessageId::kNoRecordingDate,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "no recording date found in any frame")},
    {MessageId::kFfmpegMuxerDates,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the dates in its frames were written by FFmpeg's DV muxer, not by the "
                       "camcorder; copy with `-f rawvideo` to keep the camcorder's")},
    {MessageId::kVideoSize, QT_TRANSLATE_NOOP("tembrix::app::Messages", "video size")},
    {MessageId::kMeasuredSubtitlePicture,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "measured subtitle picture")},
    {MessageId::kPictureSizeOutside,
     QT_TRANSLATE_NOOP(
         "tembrix::app::Messages",
         "The %1 %2 x %3 is outside the picture sizes video has: width and height 1 to %4")},
    {MessageId::kPicturesFolderControl,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the pictures folder %1 holds a control character (a line break, a tab), "
                       "which a subtitle script cannot name: choose another folder")},
    {MessageId::kScriptHasNoFolder,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the script %1 has no folder for its pictures: name one")},
    {MessageId::kSpumuxTooLarge,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the subtitle pictures would be %1 x %2 pixels; spumux reads at most %3 x "
                       "%4 (a smaller font or a shorter template helps)")},
    {MessageId::kNotXmlText,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1 cannot be written into an XML file")},
    {MessageId::kFontSizeOutside,
     QT_TRANSLATE_NOOP(
         "tembrix::app::Messages",
         "The font size %1 of \"%2\" is outside the sizes a subtitle can have: %3 to %4 points")},
    {MessageId::kFontSizeOutsideIn,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "The font size %1 of \"%2\" in %3 is outside the sizes a subtitle can have: "
                       "%4 to %5 points")},
    {MessageId::kFaceNameRefused, QT_TRANSLATE_NOOP("tembrix::app::Messages",
                                                    "the font name '%1' holds a comma or a control "
                                                    "character, which no subtitle font can take")},
    {MessageId::kFaceNameRefusedIn,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the font name '%1' of \"%2\" in %3 holds a comma or a control character, "
                       "which no subtitle font can take")},
    {MessageId::kNotAPresetFile,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "%1 holds no preset: none of its sections is one a preset keeps (\"%2\", "
                       "\"%3\" and the like); tembrix-cli preset save makes one")},
    {MessageId::kAtPresetKey, QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1: \"%2\": %3")},
    {MessageId::kIniLineTooLong,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "A line of the INI file is longer than 4 GiB")},
    {MessageId::kCannotScale,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "cannot scale a picture of %1 x %2 pixels")},
    {MessageId::kMatroskaIsTheInput,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the Matroska file %1 is the input itself; choose another folder with -d")},
    {MessageId::kMp4IsTheInput,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the MP4 file %1 is the input itself; choose another folder with -d")},
    {MessageId::kMp4NotRegular,
     QT_TRANSLATE_NOOP(
         "tembrix::app::Messages",
         "an MP4 file is rewritten at its end (faststart): %1 must be a regular file")},
    {MessageId::kNoFfmpegFilter,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "this FFmpeg has no %1 filter")},
    {MessageId::kNoX264,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "this FFmpeg has no libx264 encoder")},
    {MessageId::kX264Refused,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "libx264 refused preset '%1' or the picture")},
    {MessageId::kCannotMarkDateTrack,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "cannot mark the date track of %1")},
    {MessageId::kOutputFolderMissing,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "the output folder %1 does not exist")},
    {MessageId::kLibassSetup,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "libass cannot be set up")},
    {MessageId::kLibassCannotRead,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "libass cannot read the ASS subtitle")},
    {MessageId::kNotALanguageCode,
     QT_TRANSLATE_NOOP(
         "tembrix::app::Messages",
         "'%1' is not an ISO 639-2 language code: give its three lowercase letters, in either form "
         "where it has two (ger or deu, chi or zho), or und when it is not known")},
    {MessageId::kDateTrackLanguage,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "the date track's language %1")},
    {MessageId::kStreamLeftOut,
     QT_TRANSLATE_NOOP(
         "tembrix::app::Messages",
         "stream %1 (%2, %3) is left out: Matroska holds video, audio, subtitles and attachments")},
    {MessageId::kDamagedFrameLeftOut,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "%1 damaged frame left out of the copy (the demuxer rejected it)")},
    {MessageId::kDamagedFramesLeftOut,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "%1 damaged frames left out of the copy (the demuxer rejected them)")},
    {MessageId::kSilentPairLeftOut,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "the second stereo pair is silent and left out of the MP4 file")},
    {MessageId::kPastTheEnd,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "frame %1 is past the end of %2")},
    {MessageId::kPastTheEndOf,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "frame %1 is past the end of %2 (it has %3 frames)")},
    {MessageId::kCannotCompressPicture,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "cannot compress a picture")},
    {MessageId::kNoInputs, QT_TRANSLATE_NOOP("tembrix::app::Messages", "no inputs")},
    {MessageId::kUnknownSubtitleFormat,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "unknown subtitle format '%1'")},
    {MessageId::kStandardInputReadOnce,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "standard input is read once: %1 needs a file")},
    {MessageId::kStandardInputNotWritten,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "standard input is read once: --mkv needs a file (%1 not written)")},
    {MessageId::kShardNeedsTimeZone,
     QT_TRANSLATE_NOOP(
         "tembrix::app::Messages",
         "a shard that writes video files (--mkv, --mp4, --split) needs the time zone the tapes "
         "were filmed in (--time-zone) for their recording date: the nodes of a cluster usually "
         "run in UTC, and each node would date the files by its own")},
    {MessageId::kNotAShard,
     QT_TRANSLATE_NOOP("tembrix::app::Messages",
                       "'%1' is not a shard: give K/N with 1 <= K <= N, such as 3/8")},
    {MessageId::kNotATimeZone,
     QT_TRANSLATE_NOOP(
         "tembrix::app::Messages",
         "'%1' is not a time zone: give an offset like +08:00 or a zone name like Asia/Shanghai")},
    {MessageId::kAboutFile, QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1: %2")},
    {MessageId::kOutputIsTheVideo,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "its output %1 is the video itself")},
    {MessageId::kOutputsOverwrite,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "its outputs would overwrite those of %1")},
    {MessageId::kUpToDate, QT_TRANSLATE_NOOP("tembrix::app::Messages", "up to date")},
    {MessageId::kNoDvFilesInFolder,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "no DV files in this folder")},
    {MessageId::kNotDvVideo, QT_TRANSLATE_NOOP("tembrix::app::Messages", "not DV video")},
    {MessageId::kRedoNextRun,
     QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1: the next run will redo this file")},
};

// Compares the catalog with the enumeration, entry by entry, in a form the compiler can evaluate.
// Equal sizes and matching positions together mean that each id from 0 up to kCount has exactly
// one text, which is what lets CatalogText use the id as an index.
constexpr bool InIdOrder() {
  // kCount serves as the number of ids, so it has to stay the last enumerator. The array takes its
  // size from the entries written, so a forgotten or a surplus text shows up here.
  if (std::size(kCatalog) != static_cast<size_t>(MessageId::kCount)) return false;
  for (size_t i = 0; i < std::size(kCatalog); ++i) {
    // The id's number must be its index. kVerbatim is therefore 0 and kCannotOpenSource 3; if the
    // latter changed places with its neighbour kCannotReadSource, the loop would find 4 at index 3
    // and answer false.
    if (static_cast<size_t>(kCatalog[i].id) != i) return false;
  }
  return true;
}
// Turns a mismatch into a failed build. A new message needs its enumerator and its catalog entry
// at the same place in both lists.
static_assert(InIdOrder(), "one catalog text for every MessageId, in its order");

// The system's reasons the catalog words, as glibc words them in English; another errno
// value is shown as the system words it.
struct SystemReason {
  // The errno value as the platform's macro gives it. It alone selects the entry; the text is
  // never compared.
  int error_number;
  // English source text and translation key at once, as in Entry.
  const char* text;
};
// Searched from the front by SystemReasonText, so unlike kCatalog it needs no particular order,
// and a reason can be added anywhere. An errno value left out still gets a text, only not one from
// the translations.
constexpr SystemReason kSystemReasons[] = {
    {EPERM, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Operation not permitted")},
    {ENOENT, QT_TRANSLATE_NOOP("tembrix::app::Messages", "No such file or directory")},
    {EIO, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Input/output error")},
    {EBADF, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Bad file descriptor")},
    {ENOMEM, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot allocate memory")},
    {EACCES, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Permission denied")},
    {EEXIST, QT_TRANSLATE_NOOP("tembrix::app::Messages", "File exists")},
    {ENOTDIR, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Is a directory")},
    {ENOSPC, QT_TRANSLATE_NOOP("tembrix::app::Messages", "No space left on device")},
    {EROFS, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Read-only file system")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("tembrix::app::Messages", "File name too long")},
    {ELOOP, QT_TRANSLATE_NOOP("tembrix::app::Messages", "Too many levels of symbolic links")},
};

// Between the messages of a list ("unknown placeholder {Q}, unclosed brace in '{HH'").
constexpr const char* kListSeparator = QT_TRANSLATE_NOOP("tembrix::app::Messages", ", ");

// Looks the text up in the translators installed at the time of the call, so nothing is kept from
// an earlier language. The context must be the one named in the QT_TRANSLATE_NOOP marks, or no
// entry would match. Where no translation is found, Qt returns the source text, so the user then
// reads the English wording.
QString Translated(const char* text) { return QCoreApplication::translate(kMessagesContext, text); }

// Words an errno value for the window: first from kSystemReasons, so that the reason comes in the
// same language as the message around it, and otherwise from the C library. ENOSPC, for example,
// gives the translation of "No space left on device".
QString SystemReasonText(int error_number) {
  for (const SystemReason& reason : kSystemReasons) {
    if (reason.error_number == error_number) return Translated(reason.text);
  }
  // strerror words the reason in the C library's locale and encoding, hence fromLocal8Bit and not
  // a UTF-8 conversion. The QString takes its own copy at once, which matters because a later
  // strerror call may reuse the buffer.
  return QString::fromLocal8Bit(std::strerror(error_number));
}

// Turns one argument into the text that replaces its place in a message. It and ShownMessage call
// each other, so a message can hold messages to any depth; the recursion ends at arguments that
// are plain text or system errors, and at messages without arguments.
QString ShownArg(const MessageArg& arg) {
  switch (arg.kind) {
    case MessageArg::Kind::kText:
      // Plain text, such as a file's name, goes in untranslated; fromStdString reads the bytes as
      // UTF-8.
      return QString::fromStdString(arg.text);
    case MessageArg::Kind::kMessage:
      // A single nested message is kept as the first element of `messages`. There must be one:
      // front() has no defined result on an empty container.
      return ShownMessage(arg.messages.front());
    case MessageArg::Kind::kSystemError:
      // The argument carries the number and not its words, so the reason is worded only here, when
      // the language of the display is known.
      return SystemReasonText(arg.error_number);
    case MessageArg::Kind::kList:
      // Leaves the switch for the joining below, which the other kinds never reach because they
      // return.
      break;
  }
  // Stays empty for a list without messages, so its place in the outer message is then filled with
  // nothing.
  QString joined;
  for (const Message& message : arg.messages) {
    // The separator goes in front of every message but the first, so three messages A, B and C
    // give "A, B, C" with none at the end. The test looks at the text so far and not at a
    // position, so messages that come out empty at the start bring no separator either. It is
    // translated as well, so that a language can use its own mark.
    if (!joined.isEmpty()) joined += Translated(kListSeparator);
    // Each message is translated and filled in on its own before it is joined, so the members of a
    // list may have different ids and arguments.
    joined += ShownMessage(message);
  }
  return joined;
}

}  // namespace

// Gives the untranslated text of an id, places included. The pointer leads to a string literal,
// which lasts as long as the program, so the caller neither frees nor copies it.
const char* CatalogText(MessageId id) {
  // The cast is to an unsigned type, so a value below zero would become a very large index and be
  // caught by the one comparison below.
  const auto index = static_cast<size_t>(id);
  // An id beyond the catalog, kCount included, gives an empty text and not a null pointer, so the
  // callers can convert the result without testing it.
  return index < std::size(kCatalog) ? kCatalog[index].text : "";
}

// Translates the message's text first and fills in the arguments afterwards, so the lookup sees
// the text with its places, as the catalog holds it. kCannotOpenFileBecause with the text
// "tape.dv" and the system error ENOENT goes from "Cannot open file %1 (%2)" to "Cannot open file
// tape.dv (No such file or directory)" when no translation is installed.
QString ShownMessage(const Message& message) {
  // kVerbatim is only a frame for words that are final already: its "%1" bypasses the translators,
  // and the argument comes out as it went in.
  const QString text = message.id == MessageId::kVerbatim
                           ? QString::fromUtf8(CatalogText(message.id))
                           : Translated(CatalogText(message.id));
  // In one pass, so that a "%2" in a file's name stays as it is.
  QString shown;
  // Room for the template's own length only; the string grows by itself when the arguments are
  // longer than their places.
  shown.reserve(text.size());
  // Walks over the template alone. What the arguments bring is appended to `shown` and never read
  // again.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A place is a percent sign with one digit from 1 to 9. The length is tested before the next
    // character is read, so a percent sign at the very end is safely copied as text, and so are
    // "%0" and "%%". Just one digit counts: "%12" is the first argument followed by a "2", which
    // limits a message to nine arguments.
    if (c == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1') &&
        text[i + 1] <= QLatin1Char('9')) {
      // Places count from 1 and the arguments from 0, so "%1" gives index 0 and "%9" index 8.
      const auto n = static_cast<size_t>(text[i + 1].unicode() - '1');
      if (n < message.args.size()) shown += ShownArg(message.args[n]);
      ++i;
    } else {
      shown += c;
    }
  }
  return shown;
}

// Gives the text to show for any caught exception. The handler has to pass on a reference to the
// original object: a copy made as std::exception would lose the type that the cast below looks
// for.
QString ShownError(const std::exception& error) {
  // The pointer form of dynamic_cast gives null for a foreign exception instead of throwing. An
  // Error, or a class derived from it, carries its Message with id and arguments, so it can be
  // worded in the window's language, and its what() is not used.
  if (const auto* own = dynamic_cast<const Error*>(&error)) return ShownMessage(own->message());
  // Other exceptions have nothing but their finished text, which is read as UTF-8 and shown in
  // whatever language the library wrote it.
  return QString::fromStdString(error.what());
}

}  // namespace tembrix::app
