// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/chromium.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonDocument>
#include <string_view>
#include <vector>

namespace tembrix::testing {

// Runs a headless browser as a child process and talks to it over two pipes. The constructor forks
// it, Call sends one request and reads until the answer with the same id arrives, and the page
// methods are built on Call. Open has to come before Evaluate, WaitFor or Screenshot, because it
// sets the session their requests carry. A request that fails gives an empty result instead of
// throwing.
bool ChromiumInstalled() { return RunCommand("command -v chromium >/dev/null") == 0; }

Chromium::Chromium() {
  int to[2], from[2];
  // Close-on-exec keeps the parent's ends out of the browser: with its own copy of the request end
  // open, it would not see end of file when the parent closes. A failure here leaves pid_ at -1,
  // so Call returns at once and the destructor does nothing.
  if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // Out of the way of 3 and 4 first, then onto them (dup2 clears close-on-exec).
    const int in = ::fcntl(to[0], F_DUPFD, 10), out = ::fcntl(from[1], F_DUPFD, 10);
    if (in < 0 || out < 0 || ::dup2(in, 3) < 0 || ::dup2(out, 4) < 0) ::_exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    const std::string profile = "--user-data-dir=" + profile_.Path().string();
    std::vector<const char*> args = {"chromium", "--headless"};
    // The sandbox cannot start as root (a container's user); only then is it left off.
    if (::geteuid() == 0) args.push_back("--no-sandbox");
    for (const char* flag :
         {"--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
          "--disable-component-update", "--disable-sync", "--remote-debugging-pipe",
          "--autoplay-policy=no-user-gesture-required", "--allow-file-access-from-files",
          "--hide-scrollbars", "--window-size=768,610", "about:blank"}) {
      args.push_back(flag);
    }
    args.insert(args.end() - 1, profile.c_str());
    args.push_back(nullptr);
    ::execvp("chromium", const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  ::close(to[0]);
  ::close(from[1]);
  requests_ = to[1];
  answers_ = from[0];
}
Chromium::~Chromium() {
  if (pid_ > 0) {
    Call("Browser.close");
    ::close(requests_);
    ::close(answers_);
    int status = 0;
    // Up to 100 looks 50 ms apart give the browser about 5 s to exit; a look that finds it gone
    // also reaps it.
    for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(50000);
    // For a child already reaped waitpid gives -1, not 0, so only a browser still running is
    // killed.
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
  }
}

void Chromium::Open(const std::string& url) {
  const QJsonObject target = Call("Target.createTarget", {{"url", QString::fromStdString(url)}});
  const QJsonObject attached = Call(
      "Target.attachToTarget", {{"targetId", target["targetId"].toString()}, {"flatten", true}});
  session_ = attached["sessionId"].toString();
  // The whole page in the view: a headless window's view is smaller than the window.
  Call("Emulation.setDeviceMetricsOverride",
       {{"width", 768}, {"height", 610}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

// Only a string comes through: a number, a boolean, undefined or a thrown exception ends as an
// empty string, so 1 + 1 needs String() around it.
std::string Chromium::Evaluate(const std::string& expression) {
  const QJsonObject answer =
      Call("Runtime.evaluate",
           {{"expression", QString::fromStdString(expression)}, {"returnByValue", true}});
  return answer["result"].toObject()["value"].toString().toStdString();
}

std::string Chromium::WaitFor(const std::string& expression, double seconds) {
  // Twenty tries a second: 2.5 s allows 50, with the time of the evaluations on top, and 0 s
  // allows none.
  for (int i = 0; i < seconds * 20; ++i) {
    if (std::string value = Evaluate(expression); !value.empty()) return value;
    ::usleep(50000);
  }
  return {};
}

QImage Chromium::Screenshot() {
  const QJsonObject shot = Call("Page.captureScreenshot", {{"format", "png"}});
  return QImage::fromData(QByteArray::fromBase64(shot["data"].toString().toLatin1()), "PNG");
}

QJsonObject Chromium::Call(const char* method, const QJsonObject& params) {
  if (pid_ <= 0) return {};
  QJsonObject request{{"id", ++id_}, {"method", method}, {"params", params}};
  // Target requests and Browser.close go to the browser as a whole, so a second Open works while a
  // session is set.
  if (!session_.isEmpty() && std::string_view(method).substr(0, 7) != "Target." &&
      std::string_view(method) != "Browser.close") {
    request["sessionId"] = session_;
  }
  QByteArray bytes = QJsonDocument(request).toJson(QJsonDocument::Compact);
  bytes.append('\0');
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(requests_, bytes.constData() + done, size_t(bytes.size() - done));
    if (n <= 0) {
      ADD_FAILURE() << "chromium went away before " << method;
      return {};
    }
    done += n;
  }
  while (true) {
    const qsizetype end = buffer_.indexOf('\0');
    if (end < 0) {
      pollfd ready{answers_, POLLIN, 0};
      char chunk[65536];
      const ssize_t n = ::poll(&ready, 1, 30000) == 1 ? ::read(answers_, chunk, sizeof chunk) : 0;
      if (n <= 0) {
        // The browser may exit before it answers its own close.
        if (std::string_view(method) != "Browser.close")
          ADD_FAILURE() << "no answer from chromium to " << method;
        return {};
      }
      buffer_.append(chunk, n);
      continue;
    }
    const QJsonObject answer = QJsonDocument::fromJson(buffer_.left(end)).object();
    // What follows the NUL stays for the next pass, since one read can hold several messages or
    // part of one.
    buffer_.remove(0, end + 1);
    // Ids start at 1 and an event has none, which reads as 0, so an event cannot match.
    if (answer["id"].toInt() != id_) continue;  // an event, or an answer to another
    if (answer.contains("error")) {
      ADD_FAILURE() << method << ": "
                    << QJsonDocument(answer["error"].toObject()).toJson().toStdString();
    }
    return answer["result"].toObject();
  }
}

}  // namespace tembrix::testing
