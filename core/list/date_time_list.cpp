// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/date_time_list.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/integer_text.h"
#include "core/base/text_codec.h"
#include "core/base/text_support.h"
#include "core/dv/dv_date_time.h"
#include "core/list/list_check.h"

namespace tembrix {

DateTimeListWriter::DateTimeListWriter(const std::string& file_name)
    : file_(file_name, OutputFile::Buffering::kNone) {}

std::string DateTimeListWriter::RecordLine(std::string_view separator, int64_t frame_number,
                                           const DvDateTime& value) {
  // The longest line fits: 20 characters for the frame and six times a space and 11 characters
  // make 92, so n is also the number of bytes written.
  char line[96];
  const int n = std::snprintf(line, sizeof line, "%.8lld %.2d %.2d %.2d %.2d %.2d %.2d",
                              static_cast<long long>(frame_number), value.year, value.month,
                              value.day, value.hour, value.minute, value.second);
  std::string bytes(separator);
  bytes.append(line, static_cast<size_t>(n));
  return bytes;
}

// The precision pads with zeros to at least eight digits: end frame 250 becomes "00000250" after
// the line break.
std::string DateTimeListWriter::EndFrameLine(int64_t end_frame) {
  char line[32];
  const int n = std::snprintf(line, sizeof line, "\r\n%.8lld", static_cast<long long>(end_frame));
  return std::string(line, static_cast<size_t>(n));
}

void DateTimeListWriter::WriteRecord(std::string_view separator, int64_t frame_number,
                                     const DvDateTime& value) {
  file_.Write(RecordLine(separator, frame_number, value));
}

void DateTimeListWriter::WriteEndFrame(int64_t end_frame) { file_.Write(EndFrameLine(end_frame)); }

void DateTimeListWriter::Finish() { file_.Commit(); }

namespace {

// The largest list the reader takes: offsets into its bytes are 32 bits.
constexpr size_t kMaxListBytes = size_t{UINT32_MAX} - 65536;

// Compares the text, not the numbers: a line with "0" or "000" for a word is not undated. words[0]
// is the frame and is passed over.
bool IsSixZeroWords(const std::string_view (&words)[7]) {
  for (int n = 1; n < 7; ++n) {
    if (words[n] != "00") return false;
  }
  return true;
}

// The cast matters where char is signed: bytes from 0x80 up, which GB18030 text uses, would be
// negative and count as below 0x20.
bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F;
}

// The first bytes of the videos, pictures and archives a user may give by mistake, for
// those whose first bytes hold no NUL.
bool StartsAsAContainer(std::string_view bytes) {
  static constexpr std::string_view kStarts[] = {
      "RIFF",              // AVI, WAV
      "\x1A\x45\xDF\xA3",  // Matroska, WebM
      "\x89PNG",           // PNG
      "\xFF\xD8\xFF",      // JPEG
      "GIF8",              // GIF
      "OggS",              // Ogg
      "PK\x03\x04",        // ZIP
      "%PDF-",             // PDF
      "ID3",               // MP3
  };
  for (const std::string_view start : kStarts) {
    if (bytes.starts_with(start)) return true;
  }
  // MP4, QuickTime: a box size, then "ftyp"
  return bytes.size() >= 8 && bytes.substr(4, 4) == "ftyp";
}

// The words of a line, up to `limit`.
int WordCount(std::string_view line, int limit) {
  size_t pos = 0;
  int count = 0;
  while (count < limit && !NextSpaceWord(line, pos).empty()) ++count;
  return count;
}

}  // namespace

