// SPDX-License-Identifier: GPL-3.0-or-later
// The core's messages in the window: every id has its text in both languages, the
// English one worded as the command line words it, the Chinese one without English.
#include "app/messages.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/language.h"
#include "core/base/errors.h"
#include "core/base/message.h"
#include "core/subtitles/stamp_template.h"
#include "tests/app/window_test_support.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using app::Language;
using app::ShownMessage;

// Arguments without a Latin letter, so that any left in a Chinese text is the catalog's.
Message Sample(MessageId id) {
  std::vector<MessageArg> args;
  for (int n = 1; n <= ArgumentCount(id); ++n) args.emplace_back("〈" + std::to_string(n) + "〉");
  return Message(id, std::move(args));
}

std::vector<MessageId> EveryId() {
  std::vector<MessageId> ids;
  for (int i = 1; i < static_cast<int>(MessageId::kCount); ++i) {
    ids.push_back(static_cast<MessageId>(i));  // all but kVerbatim, a text told as it stands
  }
  return ids;
}

// The names and samples of input a Chinese message keeps as they are written.
constexpr const char* kKeptAsWritten[] = {
    // Programs, formats and standards.
    "libavcodec", "libx264", "libass", "FFmpeg", "spumux", "faststart", "QuickTime", "Matroska",
    "NTSC", "PAL", "AVI", "MP4", "ASS", "XML", "INI", "RGB", "ISO", "GiB", "GB", "DV",
    // What the user types.
    "-f rawvideo", "-1d2h30m", "ger", "deu", "chi", "zho", "und", "--time-zone", "--split", "--mkv",
    "--mp4", "UTC", "Asia/Shanghai", "K/N", "K", "N"};

// `text` with the names it may hold taken out: what is left should hold no Latin letter.
std::string LatinLeftIn(QString text) {
  for (const char* name : kKeptAsWritten) text.remove(QString::fromUtf8(name));
  std::string latin;
  for (const QChar c : text) {
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
      latin += static_cast<char>(c.unicode());
    }
  }
  return latin;
}

TEST(WindowMessages, EveryIdIsToldInEnglishAsTheCommandLineTellsIt) {
  testing::EnsureApplication();
  const app::Translations translations(Language::kEnglish);
  for (MessageId id : EveryId()) {
    const Message message = Sample(id);
    SCOPED_TRACE(MessageEnglish(id));
    EXPECT_FALSE(QString::fromUtf8(app::CatalogText(id)).isEmpty());
    EXPECT_EQ(ShownMessage(message).toStdString(), English(message));
  }
}

TEST(WindowMessages, EveryIdIsToldInChineseWithoutEnglish) {
  testing::EnsureApplication();
  const app::Translations translations(Language::kChinese);
  for (MessageId id : EveryId()) {
    const Message message = Sample(id);
    SCOPED_TRACE(MessageEnglish(id));
    const QString shown = ShownMessage(message);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_NE(shown.toStdString(), English(message)) << "not translated";
    EXPECT_EQ(LatinLeftIn(shown), "") << shown.toStdString();
    // Every argument is shown, once.
    for (const MessageArg& arg : message.args) {
      EXPECT_EQ(shown.count(QString::fromStdString(arg.text)), 1) << arg.text;
    }
  }
}

