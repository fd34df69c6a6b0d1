// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/message.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace tembrix {
namespace {

// Turns a message, an id with its arguments, into the English text the command line prints. A
// constant table holds one template per id, and a compile-time check ties each row's position to
// its id, so that a lookup is a plain index. English() walks the template and hands each
// placeholder to EnglishArg(), which calls English() again for arguments that are messages
// themselves; a reason within a reason unfolds by that recursion. The constructor and factories of
// the arguments set the kind that EnglishArg() later switches on, and equality compares the parts,
// not the finished text.
struct Entry {
  MessageId id;
  const char* english;
};

// In the order of MessageId, which a static_assert below holds it to.
constexpr Entry kEnglish[] = {
    {MessageId::kVerbatim, "%1"},
    {MessageId::kCannotOpenFile, "Cannot open file %1"},
    {MessageId::kCannotOpenFileBecause, "Cannot open file %1 (%2)"},
    {MessageId::kCannotOpenSource, "Cannot open file %1: %2"},
    {MessageId::kCannotReadSource, "Cannot read file %1: %2"},
    {MessageId::kCannotOpenFolder, "Cannot open folder %1: %2"},
    {MessageId::kCannotCreateFile, "Cannot create file %1"},
    {MessageId::kCannotCreateFileBecause, "Cannot create file %1 (%2)"},
    {MessageId::kUnableToWrite, "Unable to write to %1"},
    {MessageId::kUnableToWriteBecause, "Unable to write to %1 (%2)"},
    {MessageId::kInvalidFileName, "Invalid file name - %1"},
    {MessageId::kNotAnInteger, "'%1' is not a valid integer value"},
    {MessageId::kRefusedLink,
     "a symbolic link: a batch does not follow links at the names it gives its outputs"},
    {MessageId::kOutOfMemory, "out of memory"},
    {MessageId::kInvalidData, "Invalid data found when processing input"},
    {MessageId::kNotAMediaFile, "not a media file (%1)"},
    {MessageId::kOtherContainer, "it is %1, not AVI, DV, QuickTime/MP4 or Matroska"},
    {MessageId::kNotAVideoContainer, "it is %1, not a video container"},
    {MessageId::kNoDvVideoStream, "no DV video stream"},
    {MessageId::kNoDvFrames, "no DV frames"},
    {MessageId::kHoldsOtherVideo, "it holds %1 video, not DV"},
    {MessageId::kHoldsNoVideo, "it holds no video"},
    {MessageId::kNoDvDecoder, "no DV decoder in libavcodec"},
    {MessageId::kEndsWithinAFrame, "the file ends within a frame"},
    {MessageId::kNoFrameCouldBeRead, "no frame could be read"},
    {MessageId::kAtFrame, "frame %1: %2"},
    {MessageId::kCannotConvertToRgb, "cannot convert the frame to RGB"},
    {MessageId::kNotADateTimeList,
     "%1 is not a date-time list (line 1: %2); tembrix-cli extract makes one from a DV video"},
    {MessageId::kLineOneEmpty, "empty"},
    {MessageId::kLineOneBinary, "binary data, not text"},
    {MessageId::kQuoted, "'%1'"},
    {MessageId::kAtListLine, "%1: line %2: %3"},
    {MessageId::kAtLine, "line %1: %2"},
    {MessageId::kFramesCountFromOne, "frame %1: the frames of a list count from 1"},
    {MessageId::kFrameNotAfter, "frame %1 does not come after frame %2 of line %3"},
    {MessageId::kEndFrameBefore, "the end frame %1 is before frame %2 of line %3, the last record"},
    {MessageId::kListTooLarge, "a date-time list of over 4 GB is not taken"},
    {MessageId::kUnfinishedList,
     "%1 was not finished (no end-frame line): its last record only ends it"},
    {MessageId::kPalAssumed,
     "the list %1 has too few one-second steps to tell its video standard: PAL is used"},
    {MessageId::kStandardContradicted,
     "the list %1 steps one second every %2 frames, which is %3, but the video standard is %4: "
     "the subtitle times will drift"},
    {MessageId::kSubtitleFileIsTheList, "the subtitle file %1 is the date-time list itself"},
    {MessageId::kListIsTheVideo, "the date-time list %1 is the video itself"},
    {MessageId::kNotAClockCorrection,
     "'%1' is not a clock correction: give an offset like -1d2h30m or a date and time like "
     "2004-05-06 07:08:09"},
    {MessageId::kClockBeyondCalendar,
     "the clock correction takes %1 beyond the calendar's years 1 to 9999"},
    {MessageId::kClockOutsideWindow,
     "the clock correction takes %1 to %2, outside the years %3 to %4 that two-digit years "
     "stand for"},
    {MessageId::kTemplateHoldsOne, "the template holds %1; it is shown as written"},
    {MessageId::kTemplateHoldsMany, "the template holds %1; they are shown as written"},
    {MessageId::kUnclosedBrace, "unclosed brace in '%1'"},
    {MessageId::kUnknownPlaceholder, "unknown placeholder %1"},
    {MessageId::kNumberedByOrder,
     "the container's frame times are implausible; frames are numbered in the order they were "
     "read"},
    {MessageId::kFileTruncated, "ends after frame %1 of the %2 its index lists (file truncated)"},
    {MessageId::kFrameMoved,
     "%1 frame was not where the index or the frame before put it (bytes lost or added, or a "
     "damaged index); found by its header"},
    {MessageId::kFramesMoved,
     "%1 frames were not where the index or the frame before put them (bytes lost or added, or "
     "a damaged index); found by their headers"},
    {MessageId::kFrameUnreadable, "%1 frame could not be read"},
    {MessageId::kFramesUnreadable, "%1 frames could not be read"},
    {MessageId::kNoRecordingDate, "no recording date found in any frame"},
    {MessageId::kFfmpegMuxerDates,
     "the dates in its frames were written by FFmpeg's DV muxer, not by the camcorder; copy "
     "with `-f rawvideo` to keep the camcorder's"},
    {MessageId::kVideoSize, "video size"},
    {MessageId::kMeasuredSubtitlePicture, "measured subtitle picture"},
    {MessageId::kPictureSizeOutside,
     "The %1 %2 x %3 is outside the picture sizes video has: width and height 1 to %4"},
    {MessageId::kPicturesFolderControl,
     "the pictures folder %1 holds a control character (a line break, a tab), which a subtitle "
     "script cannot name: choose another folder"},
    {MessageId::kScriptHasNoFolder, "the script %1 has no folder for its pictures: name one"},
    {MessageId::kSpumuxTooLarge,
     "the subtitle pictures would be %1 x %2 pixels; spumux reads at most %3 x %4 (a smaller font "
     "or a shorter template helps)"},
    {MessageId::kNotXmlText, "%1 cannot be written into an XML file"},
    {MessageId::kFontSizeOutside,
     "The font size %1 of \"%2\" is outside the sizes a subtitle can have: %3 to %4 points"},
    {MessageId::kFontSizeOutsideIn,
     "The font size %1 of \"%2\" in %3 is outside the sizes a subtitle can have: %4 to %5 points"},
    {MessageId::kFaceNameRefused,
     "the font name '%1' holds a comma or a control character, which no subtitle font can take"},
    {MessageId::kFaceNameRefusedIn,
     "the font name '%1' of \"%2\" in %3 holds a comma or a control character, which no subtitle "
     "font can take"},
    {MessageId::kNotAPresetFile,
     "%1 holds no preset: none of its sections is one a preset keeps (\"%2\", \"%3\" and the "
     "like); tembrix-cli preset save makes one"},
    {MessageId::kAtPresetKey, "%1: \"%2\": %3"},
    {MessageId::kIniLineTooLong, "A line of the INI file is longer than 4 GiB"},
    {MessageId::kCannotScale, "cannot scale a picture of %1 x %2 pixels"},
    {MessageId::kMatroskaIsTheInput,
     "the Matroska file %1 is the input itself; choose another folder with -d"},
    {MessageId::kMp4IsTheInput,
     "the MP4 file %1 is the input itself; choose another folder with -d"},
    {MessageId::kMp4NotRegular,
     "an MP4 file is rewritten at its end (faststart): %1 must be a regular file"},
    {MessageId::kNoFfmpegFilter, "this FFmpeg has no %1 filter"},
    {MessageId::kNoX264, "this FFmpeg has no libx264 encoder"},
    {MessageId::kX264Refused, "libx264 refused preset '%1' or the picture"},
    {MessageId::kCannotMarkDateTrack, "cannot mark the date track of %1"},
    {MessageId::kOutputFolderMissing, "the output folder %1 does not exist"},
    {MessageId::kLibassSetup, "libass cannot be set up"},
    {MessageId::kLibassCannotRead, "libass cannot read the ASS subtitle"},
    {MessageId::kNotALanguageCode,
     "'%1' is not an ISO 639-2 language code: give its three lowercase letters, in either form "
     "where it has two (ger or deu, chi or zho), or und when it is not known"},
    {MessageId::kDateTrackLanguage, "the date track's language %1"},
    {MessageId::kStreamLeftOut,
     "stream %1 (%2, %3) is left out: Matroska holds video, audio, subtitles and attachments"},
    {MessageId::kDamagedFrameLeftOut,
     "%1 damaged frame left out of the copy (the demuxer rejected it)"},
    {MessageId::kDamagedFramesLeftOut,
     "%1 damaged frames left out of the copy (the demuxer rejected them)"},
    {MessageId::kSilentPairLeftOut,
     "the second stereo pair is silent and left out of the MP4 file"},
    {MessageId::kPastTheEnd, "frame %1 is past the end of %2"},
    {MessageId::kPastTheEndOf, "frame %1 is past the end of %2 (it has %3 frames)"},
    {MessageId::kCannotCompressPicture, "cannot compress a picture"},
    {MessageId::kNoInputs, "no inputs"},
    {MessageId::kUnknownSubtitleFormat, "unknown subtitle format '%1'"},
    {MessageId::kStandardInputReadOnce, "standard input is read once: %1 needs a file"},
    {MessageId::kStandardInputNotWritten,
     "standard input is read once: --mkv needs a file (%1 not written)"},
    {MessageId::kShardNeedsTimeZone,
     "a shard that writes video files (--mkv, --mp4, --split) needs the time zone the tapes were "
     "filmed in (--time-zone) for their recording date: the nodes of a cluster usually run in UTC, "
     "and each node would date the files by its own"},
    {MessageId::kNotAShard, "'%1' is not a shard: give K/N with 1 <= K <= N, such as 3/8"},
    {MessageId::kNotATimeZone,
     "'%1' is not a time zone: give an offset like +08:00 or a zone name like Asia/Shanghai"},
    {MessageId::kAboutFile, "%1: %2"},
    {MessageId::kOutputIsTheVideo, "its output %1 is the video itself"},
    {MessageId::kOutputsOverwrite, "its outputs would overwrite those of %1"},
    {MessageId::kUpToDate, "up to date"},
    {MessageId::kNoDvFilesInFolder, "no DV files in this folder"},
    {MessageId::kNotDvVideo, "not DV video"},
    {MessageId::kRedoNextRun, "%1: the next run will redo this file"},
};

// Runs at compile time only to feed the static_assert: a row added, dropped or moved without the
// same change in MessageId stops the build. MessageEnglish() depends on this, since it takes the
// row at the id's number and never looks at the row's own id.
constexpr bool InIdOrder() {
  // kCount is the last enumerator and none has a value of its own, so it equals the number of real
  // ids. The loop alone would pass a table whose last rows are absent, because the rows that
  // remain still match their positions.
  if (std::size(kEnglish) != static_cast<size_t>(MessageId::kCount)) return false;
  for (size_t i = 0; i < std::size(kEnglish); ++i) {
    // If the first two rows were swapped, position 0 would carry id 1 and the check would fail at
    // once.
    if (static_cast<size_t>(kEnglish[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "one English text for every MessageId, in its order");

// Gives one argument in English. It and English() call each other, and the recursion ends because
// a message holds its arguments by value and so cannot contain itself. The result is appended as
// finished text: a "%1" inside it is not expanded again.
std::string EnglishArg(const MessageArg& arg) {
  switch (arg.kind) {
    case MessageArg::Kind::kText:
      return arg.text;
    case MessageArg::Kind::kMessage:
      // front() needs at least one message. The constructor from a Message puts exactly one there;
      // code that sets the kind by hand must do the same.
      return English(arg.messages.front());
    case MessageArg::Kind::kSystemError:
      // The number becomes words only here, so the message itself stays free of any language until
      // it is printed.
      return std::strerror(arg.error_number);
    case MessageArg::Kind::kList:
      // A list leaves the switch for the loop below. With no default label, a compiler that checks
      // enum switches can point out a new kind that has no case.
      break;
  }
  std::string joined;
  for (const Message& message : arg.messages) {
    // The separator depends on the text so far, not on the position: "a" and "b" give "a, b",
    // while an empty first message followed by "b" gives just "b". A list without messages gives
    // an empty string.
    if (!joined.empty()) joined += ", ";
    joined += English(message);
  }
  return joined;
}

}  // namespace

// Takes the message by value and moves it into the vector, so a temporary is not copied. The text
// and the error number keep their defaults, which lets equality compare every field whatever the
// kind.
MessageArg::MessageArg(Message message) : kind(Kind::kMessage) {
  messages.push_back(std::move(message));
}

// Keeps the number passed in, not errno itself, so later calls that change errno do not alter the
// message. Pass errno on before anything else can overwrite it.
MessageArg MessageArg::SystemError(int error_number) {
  // There is no default constructor, so an empty text argument is made first and its kind is then
  // changed.
  MessageArg arg{std::string()};
  arg.kind = Kind::kSystemError;
  arg.error_number = error_number;
  return arg;
}

// Takes the messages over in the order given, which is the order they are printed in. An empty
// vector is allowed.
MessageArg MessageArg::List(std::vector<Message> messages) {
  MessageArg arg{std::string()};
  arg.kind = Kind::kList;
  arg.messages = std::move(messages);
  return arg;
}

// Two messages are equal when their ids and all their arguments agree, in order. The finished
// texts are not compared: the text "5" and a system error 5 differ by kind even if both were to
// read the same.
bool Message::operator==(const Message& other) const {
  // Equal sizes are settled first because the loop indexes both vectors with the same i.
  if (id != other.id || args.size() != other.args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const MessageArg& a = args[i];
    const MessageArg& b = other.args[i];
    // Fields that a kind does not use hold their defaults on both sides when the arguments come
    // from the constructors and factories, so comparing them does no harm. Comparing the vectors
    // calls this operator again for each nested message.
    if (a.kind != b.kind || a.text != b.text || a.error_number != b.error_number ||
        a.messages != b.messages) {
      return false;
    }
  }
  return true;
}

// Never returns null: the callers walk the result up to its terminating zero without a check. The
// pointer is to a string literal and stays valid for the whole run.
const char* MessageEnglish(MessageId id) {
  const auto index = static_cast<size_t>(id);
  // kCount, or a number cast to MessageId from beyond the table, gives the empty text instead of a
  // read past the last row.
  return index < std::size(kEnglish) ? kEnglish[index].english : "";
}

// Dereferencing picks the overload for a plain Message, so this does not call itself.
std::string English(const std::optional<Message>& message) {
  return message ? English(*message) : std::string();
}

// Finds the highest placeholder, not how many there are: a repeated %1 counts once, and
// kPictureSizeOutside, which runs from %1 to %4, gives 4. A template without placeholders gives 0.
int ArgumentCount(MessageId id) {
  int highest = 0;
  for (const char* c = MessageEnglish(id); *c != '\0'; ++c) {
    // Looking at c[1] is within bounds even when '%' is the last character, since c[1] is then the
    // terminating zero and fails the test. One digit is read, so "%10" would count as %1 followed
    // by a 0.
    if (c[0] == '%' && c[1] >= '1' && c[1] <= '9') highest = std::max(highest, c[1] - '0');
  }
  return highest;
}

// Copies the template and fills in the arguments as it meets them. For kAtFrame, "frame %1: %2",
// with the text "12" and a kOutOfMemory message, the first placeholder adds "12" and the second
// calls back in here for the nested message: "frame 12: out of memory". A '%' without a digit from
// 1 to 9 after it is copied as it stands.
std::string English(const Message& message) {
  // In one pass, so that a "%2" in a file's name stays as it is.
  std::string text;
  for (const char* c = MessageEnglish(message.id); *c != '\0'; ++c) {
    if (c[0] == '%' && c[1] >= '1' && c[1] <= '9') {
      // Placeholders count from 1 and the vector from 0, so '1' maps to index 0.
      const auto n = static_cast<size_t>(c[1] - '1');
      // A placeholder without an argument prints nothing, and arguments beyond the highest
      // placeholder are ignored.
      if (n < message.args.size()) text += EnglishArg(message.args[n]);
      // Moves onto the digit, and the loop's own step then moves past it; without this the digit
      // would be printed after the argument.
      ++c;
    } else {
      text += *c;
    }
  }
  return text;
}

}  // namespace tembrix