// Parses the line at `offset`, which must already be in bytes_. A line with large numbers also
// adds an entry to wide_values_, so parsing changes the list.
ListRecord DateTimeList::ReadLine(uint32_t offset, uint32_t length, uint32_t line_number) {
  const std::string_view line(bytes_.data() + offset, length);
  ListRecord record;
  record.line_offset = offset;
  record.line_length = length;
  record.line_number = line_number;
  std::string_view words[7];
  size_t pos = 0;
  for (auto& word : words) word = NextSpaceWord(line, pos);
  int32_t numbers[7] = {};
  bool wide = false;
  for (int n = 0; n < 7; ++n) {
    if (const std::optional<int32_t> number = TryStrToInt(words[n])) {
      numbers[n] = *number;
      // Words count from 0 here and from 1 in IsNumber: words[0] sets bit 0, which IsNumber(1)
      // reads. A word that is no number leaves its bit clear and its value 0.
      record.numbers = static_cast<uint8_t>(record.numbers | (1u << n));
      // The frame has a 32-bit field of its own, so only the date-time words can make a line wide:
      // a year of 2004 does, a year of 99 does not.
      wide = wide || (n > 0 && (*number < INT8_MIN || *number > INT8_MAX));
    }
  }
  record.frame = numbers[0];
  if (wide) {
    // The few lines whose numbers do not fit keep them exactly, in the list's table.
    const auto place = static_cast<uint32_t>(wide_values_.size());
    wide_values_.push_back(
        DvDateTime{numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6]});
    record.flags |= ListRecord::kWideValue;
    // The four bytes of the index go into the six of small_value; ValueOf copies them back the
    // same way. They mean nothing as a date unless kWideValue is set.
    std::memcpy(record.small_value, &place, sizeof place);
  } else {
    for (int n = 1; n < 7; ++n) record.small_value[n - 1] = static_cast<int8_t>(numbers[n]);
  }
  if (IsSixZeroWords(words)) record.flags |= ListRecord::kUndated;
  return record;
}

DateTimeList DateTimeList::FromBytes(std::string bytes, std::string file_name) {
  if (bytes.size() > kMaxListBytes) throw Error(Message(MessageId::kListTooLarge));
  DateTimeList list;
  list.bytes_ = std::move(bytes);
  list.file_name_ = std::move(file_name);
  // Lines end at CR LF, a lone CR or a lone LF; a break at the very end adds no line.
  const std::string_view text = list.bytes_;
  const size_t size = text.size();
  // The lines are counted first, so the records take their room once, without growing.
  size_t line_count = 0;
  for (size_t i = 0; i < size; ++i) {
    if (text[i] == '\n' ? (i == 0 || text[i - 1] != '\r') : text[i] == '\r') ++line_count;
  }
  if (size > 0 && text[size - 1] != '\r' && text[size - 1] != '\n') ++line_count;
  list.lines_.reserve(line_count);
  size_t start = 0;
  size_t i = 0;
  uint32_t line_number = 0;
  size_t control_bytes = 0;
  bool nul = false;
  while (i < size) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      list.lines_.push_back(list.ReadLine(static_cast<uint32_t>(start),
                                          static_cast<uint32_t>(i - start), ++line_number));
      i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? size_t{2} : size_t{1};
      start = i;
    } else {
      nul = nul || c == '\0';
      if (IsControlByte(c)) ++control_bytes;
      ++i;
    }
  }
  if (start < size) {
    list.lines_.push_back(list.ReadLine(static_cast<uint32_t>(start),
                                        static_cast<uint32_t>(size - start), ++line_number));
  }
  // Binary: no text holds a NUL, starts as a video or picture does, or is a quarter
  // control bytes. A text list with a stray control byte in a word is still a list:
  // that word is not a number, and its consumer says so.
  list.binary_ = nul || StartsAsAContainer(text) || (size > 0 && control_bytes * 4 >= size);
  list.Notice();
  return list;
}

void DateTimeList::Notice() {
  shape_ = ListShape::kList;
  frame_order_fault_ = -1;
  record_past_end_ = false;
  if (lines_.empty()) return;
  // A list's first line is a record of seven words, the end-frame line of a list of no
  // records (one number alone), or empty (a run that read no frame). A bad word in a
  // line of that shape is the consumer's to name.
  const ListRecord& first = lines_.front();
  const int words = WordCount(LineText(0), 8);
  const bool end_frame_alone = lines_.size() == 1 && words == 1 && first.IsNumber(1);
  if (binary_ || (words != 0 && words != 7 && !end_frame_alone)) {
    shape_ = ListShape::kNotAList;
  } else if (!WordOf(lines_.back(), 2).empty()) {
    // A record line has date words after its frame; the end-frame line has none.
    shape_ = ListShape::kUnfinished;
  }
  NoticeFrames();
}

