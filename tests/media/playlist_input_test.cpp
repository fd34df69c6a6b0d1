// SPDX-License-Identifier: GPL-3.0-or-later
// Files that name other files or URLs (playlists, concatenation scripts, session
// descriptions) under a video's or any other name: no reader follows them, each refuses
// the file naming it, and a server they name on 127.0.0.1 is never contacted.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "media/dv_file_reader.h"
#include "media/frame_decoder.h"
#include "media/matroska_writer.h"
#include "media/media_probe.h"
#include "media/mp4_encoder.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/test_support.h"

namespace tembrix::media {
namespace {

namespace fs = std::filesystem;
using testing::DvFixture;
using ::testing::HasSubstr;
using testing::LoopbackListener;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

// A DV file (real.dv; media/real.avi) beside files that name it or the listener, each under a
// name a folder of tapes may hold.
struct Playlists {
  explicit Playlists(const LoopbackListener& listener) {
    fs::copy_file(DvFixture("pal_short.dv"), dir.Path() / "real.dv");
    fs::create_directory(dir.Path() / "media");
    fs::copy_file(DvFixture("pal_short.avi"), dir.Path() / "media/real.avi");
    const std::string segment = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n";
    // HLS: media playlists with a segment on the server, a master playlist naming one
    // there, a media playlist whose segment is the AVI beside it.
    Add("tape.dv", segment + "#EXTINF:0.4,\n" + listener.Url("seg.ts") + "\n#EXT-X-ENDLIST\n");
    Add("notes.txt", segment + "#EXTINF:0.4,\n" + listener.Url("seg.mp4") + "\n#EXT-X-ENDLIST\n");
    Add("clip.mp4",
        "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=30000000\n" + listener.Url("index.m3u8") + "\n");
    Add("local.mov", segment + "#EXTINF:0.4,\nmedia/real.avi\n#EXT-X-ENDLIST\n");
    WriteFileBytes(dir.Path() / "inner.m3u8",
                   segment + "#EXTINF:0.4,\n" + listener.Url("seg.avi") + "\n#EXT-X-ENDLIST\n");
    // FFmpeg's concatenation scripts: of a playlist naming the server, of the DV file.
    Add("concat.avi", "ffconcat version 1.0\nfile inner.m3u8\n");
    Add("concat.mkv", "ffconcat version 1.0\nfile real.dv\n");
    // A session description: RTP from 127.0.0.1.
    Add("session.dv",
        "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=tape\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
        "m=video " +
            std::to_string(listener.Port()) + " RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n");
  }
  void Add(const std::string& name, const std::string& text) {
    WriteFileBytes(dir.Path() / name, text);
    files.push_back(dir.File(name));
  }

  TempDir dir;
  std::vector<std::string> files;
};

// What a reader said of a file: the error's text, or "" when it read the file.
std::string Refusal(const std::function<void()>& read) {
  try {
    read();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(PlaylistInput, EveryReaderRefusesItNamingTheFileAndContactsNoServer) {
  const LoopbackListener listener;
  const Playlists playlists(listener);
  for (const std::string& file : playlists.files) {
    SCOPED_TRACE(file);
    const std::string refused = "Cannot open file " + file + ": not a media file";
    EXPECT_THAT(Refusal([&] { OpenDvFile(file); }), HasSubstr(refused));
    EXPECT_THAT(Refusal([&] { DvFrameDecoder decoder(file); }), HasSubstr(refused));
    EXPECT_EQ(ProbeMediaContent(file), MediaContent::kUnreadable);

    MatroskaJob mkv;
    mkv.input = file;
    mkv.output = playlists.dir.File("copy.mkv");
    EXPECT_THAT(Refusal([&] { WriteMatroska(mkv); }), HasSubstr(refused));
    EXPECT_FALSE(fs::exists(mkv.output));
    Mp4Job mp4;
    mp4.input = file;
    mp4.output = playlists.dir.File("share.mp4");
    mp4.preset = "ultrafast";
    EXPECT_THAT(Refusal([&] { WriteMp4(mp4); }), HasSubstr(refused));
    EXPECT_FALSE(fs::exists(mp4.output));
  }
  EXPECT_EQ(listener.Connections(), 0);
}

TEST(PlaylistInput, TheCommandsRefuseItContactNoServerAndAFolderGoesOn) {
  const LoopbackListener listener;
  const Playlists playlists(listener);
  const TempDir out;
  for (const std::string& file : playlists.files) {
    SCOPED_TRACE(file);
    const std::string refused = "Cannot open file " + file + ": not a media file";
    std::string printed;
    EXPECT_EQ(
        RunCli("extract " + ShellQuote(file) + " -o " + ShellQuote(out.File("x.dvdt")), &printed),
        1);
    EXPECT_THAT(printed, HasSubstr(refused));
    EXPECT_FALSE(fs::exists(out.File("x.dvdt")));
    fs::remove(out.File("x.dvdt"));
  }

  // The list of the real tape, previewed with each file as its video.
  ASSERT_EQ(RunCli("extract " + ShellQuote(playlists.dir.File("real.dv")) + " -o " +
                   ShellQuote(out.File("real.dvdt"))),
            0);
  for (const std::string& file : playlists.files) {
    SCOPED_TRACE(file);
    std::string printed;
    EXPECT_EQ(RunCli("preview " + ShellQuote(out.File("real.dvdt")) + " " + ShellQuote(file) +
                         " -o " + ShellQuote(out.File("shot.png")),
                     &printed),
              1);
    EXPECT_THAT(printed, HasSubstr("Cannot open file " + file + ": not a media file"));
    EXPECT_FALSE(fs::exists(out.File("shot.png")));
    fs::remove(out.File("shot.png"));
  }

  // The folder: the real tapes are done with every output, each video-named playlist fails
  // with its reason, notes.txt is passed over.
  fs::create_directory(out.Path() / "stamped");
  std::string printed;
  EXPECT_EQ(
      RunCli("stamp --mkv --mp4 --encoder-preset ultrafast --time-zone UTC --format srt -d " +
                 ShellQuote(out.File("stamped")) + " " + ShellQuote(playlists.dir.Path().string()),
             &printed),
      1);
  for (const char* done : {"real.srt", "real.mkv", "real.mp4"}) {
    EXPECT_TRUE(fs::exists(out.Path() / "stamped" / done)) << done << "\n" << printed;
  }
  for (const char* name :
       {"tape.dv", "clip.mp4", "local.mov", "concat.avi", "concat.mkv", "session.dv"}) {
    const std::string file = playlists.dir.File(name);
    EXPECT_THAT(printed, HasSubstr("error: Cannot open file " + file + ": not a media file"))
        << name;
  }
  EXPECT_THAT(printed, HasSubstr("other files ignored"));
  EXPECT_EQ(listener.Connections(), 0);
}

}  // namespace
}  // namespace tembrix::media
