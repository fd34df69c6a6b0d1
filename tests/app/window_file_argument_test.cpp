// SPDX-License-Identifier: GPL-3.0-or-later
// The file the window is started with (as a file manager starts it from the desktop entry)
// and the program's own options.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>

#include "tests/app/window_test_support.h"

namespace tembrix {
namespace {

using testing::ScriptedDialogs;

// These tests check the program's start at two levels. The first two build a MainWindow inside the
// test, hand it a name through OpenFile and read the tab and the boxes back. The others run the
// installed binary as a child process through RunWindowProgram and judge it by the RunResult it
// returns. Each FileArgumentCase row is one start of the in-process kind, with the tab index
// counted from 0, so page 2 is 1.
struct FileArgumentCase {
  const char* argument;
  int page;               // the tab shown
  const char* box;        // the box that holds the file
  const char* next_box;   // the box of the file to write next
  const char* next_name;  // its proposed name
};

// The window is given its file before it is first shown, as main() does.
TEST(WindowFileArgument, AListOpensOnPageTwoAndAnythingElseOnPageOne) {
  // The last extension decides, in either case: "TAPE.DVDT" is a list, while "a.dvdt.avi" is not.
  // The proposed name replaces only that last extension, so "a.dvdt.avi" becomes "a.dvdt.dvdt".
  const FileArgumentCase cases[] = {
      {"/tapes/tape 1.dvdt", 1, "edSubDT", "edSubFile", "/tapes/tape 1.sub"},
      {"/tapes/TAPE.DVDT", 1, "edSubDT", "edSubFile", "/tapes/TAPE.sub"},
      {"/tapes/tape.avi", 0, "edDVAVI", "edDVDT", "/tapes/tape.dvdt"},
      {"/tapes/tape.dv", 0, "edDVAVI", "edDVDT", "/tapes/tape.dvdt"},
      {"/tapes/a.dvdt.avi", 0, "edDVAVI", "edDVDT", "/tapes/a.dvdt.dvdt"},
  };
  // Qt widgets can't be constructed before the application object exists, so this comes before the
  // first MainWindow.
  testing::EnsureApplication();
  for (const FileArgumentCase& c : cases) {
    SCOPED_TRACE(c.argument);
    // A new window for each row, so no box can still hold the name of the row before.
    app::MainWindow window(std::make_shared<ScriptedDialogs>());
    window.OpenFile(QString::fromUtf8(c.argument));
    window.show();
    // Handles the events queued by show(), so the checks see the window as it is after its first
    // showing.
    QApplication::processEvents();
    EXPECT_EQ(window.findChild<QTabWidget*>(QStringLiteral("pcMain"))->currentIndex(), c.page);
    EXPECT_EQ(window.findChild<QLineEdit*>(QString::fromLatin1(c.box))->text(),
              QString::fromUtf8(c.argument));
    EXPECT_EQ(window.findChild<QLineEdit*>(QString::fromLatin1(c.next_box))->text(),
              QString::fromUtf8(c.next_name));
  }
}

TEST(WindowFileArgument, ARelativeNameIsMadeAbsolute) {
  testing::EnsureApplication();
  app::MainWindow window(std::make_shared<ScriptedDialogs>());
  window.OpenFile(QStringLiteral("tape.dvdt"));
  // The expected name is built from the current directory, so the test holds wherever it is
  // started.
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("edSubDT"))->text(),
            QDir::current().absoluteFilePath(QStringLiteral("tape.dvdt")));
}

struct RunResult {
  int exit_code;
  QString out;
  QString err;
};

// Starts the program, waits for its end and only then reads both streams. The environment defaults
// to the test's own; a caller passes a changed copy to take the display away from the child alone.
RunResult RunWindowProgram(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(TEMBRIX_WINDOW_PATH), arguments);
  // An EXPECT, because gtest's ASSERT macros return without a value and don't compile in a
  // function that returns a RunResult.
  EXPECT_TRUE(process.waitForFinished(60'000));
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(WindowProgram, VersionAndHelpNeedNoDisplay) {
  const RunResult version = RunWindowProgram({QStringLiteral("--version")});
  EXPECT_EQ(version.exit_code, 0);
  // Only the beginning is compared, which leaves the text after "(C) " free to change.
  EXPECT_TRUE(version.out.startsWith(QStringLiteral("tembrix " TEMBRIX_VERSION "\nCopyright (C) ")))
      << version.out.toStdString();
  const RunResult help = RunWindowProgram({QStringLiteral("--help")});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tembrix [FILE]\n")))
      << help.out.toStdString();
}

TEST(WindowProgram, AnUnknownOptionOrTwoFilesAreRefused) {
  // Qt takes "-platform offscreen" out of the arguments itself, so no display is needed and the
  // two words aren't counted as files: the second row passes four arguments and is told "not 2".
  const struct {
    QStringList arguments;
    const char* error;
  } cases[] = {
      {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")},
       "tembrix: unknown option '--bogus'\n"},
      {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("a.dvdt"),
        QStringLiteral("b.avi")},
       "tembrix: one file at most, not 2\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = RunWindowProgram(c.arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.error))) << result.err.toStdString();
  }
}

TEST(WindowProgram, WithoutADisplayItSaysSoInsteadOfAborting) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM has to go too: a value such as "offscreen" would let Qt start without either
  // display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  const RunResult result = RunWindowProgram({QStringLiteral("tape.dvdt")}, environment);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.err.startsWith(QStringLiteral("tembrix: no display to open the window on")))
      << result.err.toStdString();
  // A DISPLAY of an X server that is gone: one line too, not Qt's abort.
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
  const RunResult gone = RunWindowProgram({QStringLiteral("tape.dvdt")}, environment);
  EXPECT_EQ(gone.exit_code, 1);
  // The whole output is compared here, so an additional line from Qt would fail the test.
  EXPECT_EQ(gone.err,
            "tembrix: no display to open the window on (nothing answers on DISPLAY :987); "
            "tembrix-cli does the same work on the command line\n");
}

}  // namespace
}  // namespace tembrix