// Applies the rules of CheckRecordFrames but notes the first fault instead of raising it.
// DropRecords calls it again because line indexes shift, so both results are reset first. Frames
// 1, 5, 5 give fault 2, the index of the second 5.
void DateTimeList::NoticeFrames() {
  frame_order_fault_ = -1;
  record_past_end_ = false;
  if (lines_.size() < 2) return;
  const size_t end_line = lines_.size() - 1;
  int64_t previous = 0;
  for (size_t i = 0; i < end_line; ++i) {
    const ListRecord& record = lines_[i];
    if (!record.IsNumber(1) || record.frame < 1 || (i > 0 && record.frame <= previous)) {
      frame_order_fault_ = static_cast<int64_t>(i);
      // Stops at the first fault, so record_past_end_ stays false even if the end frame is also
      // too low.
      return;
    }
    previous = record.frame;
  }
  const ListRecord& end = lines_[end_line];
  // An end frame equal to the last record's frame is accepted; only a smaller one, or a word that
  // is no number, is a fault.
  if (!end.IsNumber(1) || end.frame < previous) frame_order_fault_ = static_cast<int64_t>(end_line);
  record_past_end_ = end.IsNumber(1) && end.frame < previous;
}

// Raises only for bytes that are not a list. An unfinished list or one with frames out of order
// still loads, and the caller learns of it from Shape() and FrameOrderFault().
DateTimeList DateTimeList::Load(const std::string& file_name) {
  DateTimeList list = FromBytes(ReadWholeFile(file_name), file_name);
  CheckIsDateTimeList(file_name, list);
  return list;
}

// Walks the words from the start of the line. An empty word means the line has run out, which also
// ends the loop when it has fewer than n words. The view points into bytes_, so a later
// SetDateTime can invalidate it.
std::string_view DateTimeList::WordOf(const ListRecord& line, int n) const {
  const std::string_view text(bytes_.data() + line.line_offset, line.line_length);
  size_t pos = 0;
  for (int word = 1;; ++word) {
    const std::string_view found = NextSpaceWord(text, pos);
    if (found.empty() || word == n) return found;
  }
}

DvDateTime DateTimeList::ValueOf(const ListRecord& line) const {
  if (line.flags & ListRecord::kWideValue) {
    uint32_t place = 0;
    std::memcpy(&place, line.small_value, sizeof place);
    return wide_values_[place];
  }
  const int8_t* v = line.small_value;
  return DvDateTime{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::string_view DateTimeList::LineText(size_t index) const {
  const ListRecord& line = lines_[index];
  return std::string_view(bytes_.data() + line.line_offset, line.line_length);
}

RecordTexts DateTimeList::Texts(size_t index) const {
  // One walk over the line for all six words.
  const std::string_view line = LineText(index);
  size_t pos = 0;
  NextSpaceWord(line, pos);  // the frame
  RecordTexts texts;
  for (std::string* text :
       {&texts.year, &texts.month, &texts.day, &texts.hour, &texts.minute, &texts.second}) {
    *text = NextSpaceWord(line, pos);
  }
  return texts;
}

int32_t DateTimeList::Number(size_t index, int n) const {
  const ListRecord& line = lines_[index];
  // Asked first, because a word that is no number is stored as 0 and would pass for a real zero.
  if (!line.IsNumber(n)) throw ListWordError(LocalToUtf8(WordOf(line, n)), line.line_number);
  if (n == 1) return line.frame;
  // Word 2, the year, is at index 0, hence n - 2.
  if (!(line.flags & ListRecord::kWideValue)) return line.small_value[n - 2];
  const DvDateTime value = ValueOf(line);
  const int32_t values[] = {value.year, value.month,  value.day,
                            value.hour, value.minute, value.second};
  return values[n - 2];
}

void DateTimeList::SetDateTime(size_t index, const DvDateTime& value) {
  ListRecord& line = lines_[index];
  const std::string frame_word(WordOf(line, 1));
  char words[96];
  const int n = std::snprintf(words, sizeof words, " %02d %02d %02d %02d %02d %02d", value.year,
                              value.month, value.day, value.hour, value.minute, value.second);
  if (bytes_.size() + frame_word.size() + static_cast<size_t>(n) > size_t{UINT32_MAX}) {
    throw Error(Message(MessageId::kListTooLarge));
  }
  // The new words go after the loaded bytes; the line points there from now on.
  const auto offset = static_cast<uint32_t>(bytes_.size());
  bytes_ += frame_word;
  bytes_.append(words, static_cast<size_t>(n));
  line = ReadLine(offset, static_cast<uint32_t>(bytes_.size() - offset), line.line_number);
}

std::vector<std::string> DateTimeList::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i) lines.emplace_back(LineText(i));
  return lines;
}

}  // namespace tembrix
