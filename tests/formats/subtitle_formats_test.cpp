// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/subtitle_formats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/errors.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DataFile;
using testing::GoldenFile;
using testing::ReadFileBytes;
using ::testing::StartsWith;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Checks the table of subtitle formats and the job runner that uses it. RunSubtitleJob finds a
// descriptor by the job's format id, reads the list and writes the subtitle file, while OneEntry
// goes one level lower and drives a descriptor's make_writer, Header and Entry by itself. The
// tests that write do so in a TempDir, on a copy of the worked example where they need a list, so
// the shared test data stays as it is.
TEST(SubtitleFormats, TypeListHoldsTheFormatsInItsOrder) {
  struct Row {
    std::string_view id, caption, extension;
    bool has_scenarist_page;
  } const rows[] = {
      {"microdvd", "MicroDVD (*.sub)", ".sub", false},
      {"scenarist", "Sonic Scenarist NT, ReelDVD (*.sst)", ".sst", true},
      {"srt", "SubRip (*.srt)", ".srt", false},
      {"webvtt", "WebVTT (*.vtt)", ".vtt", false},
      {"ass", "Advanced SubStation Alpha (*.ass)", ".ass", true},
      {"spumux", "dvdauthor spumux (*.xml)", ".xml", true},
  };
  const auto formats = SubtitleFormats();
  // Must stop the test on a mismatch: the loop indexes rows by the size of formats, and a longer
  // list would read past the array.
  ASSERT_EQ(formats.size(), std::size(rows));
  for (size_t i = 0; i < formats.size(); ++i) {
    const SubtitleFormatDescriptor& format = *formats[i];
    EXPECT_EQ(format.id, rows[i].id) << i;
    EXPECT_EQ(format.caption, rows[i].caption) << i;
    EXPECT_EQ(format.extension, rows[i].extension) << i;
    EXPECT_EQ(format.has_scenarist_page, rows[i].has_scenarist_page) << i;
    // Compares addresses, not contents: the lookup has to return the very descriptor the list
    // holds.
    EXPECT_EQ(FindSubtitleFormat(rows[i].id), &format) << i;
  }
}

TEST(SubtitleFormats, AnUnknownIdIsNamedInTheError) {
  // The lookup answers an unknown id with a null pointer; turning that into an error that names
  // the id is left to the job run below.
  EXPECT_EQ(FindSubtitleFormat("sami"), nullptr);
  SubtitleJob job;
  job.list_file = DataFile("worked_example.dvdt").string();
  job.format_id = "sami";
  EXPECT_THAT([&] { RunSubtitleJob(job); },
              ThrowsMessage<Error>(StrEq("unknown subtitle format 'sami'")));
}

TEST(RunSubtitleJob, WritesBesideTheListWithTheFormatsExtension) {
  TempDir dir;
  // The inner dot is deliberate: just the last extension gives way, so tape.1.dvdt becomes
  // tape.1.sub and not tape.sub.
  const std::string list = dir.File("tape.1.dvdt");
  WriteFileBytes(list, ReadFileBytes(DataFile("worked_example.dvdt")));
  {
    SubtitleJob job;
    job.list_file = list;
    // The four records run from 10:15:58 to 10:16:01. Changing by the minute joins two at 10:15
    // and two at 10:16, hence two subtitles.
    job.stamp.unit_of_change = UnitOfChange::kMinutes;
    const SubtitleJobResult result = RunSubtitleJob(job);
    EXPECT_EQ(result.subtitle_file, dir.File("tape.1.sub"));
    EXPECT_EQ(result.subtitles, 2);
    EXPECT_EQ(ReadFileBytes(result.subtitle_file),
              ReadFileBytes(GoldenFile("worked_example_minutes.sub")));
  }
  {
    SubtitleJob job;
    job.list_file = list;
    job.format_id = "scenarist";
    job.scenarist.pictures_folder = dir.File("pics");
    std::filesystem::create_directory(job.scenarist.pictures_folder);
    const SubtitleJobResult result = RunSubtitleJob(job);
    EXPECT_EQ(result.subtitle_file, dir.File("tape.1.sst"));
    // The unit of change stays at its default here, and each of the four records gets its own
    // subtitle.
    EXPECT_EQ(result.subtitles, 4);
    EXPECT_THAT(ReadFileBytes(result.subtitle_file), StartsWith("st_format 2\r\n"));
    // The picture's name begins with the first record's six words run together: 03 06 15 10 15 58.
    EXPECT_TRUE(std::filesystem::exists(dir.File("pics/030615101558.1.bmp")));
  }
}