TEST(WindowMessages, ReasonsAreToldInTheLanguageOfTheirMessage) {
  testing::EnsureApplication();
  const std::string name = "/磁带/甲.dv";
  const struct {
    const char* label;
    Message message;
    const char* english;
    const char* chinese;
  } cases[] = {
      {"system reason", CannotCreateFile(name, EISDIR).message(),
       "Cannot create file /磁带/甲.dv (Is a directory)", "无法创建文件 /磁带/甲.dv（是一个目录）"},
      {"reason of the media reader",
       Message(MessageId::kCannotOpenSource,
               {name, Message(MessageId::kNotAMediaFile, {Message(MessageId::kInvalidData)})}),
       "Cannot open file /磁带/甲.dv: not a media file (Invalid data found when processing input)",
       "无法打开文件 /磁带/甲.dv：不是媒体文件（处理输入时发现无效数据）"},
      {"a message at a line of a list",
       Message(MessageId::kAtListLine, {name, "3", Message(MessageId::kNotAnInteger, {"十二"})}),
       "/磁带/甲.dv: line 3: '十二' is not a valid integer value",
       "/磁带/甲.dv：第 3 行：“十二”不是有效的整数值"},
      {"a list of problems", *TemplateWarning({"{Q} {HH"}),
       "the template holds unknown placeholder {Q}, unclosed brace in '{HH'; they are shown as "
       "written",
       "模板中含有未知的占位符 {Q}、“{HH”中未闭合的花括号；它们按原样显示"},
      {"a %2 in a file's name stays", CannotOpenFile("甲%2乙", ENOENT).message(),
       "Cannot open file 甲%2乙 (No such file or directory)",
       "无法打开文件 甲%2乙（没有那个文件或目录）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(English(c.message), c.english);
    {
      const app::Translations translations(Language::kEnglish);
      EXPECT_EQ(ShownMessage(c.message).toStdString(), c.english);
    }
    const app::Translations translations(Language::kChinese);
    EXPECT_EQ(ShownMessage(c.message).toStdString(), c.chinese);
  }
}

TEST(WindowMessages, TheSystemsCommonReasonsAreToldInChineseAndOthersAsTheSystemWordsThem) {
  testing::EnsureApplication();
  const app::Translations translations(Language::kChinese);
  for (int error : {EPERM, ENOENT, EIO, EBADF, ENOMEM, EACCES, EEXIST, ENOTDIR, EISDIR, ENOSPC,
                    EROFS, ENAMETOOLONG, ELOOP}) {
    const QString shown = ShownMessage(UnableToWrite("甲", error).message());
    EXPECT_EQ(LatinLeftIn(shown), "") << shown.toStdString();
  }
  // One the catalog does not word.
  EXPECT_EQ(ShownMessage(UnableToWrite("甲", EXDEV).message()),
            QStringLiteral("无法写入 甲（") + QString::fromLocal8Bit(std::strerror(EXDEV)) +
                QStringLiteral("）"));
}

TEST(WindowMessages, AnotherExceptionIsShownAsItStands) {
  testing::EnsureApplication();
  const app::Translations translations(Language::kChinese);
  EXPECT_EQ(app::ShownError(std::runtime_error("iconv cannot convert")),
            QStringLiteral("iconv cannot convert"));
  EXPECT_EQ(app::ShownError(ConversionError("x1")), QStringLiteral("“x1”不是有效的整数值"));
}

// Two messages that used to reach the Chinese window in English: the clock correction
// refused, and the template warning.
TEST(WindowMessages, TheSubtitlePageTellsTheClockCorrectionAndTheTemplateInChinese) {
  testing::TempDir dir;
  const std::string list = dir.File("tape.dvdt");
  testing::WriteFileBytes(list,
                          "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n00000050");
  testing::EnsureApplication();
  const app::Translations translations(Language::kChinese);
  testing::WindowUnderTest w;
  w.Find<QLineEdit>("edSubDT")->setText(testing::Q(list));
  w.Find<QLineEdit>("edSubFile")->setText(testing::Q(dir.File("tape.sub")));
  auto* start = w.Find<QPushButton>("buSubStart");

  w.Find<QLineEdit>("edSubClock")->setText(QStringLiteral("明天"));
  start->click();
  ASSERT_TRUE(testing::WaitUntil([&] { return start->isEnabled(); }));
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_EQ(w.dialogs->errors[0].toStdString(),
            "“明天”不是时钟校正：请给出偏移量（如 -1d2h30m）或日期时间（如 2004-05-06 07:08:09）");

  w.Find<QLineEdit>("edSubClock")->clear();
  w.Find<QPlainTextEdit>("meSubStamp")->setPlainText(QStringLiteral("{HH}:{MM} {Q}"));
  start->click();
  ASSERT_TRUE(testing::WaitUntil([&] { return start->isEnabled(); }));
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  ASSERT_EQ(w.dialogs->informations.size(), 1u);
  // Said with the other warnings of the run, one a line.
  EXPECT_TRUE(w.dialogs->informations[0]
                  .split(QLatin1Char('\n'))
                  .contains(QStringLiteral("模板中含有未知的占位符 {Q}；它按原样显示")))
      << w.dialogs->informations[0].toStdString();
}

}  // namespace
}  // namespace tembrix
