// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/input_file.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/base/system_files.h"
#include "core/dv/frame_source.h"

namespace tembrix::media {
namespace {

// Reading sequentially, the file is read in pieces of this size, one after the other, as
// cat reads a file: the storage's readahead keeps ahead of them. (Pieces of 2 MiB were
// slower from a cold virtual disk.)
constexpr int64_t kWindowSize = 128 << 10;

constexpr int kAvioBufferSize = 1 << 15;

// Reading by heads, the frames whose heads are on their way: through the page cache, more
// than 64 was no faster; read directly, 256 took half the time of 64, and 512 2-20 % less
// than 256 on a virtual disk that queues 256 (the reads beyond wait in the kernel, ready to
// go the moment one finishes; 1024 was no faster).
constexpr int64_t kCachedPrefetchFrames = 64;
constexpr int kDirectPrefetchFrames = 512;

}  // namespace

ReadMode ReadModeFromEnvironment() {
  const char* value = std::getenv("TEMBRIX_SEQUENTIAL_READ");
  if (value == nullptr) return ReadMode::kHeads;
  const std::string_view text(value);
  return text.empty() || text == "0" ? ReadMode::kHeads : ReadMode::kSequential;
}

InputFile::InputFile(std::string file_name, ReadMode mode)
    : file_name_(std::move(file_name)), mode_(mode) {
  fd_ = UniqueFd::Open(file_name_.c_str(), O_RDONLY);
  if (!fd_.IsValid())
    throw CannotOpenSource(file_name_,
                           MessageArg::SystemError(file_name_.empty() ? ENOENT : errno));
  sys::FileFacts info;
  if (sys::DescriptorFacts(fd_.Get(), info) != 0)
    throw CannotOpenSource(file_name_, MessageArg::SystemError(errno));
  if (info.kind == sys::FileKind::kFolder)
    throw CannotOpenSource(file_name_, MessageArg::SystemError(EISDIR));
  regular_ = info.kind == sys::FileKind::kRegular;
  size_ = regular_ ? info.size : 0;
  if (regular_ && mode_ == ReadMode::kSequential) {
    sys::AdviseAccess(fd_.Get(), sys::Access::kSequential);  // a larger readahead window
  }
}

int64_t InputFile::ReadAt(int64_t offset, uint8_t* bytes, int64_t length) {
  if (direct_ != nullptr) {
    const int64_t taken = direct_->Take(offset, bytes, length);
    if (taken >= 0) return taken;
  }
  if (mode_ == ReadMode::kSequential && length < kWindowSize)
    return ReadThroughWindow(offset, bytes, length);
  return ReadFromFile(offset, bytes, length);
}

int64_t InputFile::ReadThroughWindow(int64_t offset, uint8_t* bytes, int64_t length) {
  // Windows lie end to end from the start of the file, so the storage sees one read
  // after the other and reads ahead of them.
  int64_t done = 0;
  while (done < length) {
    const int64_t at = offset + done;
    if (at < window_start_ || at >= window_start_ + window_length_) {
      window_.resize(static_cast<size_t>(kWindowSize));
      window_start_ = at - at % kWindowSize;
      window_length_ = 0;
      window_length_ = ReadFromFile(window_start_, window_.data(), kWindowSize);
      if (at >= window_start_ + window_length_) break;  // the end of the file
    }
    const int64_t part = std::min(length - done, window_start_ + window_length_ - at);
    std::memcpy(bytes + done, window_.data() + (at - window_start_), static_cast<size_t>(part));
    done += part;
  }
  return done;
}

int64_t InputFile::ReadFromFile(int64_t offset, uint8_t* bytes, int64_t length) {
  int64_t done = 0;
  while (done < length) {
    const long n =
        sys::ReadAt(fd_.Get(), bytes + done, static_cast<size_t>(length - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw CannotReadSource(file_name_, MessageArg::SystemError(errno));
    if (n == 0) break;
    done += n;
  }
  return done;
}

void InputFile::StartFrameReading() {
  if (!regular_ || frame_reading_) return;
  frame_reading_ = true;
  if (mode_ != ReadMode::kHeads) return;
  sys::AdviseAccess(fd_.Get(), sys::Access::kRandom);
  if (std::getenv("TEMBRIX_NO_DIRECT_READ") == nullptr)
    direct_ = DirectReads::Open(file_name_, fd_.Get(), size_, kDirectPrefetchFrames);
}

void InputFile::Prefetch(int64_t offset, int64_t length) {
  if (mode_ != ReadMode::kHeads || !frame_reading_ || offset >= size_ || length <= 0) return;
  if (direct_ != nullptr) return direct_->Ask(offset, length);
  sys::AdviseWillNeed(fd_.Get(), offset, std::min(length, size_ - offset));
}

int64_t InputFile::PrefetchFrames() const {
  return direct_ != nullptr ? direct_->Depth() : kCachedPrefetchFrames;
}

AvInput::AvInput(std::shared_ptr<InputFile> file) : file_(std::move(file)) {
  auto* buffer = static_cast<uint8_t*>(av_malloc(kAvioBufferSize));
  if (buffer == nullptr) throw CannotOpenSource(file_->Name(), Message(MessageId::kOutOfMemory));
  context_ = avio_alloc_context(buffer, kAvioBufferSize, 0, this, &AvInput::Read, nullptr,
                                file_->IsRegular() ? &AvInput::Seek : nullptr);
  if (context_ == nullptr) {
    av_free(buffer);
    throw CannotOpenSource(file_->Name(), Message(MessageId::kOutOfMemory));
  }
  context_->seekable = file_->IsRegular() ? AVIO_SEEKABLE_NORMAL : 0;
}

AvInput::~AvInput() {
  if (context_ != nullptr) av_freep(&context_->buffer);
  avio_context_free(&context_);
}

int AvInput::Read(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<AvInput*>(opaque);
  InputFile& file = *self->file_;
  int64_t done = 0;
  if (file.IsRegular()) {
    try {
      done = file.ReadAt(self->position_, data, size);
    } catch (const SourceError&) {
      return AVERROR(EIO);
    }
  } else {
    const ssize_t n = file.fd_.Read(data, static_cast<size_t>(size));
    if (n < 0) return AVERROR(errno);
    done = n;
  }
  if (done == 0) return AVERROR_EOF;
  self->position_ += done;
  return static_cast<int>(done);
}

int64_t AvInput::Seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<AvInput*>(opaque);
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return self->file_->Size();
    case SEEK_SET:
      break;
    case SEEK_CUR:
      offset += self->position_;
      break;
    case SEEK_END:
      offset += self->file_->Size();
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (offset < 0) return AVERROR(EINVAL);
  self->position_ = offset;
  return offset;
}

}  // namespace tembrix::media