TEST(RunSubtitleJob, RefusesToWriteOverTheListItself) {
  TempDir dir;
  // With .sub as the list's own extension, the default output name falls on the list itself, which
  // is what the empty subtitle_file in the loop tests.
  const std::string list = dir.File("tape.sub");
  const std::string bytes = ReadFileBytes(DataFile("worked_example.dvdt"));
  WriteFileBytes(list, bytes);
  std::error_code no_links;  // Windows lets few users make symbolic links: a hard link then
  std::filesystem::create_symlink(list, dir.File("link.sub"), no_links);
  if (no_links) std::filesystem::create_hard_link(list, dir.File("link.sub"));
  // The list's own name, by default or given, and another name of the same file.
  for (const std::string& subtitle_file : {std::string(), list, dir.File("link.sub")}) {
    SubtitleJob job;
    job.list_file = list;
    job.subtitle_file = subtitle_file;
    // The message shows the name as the job gave it, so the link appears under its own name and
    // not as the file it leads to.
    const std::string shown = subtitle_file.empty() ? list : subtitle_file;
    EXPECT_THAT([&] { RunSubtitleJob(job); },
                ThrowsMessage<SubtitleFileIsTheList>(
                    StrEq("the subtitle file " + shown + " is the date-time list itself")))
        << shown;
    // The refusal has to come before the output is opened, or the list would already be cut to
    // nothing.
    EXPECT_EQ(ReadFileBytes(list), bytes) << shown;
  }
}

// What a writer made from `job` writes for one subtitle, with the job gone (and changed
// before it went) when `drop_job` is set: the entry, then the bytes of every file the
// entry made in `folder`.
std::string OneEntry(const SubtitleFormatDescriptor& format, SubtitleJob job, bool drop_job,
                     const std::filesystem::path& folder) {
  std::filesystem::create_directory(folder);
  job.scenarist.pictures_folder = folder.string();
  // Held on the heap so that reset() can end the job's life while the writer goes on.
  auto owned_job = std::make_unique<SubtitleJob>(std::move(job));
  const std::unique_ptr<SubtitleFormat> writer =
      format.make_writer(*owned_job, (folder / "out").string());
  if (drop_job) {
    // Overwritten before the release, because freed memory may still hold the old values and a
    // writer that reads it could seem to work.
    owned_job->stamp.template_lines = {"changed"};
    owned_job->scenarist.font.size_points = 60;
    owned_job.reset();
  }
  std::string made = writer->Header();
  made += writer->Entry(1, 1, 25, RecordTexts{"03", "06", "15", "10", "15", "58"});
  // Formats that make no extra files add nothing here; for those that do, names and contents
  // become part of the comparison.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    made += "|" + entry.path().filename().string() + "|" + ReadFileBytes(entry.path());
  }
  return made;
}

TEST(SubtitleFormats, WritersKeepTheirOwnCopyOfTheSettings) {
  // A window builds the job per run and lets it go: the writer must not depend on it.
  TempDir dir;
  SubtitleJob job;
  job.stamp.template_lines = {"{HH}h{MM}"};
  for (const SubtitleFormatDescriptor* format : SubtitleFormats()) {
    // The same folder both times: a Scenarist header names it.
    const std::filesystem::path folder = dir.Path() / "made";
    const std::string kept = OneEntry(*format, job, false, folder);
    // Emptied between the runs, since pictures left by the first would be read into the second
    // result and hide any it failed to make.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(OneEntry(*format, job, true, folder), kept) << format->id;
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace tembrix
