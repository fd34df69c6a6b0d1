// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/type1_avi_writer.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace tembrix::testing {
namespace {

constexpr size_t kDifSequence = 12000;
constexpr size_t kDifBlock = 80;

// Little-endian chunk bytes.
class Bytes {
 public:
  Bytes& U8(uint8_t v) {
    data_.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Bytes& U64(uint64_t v) {
    return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32));
  }
  Bytes& FourCC(std::string_view code) {
    data_.append(code.substr(0, 4));
    return *this;
  }
  Bytes& Append(std::string_view bytes) {
    data_.append(bytes);
    return *this;
  }
  Bytes& Chunk(std::string_view id, const Bytes& body) {
    FourCC(id).U32(static_cast<uint32_t>(body.size())).Append(body.data_);
    if (body.size() % 2) U8(0);
    return *this;
  }
  Bytes& List(std::string_view type, const Bytes& body) {
    return FourCC("LIST")
        .U32(static_cast<uint32_t>(body.size() + 4))
        .FourCC(type)
        .Append(body.data_);
  }
  size_t size() const { return data_.size(); }
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

// PC1..PC4 of the first pack with this id among the AAUX and VAUX packs of DIF sequence 0,
// for the DVINFO block of the stream format; all 0xFF when the frame has none.
uint32_t PackBody(std::string_view frame, uint8_t id) {
  auto body_at = [&](size_t offset) -> uint32_t {
    uint32_t value = 0;
    for (int i = 4; i >= 1; --i) value = value << 8 | static_cast<uint8_t>(frame[offset + i]);
    return value;
  };
  for (size_t block = 3; block < 6; ++block) {  // VA0..VA2, 15 packs each
    for (size_t pack = 0; pack < 15; ++pack) {
      const size_t offset = block * kDifBlock + 3 + pack * 5;
      if (static_cast<uint8_t>(frame[offset]) == id) return body_at(offset);
    }
  }
  for (size_t audio = 0; audio < 9; ++audio) {  // one pack at the head of each audio block
    const size_t offset = (6 + audio * 16) * kDifBlock + 3;
    if (static_cast<uint8_t>(frame[offset]) == id) return body_at(offset);
  }
  return 0xFFFFFFFF;
}

}  // namespace

