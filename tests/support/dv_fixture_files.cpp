// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/dv_fixture_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "tests/support/test_support.h"
#include "tests/support/type1_avi_writer.h"

namespace tembrix::testing {
namespace {

namespace fs = std::filesystem;

void Run(const fs::path& dir, const std::string& command) {
  std::string output;
  if (RunCommand("cd " + ShellQuote(dir.string()) + " && " + command, &output) != 0) {
    throw std::runtime_error("fixture command failed: " + command + "\n" + output);
  }
}

constexpr const char* kFfmpeg = "ffmpeg -nostdin -hide_banner -loglevel error -y ";

void MakeFixtures(const fs::path& dir) {
  const std::string audio =
      " -f lavfi -i sine=frequency=1000:sample_rate=48000 -c:a pcm_s16le -ac 2";
  Run(dir, std::string(kFfmpeg) + "-f lavfi -i testsrc=size=720x576:rate=25" + audio +
               " -t 3 -c:v dvvideo -pix_fmt yuv420p -metadata creation_time=2003-12-25T14:30:05Z"
               " -f dv pal.dv");
  Run(dir, std::string(kFfmpeg) + "-f lavfi -i testsrc=size=720x480:rate=30000/1001" + audio +
               " -t 3 -c:v dvvideo -pix_fmt yuv411p -metadata creation_time=2019-02-28T23:59:58Z"
               " -f dv ntsc.dv");
  // Ten seconds: 250 frames, ten recorded seconds.
  Run(dir, std::string(kFfmpeg) +
               "-f lavfi -i testsrc=size=720x576:rate=25 -t 10 -c:v dvvideo"
               " -pix_fmt yuv420p -metadata creation_time=2003-12-25T14:30:05Z -f dv pal250.dv"
               " && " +
               kFfmpeg + "-i pal250.dv -c copy pal250.avi && rm pal250.dv");
  for (const char* system : {"pal", "ntsc"}) {
    for (const char* container : {"avi", "mov", "mkv"}) {
      Run(dir, std::string(kFfmpeg) + "-i " + system + ".dv -c copy " + system + "." + container);
    }
  }
  // Cut out of longer recordings with their times kept: the first frame at 5 s.
  Run(dir, std::string(kFfmpeg) + "-i pal.dv -c copy -output_ts_offset 5 pal_offset.mov");
  Run(dir, std::string(kFfmpeg) + "-i ntsc.dv -c copy -output_ts_offset 5 ntsc_offset.mkv");
  // Type-1 AVIs of the same frames: NTSC with an idx1 index only, PAL with the OpenDML
  // indexes as well.
  WriteType1Avi(dir / "ntsc.dv", dir / "ntsc_type1.avi", {.open_dml_index = false});
  WriteType1Avi(dir / "pal.dv", dir / "pal_type1.avi", {.open_dml_index = true});
  // Past 1 GiB, AVIs go on in "AVIX" RIFFs; here from frame 41 on. With idx1 alone the
  // index covers only the first RIFF, with the OpenDML indexes every frame.
  WriteType1Avi(dir / "pal.dv", dir / "pal_avix.avi",
                {.open_dml_index = false, .extension_from = 40});
  WriteType1Avi(dir / "ntsc.dv", dir / "ntsc_avix_odml.avi",
                {.open_dml_index = true, .extension_from = 40});
  // Captures cut off in the middle of the last frame, before any index was written.
  fs::copy_file(dir / "ntsc_type1.avi", dir / "ntsc_type1_cut.avi");
  const auto idx1_chunk = 8 + 16 * 89;
  fs::resize_file(dir / "ntsc_type1_cut.avi",
                  fs::file_size(dir / "ntsc_type1.avi") - idx1_chunk - 120000 + 1000);
  Run(dir,
      "cp pal.avi pal_cut.avi && truncate -s $(($(ffprobe -v error -select_streams v"
      " -show_entries packet=pos -of csv=p=0 pal.avi | tail -n 1) + 1000)) pal_cut.avi");
  // PAL frames 31 on shifted by one frame: the AVI muxer fills the gap with an empty
  // chunk, as capture programs mark a dropped frame, and the stream has 76 frames.
  Run(dir, std::string(kFfmpeg) +
               "-i pal.dv -map 0:v -c copy"
               " -bsf:v \"setts=ts=if(gte(N\\,30)\\,PTS+1\\,PTS)\" pal_gap.avi");
  // The last PAL frame cut short.
  fs::copy_file(dir / "pal.dv", dir / "pal_cut.dv");
  fs::resize_file(dir / "pal_cut.dv", 74 * 144000 + 1000);
  // Ten PAL frames, 21 to 30 of pal.dv, whose recorded second changes at the sixth: small
  // files to damage.
  WriteFileBytes(dir / "pal_short.dv",
                 ReadFileBytes(dir / "pal.dv").substr(20 * 144000, 10 * 144000));
  for (const char* container : {"avi", "mov", "mkv"}) {
    Run(dir, std::string(kFfmpeg) + "-i pal_short.dv -c copy pal_short." + container);
  }
  WriteType1Avi(dir / "pal_short.dv", dir / "pal_short_type1.avi", {.open_dml_index = true});
  Run(dir,
      std::string(kFfmpeg) + "-f lavfi -i testsrc=size=64x48:rate=25 -t 0.2 -c:v mpeg4 nodv.avi");
  WriteFileBytes(dir / "notmedia.avi", "This is not a video.\n");
}

const fs::path& FixtureDir() {
  static std::once_flag once;
  static fs::path dir;
  std::call_once(once, [] {
    dir = fs::path(TEMBRIX_DV_FIXTURES);
    fs::create_directories(dir.parent_path());
    // Test processes run in parallel: the first one makes the files, the others wait.
    const std::string lock_name = dir.string() + ".lock";
    const int lock = ::open(lock_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
      throw std::runtime_error("cannot lock " + lock_name);
    try {
      if (!fs::exists(dir / "complete")) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        MakeFixtures(dir);
        WriteFileBytes(dir / "complete", "");
      }
    } catch (...) {
      ::close(lock);
      throw;
    }
    ::close(lock);
  });
  return dir;
}

}  // namespace

std::string DvFixture(std::string_view name) { return (FixtureDir() / name).string(); }

}  // namespace tembrix::testing
