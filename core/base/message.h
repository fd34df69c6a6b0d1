// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message to the user as what it is: an id and the parts that vary (a file's name, a
// line number, a word, a reason). The command line prints its English text (English);
// the window looks the id up in its catalog and shows it in the user's language. No
// front end ever reads the English back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix {

// Every message the core, the media layer and the batch tell. The English text of each,
// with %1, %2, ... for its arguments, is MessageEnglish's; the window's catalog
// (app/messages.cpp) has one translatable text for each.
enum class MessageId : uint16_t {
  kVerbatim,  // "%1": a text told as it stands, in English everywhere
  // Files.
  kCannotOpenFile,           // "Cannot open file %1"
  kCannotOpenFileBecause,    // "Cannot open file %1 (%2)"
  kCannotOpenSource,         // "Cannot open file %1: %2"
  kCannotReadSource,         // "Cannot read file %1: %2"
  kCannotOpenFolder,         // "Cannot open folder %1: %2"
  kCannotCreateFile,         // "Cannot create file %1"
  kCannotCreateFileBecause,  // "Cannot create file %1 (%2)"
  kUnableToWrite,            // "Unable to write to %1"
  kUnableToWriteBecause,     // "Unable to write to %1 (%2)"
  kInvalidFileName,          // "Invalid file name - %1"
  kNotAnInteger,             // "'%1' is not a valid integer value"
  // Reasons that follow a file's name.
  kRefusedLink,
  kOutOfMemory,
  kInvalidData,
  kNotAMediaFile,
  kOtherContainer,
  kNotAVideoContainer,
  kNoDvVideoStream,
  kNoDvFrames,
  kHoldsOtherVideo,
  kHoldsNoVideo,
  kNoDvDecoder,
  kEndsWithinAFrame,
  kNoFrameCouldBeRead,
  kAtFrame,
  kCannotConvertToRgb,
  // Lists.
  kNotADateTimeList,
  kLineOneEmpty,
  kLineOneBinary,
  kQuoted,
  kAtListLine,
  kAtLine,
  kFramesCountFromOne,
  kFrameNotAfter,
  kEndFrameBefore,
  kListTooLarge,
  kUnfinishedList,
  kPalAssumed,
  kStandardContradicted,
  kSubtitleFileIsTheList,
  kListIsTheVideo,
  // Subtitle settings.
  kNotAClockCorrection,
  kClockBeyondCalendar,
  kClockOutsideWindow,
  kTemplateHoldsOne,
  kTemplateHoldsMany,
  kUnclosedBrace,
  kUnknownPlaceholder,
  // Warnings of a scan.
  kNumberedByOrder,
  kFileTruncated,
  kFrameMoved,
  kFramesMoved,
  kFrameUnreadable,
  kFramesUnreadable,
  kNoRecordingDate,
  kFfmpegMuxerDates,
  // Settings, pictures and outputs.
  kVideoSize,
  kMeasuredSubtitlePicture,
  kPictureSizeOutside,
  kPicturesFolderControl,
  kScriptHasNoFolder,
  kSpumuxTooLarge,
  kNotXmlText,
  kFontSizeOutside,
  kFontSizeOutsideIn,
  kFaceNameRefused,
  kFaceNameRefusedIn,
  kNotAPresetFile,
  kAtPresetKey,
  kIniLineTooLong,
  kCannotScale,
  kMatroskaIsTheInput,
  kMp4IsTheInput,
  kMp4NotRegular,
  kNoFfmpegFilter,
  kNoX264,
  kX264Refused,
  kCannotMarkDateTrack,
  kOutputFolderMissing,
  kLibassSetup,
  kLibassCannotRead,
  kNotALanguageCode,
  kDateTrackLanguage,
  kStreamLeftOut,
  kDamagedFrameLeftOut,
  kDamagedFramesLeftOut,
  kSilentPairLeftOut,
  kPastTheEnd,
  kPastTheEndOf,
  kCannotCompressPicture,
  kNoInputs,
  kUnknownSubtitleFormat,
  kStandardInputReadOnce,
  kStandardInputNotWritten,
  kShardNeedsTimeZone,
  kNotAShard,
  kNotATimeZone,
  // The batch.
  kAboutFile,
  kOutputIsTheVideo,
  kOutputsOverwrite,
  kUpToDate,
  kNoDvFilesInFolder,
  kNotDvVideo,
  kRedoNextRun,
  kCount
};

struct Message;

// One part of a message that varies.
struct MessageArg {
  enum class Kind : uint8_t {
    kText,         // shown as it stands: a name (as ShownFileName shows it), a word, a number
    kMessage,      // a message of its own, shown in the same language: a reason
    kSystemError,  // an errno value: the system's reason, "No space left on device"
    kList,         // messages one after the other, ", " between them
  };
  Kind kind = Kind::kText;
  std::string text;
  int error_number = 0;
  std::vector<Message> messages;  // one for kMessage, any number for kList

  // (Defined below Message: a constructor destroys `messages` when it fails, which needs
  // Message whole.)
  MessageArg(std::string value);       // NOLINT: a text is an argument
  MessageArg(std::string_view value);  // NOLINT
  MessageArg(const char* value);       // NOLINT
  MessageArg(Message message);         // NOLINT: so is a message
  static MessageArg SystemError(int error_number);
  static MessageArg List(std::vector<Message> messages);
};

struct Message {
  MessageId id = MessageId::kVerbatim;
  std::vector<MessageArg> args;

  Message() = default;
  explicit Message(MessageId message_id, std::vector<MessageArg> arguments = {})
      : id(message_id), args(std::move(arguments)) {}
  // A text told as it stands, in English in the window too.
  static Message Verbatim(std::string text) { return Message(MessageId::kVerbatim, {text}); }
  bool operator==(const Message& other) const;
};

inline MessageArg::MessageArg(std::string value) : text(std::move(value)) {}
inline MessageArg::MessageArg(std::string_view value) : text(value) {}
inline MessageArg::MessageArg(const char* value) : text(value) {}

// The English text of `id`, %1, %2, ... standing for its arguments: what the command
// line prints.
const char* MessageEnglish(MessageId id);

// The message in English, byte for byte as the command line prints it: an errno reason
// as strerror gives it, a list with ", " between its messages.
std::string English(const Message& message);

// The warning in English, "" for none.
std::string English(const std::optional<Message>& message);

// The number of arguments `id` takes (its highest %N).
int ArgumentCount(MessageId id);

}  // namespace tembrix