void WriteType1Avi(const std::filesystem::path& raw_dv, const std::filesystem::path& avi,
                   Type1AviLayout layout) {
  const std::string raw = ReadFileBytes(raw_dv);
  if (raw.size() < 6 * kDifBlock) throw std::runtime_error("not a DV file: " + raw_dv.string());
  const bool pal = (static_cast<uint8_t>(raw[3]) & 0x80) != 0;
  const size_t frame_size = (pal ? 12 : 10) * kDifSequence;
  const uint32_t frames = static_cast<uint32_t>(raw.size() / frame_size);
  const uint32_t width = 720, height = pal ? 576 : 480;
  const uint32_t scale = pal ? 1 : 1001, rate = pal ? 25 : 30000;
  const std::string_view first(raw.data(), frame_size);
  // Frames from `split` on go into an "AVIX" RIFF after the first, which alone has idx1
  // and whose header counts only its own frames.
  const uint32_t split =
      layout.extension_from > 0 && layout.extension_from < frames ? layout.extension_from : frames;

  Bytes avih;
  avih.U32(pal ? 40000 : 33367)
      .U32(static_cast<uint32_t>(frame_size * rate / scale))
      .U32(0)
      .U32(0x110)  // has index, interleaved
      .U32(split)
      .U32(0)
      .U32(1)
      .U32(static_cast<uint32_t>(frame_size))
      .U32(width)
      .U32(height)
      .U32(0)
      .U32(0)
      .U32(0)
      .U32(0);
  Bytes strh;
  strh.FourCC("iavs")
      .FourCC("dvsd")
      .U32(0)
      .U16(0)
      .U16(0)
      .U32(0)
      .U32(scale)
      .U32(rate)
      .U32(0)
      .U32(frames)
      .U32(static_cast<uint32_t>(frame_size))
      .U32(0xFFFFFFFF)
      .U32(0)
      .U16(0)
      .U16(0)
      .U16(static_cast<uint16_t>(width))
      .U16(static_cast<uint16_t>(height));
  Bytes strf;  // DVINFO
  strf.U32(PackBody(first, 0x50))
      .U32(PackBody(first, 0x51))
      .U32(PackBody(first, 0x50))
      .U32(PackBody(first, 0x51))
      .U32(PackBody(first, 0x60))
      .U32(PackBody(first, 0x61))
      .U32(0)
      .U32(0);

  struct Segment {
    uint32_t begin, end;
  };
  std::vector<Segment> segments{{0, split}};
  if (split < frames) segments.push_back({split, frames});

  // Where one segment's ix00 lies: the offset of its chunk header, and its size.
  struct IndexPlace {
    uint64_t offset = 0;
    uint32_t size = 0;
    uint32_t frames = 0;
  };
  // The header's size does not depend on where the indexes point, so it is laid out twice:
  // once to learn where "movi" starts, once with the real offsets.
  auto header = [&](const std::vector<IndexPlace>& places) {
    Bytes strl;
    strl.Chunk("strh", strh).Chunk("strf", strf);
    if (layout.open_dml_index) {
      Bytes indx;
      indx.U16(4)
          .U8(0)
          .U8(0)
          .U32(static_cast<uint32_t>(places.size()))
          .FourCC("00__")
          .U32(0)
          .U32(0)
          .U32(0);
      for (const IndexPlace& place : places)
        indx.U64(place.offset).U32(place.size).U32(place.frames);
      strl.Chunk("indx", indx);
    }
    Bytes hdrl;
    hdrl.Chunk("avih", avih).List("strl", strl);
    if (layout.open_dml_index) {
      Bytes dmlh;
      dmlh.U32(frames);
      hdrl.List("odml", dmlh);
    }
    Bytes head;
    head.List("hdrl", hdrl);
    return head;
  };

  // The "movi" body of one segment whose "movi" fourcc lies at `movi_fourcc`: its ix00
  // first, when there is one, then its frame chunks. Adds the chunks to `idx1` when given.
  auto segment_movi = [&](size_t movi_fourcc, Segment segment, Bytes* idx1, IndexPlace& place) {
    const uint32_t count = segment.end - segment.begin;
    Bytes movi;
    if (layout.open_dml_index) {
      place = {movi_fourcc + 4, 8 + 24 + 8 * count, count};
      const size_t first_chunk = movi_fourcc + 4 + place.size;
      Bytes ix00;
      ix00.U16(2).U8(0).U8(1).U32(count).FourCC("00__").U64(0).U32(0);
      for (uint32_t i = 0; i < count; ++i) {
        ix00.U32(static_cast<uint32_t>(first_chunk + i * (8 + frame_size) + 8))
            .U32(static_cast<uint32_t>(frame_size));
      }
      movi.Chunk("ix00", ix00);
    }
    for (uint32_t i = segment.begin; i < segment.end; ++i) {
      const size_t chunk = movi_fourcc + 4 + movi.size();
      movi.Chunk("00__", Bytes().Append(std::string_view(raw).substr(i * frame_size, frame_size)));
      if (idx1) {
        idx1->FourCC("00__")
            .U32(0x10)
            .U32(static_cast<uint32_t>(chunk - movi_fourcc))
            .U32(static_cast<uint32_t>(frame_size));
      }
    }
    return movi;
  };

  std::vector<IndexPlace> places(segments.size());
  const size_t movi_fourcc = 12 + header(places).size() + 8;
  Bytes idx1;
  const Bytes first_movi = segment_movi(movi_fourcc, segments[0], &idx1, places[0]);
  const size_t first_riff_size =
      12 + header(places).size() + 12 + first_movi.size() + 8 + idx1.size();
  Bytes extension_movi;
  if (segments.size() > 1)
    extension_movi = segment_movi(first_riff_size + 12 + 8, segments[1], nullptr, places[1]);

  Bytes body;
  body.FourCC("AVI ").Append(header(places).data()).List("movi", first_movi).Chunk("idx1", idx1);
  Bytes file;
  file.FourCC("RIFF").U32(static_cast<uint32_t>(body.size())).Append(body.data());
  if (segments.size() > 1) {
    Bytes extension;
    extension.FourCC("AVIX").List("movi", extension_movi);
    file.FourCC("RIFF").U32(static_cast<uint32_t>(extension.size())).Append(extension.data());
  }
  WriteFileBytes(avi, file.data());
}

}  // namespace tembrix::testing
