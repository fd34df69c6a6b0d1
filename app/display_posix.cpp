// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtGlobal>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "app/display.h"

namespace tembrix::app {
namespace {

// Whether the X server of a local DISPLAY (":N", ":N.S", "unix:N") answers on its socket;
// true for any other form, which Qt tries itself.
bool LocalDisplayAnswers(const char* display) {
  const char* number = display;
  if (std::strncmp(number, "unix:", 5) == 0) number += 4;
  if (*number != ':' || !std::isdigit(static_cast<unsigned char>(number[1]))) return true;
  const int server = std::atoi(number + 1);
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(server);
  for (bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The abstract name starts with a zero byte; the file name does not.
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return true;
    const bool connected =
        ::connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(socket_fd);
    if (connected) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> MissingDisplay(bool platform_given) {
  if (platform_given) return std::nullopt;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  // A DISPLAY left over from an ended session, with nothing listening.
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !LocalDisplayAnswers(std::getenv("DISPLAY"))) {
    return "nothing answers on DISPLAY " + std::string(std::getenv("DISPLAY"));
  }
  return std::nullopt;
}

}  // namespace tembrix::app
