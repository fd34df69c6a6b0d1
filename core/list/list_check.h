// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a loaded date-time list is, before a consumer walks it: a list, an unfinished
// list (a capture killed before its end-frame line), or no list at all (a video, a
// picture, any other file given by mistake). And the frame order that outputs timed by
// the frame numbers need. Every consumer of a list asks these functions, so the same
// file gets the same answer and the same words everywhere.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/list/date_time_list.h"

namespace tembrix {

// A file given as a list that is not one: "%s is not a date-time list (line 1: %s);
// tembrix-cli extract makes one from a DV video".
class NotADateTimeList : public Error {
 public:
  NotADateTimeList(std::string_view file_name, Message line_one);
};

// A fault at one line of a list, in the one shape every consumer of a list shows:
// "FILE: line N: <message>", the file's name as ShownFileName shows it and N the line
// of the file (counting from 1); "line N: <message>" for a list read from bytes alone.
class ListLineError : public Error {
 public:
  // The line at `index` of `list`.
  ListLineError(const DateTimeList& list, size_t index, Message message);
  ListLineError(std::string_view file_name, uint32_t line_number, Message message);
  // A word that is not a number, at its own line.
  ListLineError(std::string_view file_name, const ListWordError& error);
};

// A word of a list as a message quotes it: converted from GB18030 to UTF-8, control
// characters escaped, cut to a bounded length (ShownWord).
std::string ListWordShown(std::string_view word);

// Raises NotADateTimeList when the list's shape is kNotAList; returns the shape otherwise.
// Not a list: the file is binary (DateTimeList::IsBinary), or its first line is neither
// empty, nor a line of seven words, nor a number alone as the file's only line (the
// end-frame line of a list of no records). Only the first line's shape and the bytes'
// kind are looked at: every word, the first line's too, is converted where the consumer
// needs it, and a bad one is named with its line (ListLineError).
ListShape CheckIsDateTimeList(std::string_view file_name, const DateTimeList& list);

// "%s was not finished (no end-frame line): its last record only ends it".
Message UnfinishedListWarning(std::string_view file_name);

// For outputs timed by the frame numbers (SRT, WebVTT, ASS, spumux, Matroska, the
// recordings): every record's frame is at least 1 and after the one before, and the
// end frame is not before the last record's. Raises ListLineError for the first line
// that breaks this, or holds a frame word that is not a number.
void CheckRecordFrames(const DateTimeList& list);

}  // namespace tembrix
