// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/streaming_file_output.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/system_files.h"

namespace tembrix::media {
namespace {

constexpr int kBufferSize = 1 << 20;   // libavformat's buffer in front of write()
constexpr int64_t kStretch = 8 << 20;  // handed to the disk at a time

}  // namespace

StreamingFileOutput::StreamingFileOutput(const std::string& file_name,
                                         const std::string& shown_name)
    : fd_(UniqueFd::Open(file_name.c_str(), O_WRONLY | O_TRUNC)) {
  if (!fd_.IsValid()) throw CannotCreateFile(shown_name, errno);
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (buffer) {
    context_ = avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &Write, &Seek);
  }
  if (!context_) {
    av_free(buffer);
    throw Error(Message(MessageId::kOutOfMemory));
  }
  settler_ = std::thread([this] { Settle(); });
}

StreamingFileOutput::~StreamingFileOutput() {
  StopSettling();
  if (!context_) return;
  av_freep(&context_->buffer);
  avio_context_free(&context_);
}

void StreamingFileOutput::StopSettling() {
  if (!settler_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  more_.notify_one();
  settler_.join();
}

void StreamingFileOutput::Settle() {
  const int fd = fd_.Get();
  int64_t pushed = 0;   // writeback started up to here
  int64_t settled = 0;  // on the disk and out of the cache up to here
  std::unique_lock lock(mutex_);
  while (true) {
    more_.wait(lock, [&] { return stop_ || written_ > pushed; });
    if (stop_) return;
    const int64_t written = written_;
    lock.unlock();
    // Start writing the new stretch, then wait for the one before it, which has had the
    // time the muxer took for this one, and drop it from the cache. These are hints: a
    // file system that refuses them is written all the same.
    sys::WriteBack(fd, pushed, written - pushed, false);
    if (pushed > settled) {
      sys::WriteBack(fd, settled, pushed - settled, true);
      settled = pushed;
    }
    pushed = written;
    lock.lock();
  }
}

int StreamingFileOutput::Write(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<StreamingFileOutput*>(opaque);
  if (!self->fd_.WriteAll(
          std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size)))) {
    return AVERROR(errno);
  }
  self->position_ += size;
  // Only a write that goes on past what was handed over starts more writeback; the
  // muxer's late corrections of its header stay in the cache until Finish().
  if (self->position_ - self->handed_ >= kStretch) {
    self->handed_ = self->position_;
    {
      std::lock_guard lock(self->mutex_);
      self->written_ = self->handed_;
    }
    self->more_.notify_one();
  }
  return size;
}

int64_t StreamingFileOutput::Seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<StreamingFileOutput*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) {
    sys::FileFacts status;
    if (sys::DescriptorFacts(self->fd_.Get(), status) != 0) return AVERROR(errno);
    return status.size;
  }
  int64_t target = offset;
  if (whence == SEEK_CUR) target += self->position_;
  if (whence == SEEK_END) {
    sys::FileFacts status;
    if (sys::DescriptorFacts(self->fd_.Get(), status) != 0) return AVERROR(errno);
    target += status.size;
  } else if (whence != SEEK_SET && whence != SEEK_CUR) {
    return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  if (sys::SeekTo(self->fd_.Get(), target) < 0) return AVERROR(errno);
  self->position_ = target;
  return target;
}

bool StreamingFileOutput::Finish() {
  avio_flush(context_);
  StopSettling();
  if (context_->error < 0) {
    errno = AVUNERROR(context_->error);
    return false;
  }
  return sys::Sync(fd_.Get()) == 0 && fd_.Close();
}

}  // namespace tembrix::media
