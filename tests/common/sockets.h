// Plain sockets for the tests that talk to the server below HTTP, on POSIX and
// on Windows alike.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

namespace orbela::testing {
// Winsock raises no signal on a closed peer, and the tests read only after
// poll said there is something to read.
inline constexpr int kNoSignal = 0;
inline constexpr int kDontWait = 0;
inline int closeSocket(int fd) { return ::closesocket(static_cast<SOCKET>(fd)); }
inline int pollSockets(pollfd* fds, unsigned long n, int timeoutMs) {
  return ::WSAPoll(fds, n, timeoutMs);
}
// Winsock needs starting before the first socket.
inline pollfd pollIn(int fd) { return pollfd{static_cast<SOCKET>(fd), POLLIN, 0}; }
inline const bool kWinsockStarted = [] {
  WSADATA data;
  return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();
}  // namespace orbela::testing
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orbela::testing {
inline constexpr int kNoSignal = MSG_NOSIGNAL;
inline constexpr int kDontWait = MSG_DONTWAIT;
inline int closeSocket(int fd) { return ::close(fd); }
inline pollfd pollIn(int fd) { return pollfd{fd, POLLIN, 0}; }
inline int pollSockets(pollfd* fds, nfds_t n, int timeoutMs) { return ::poll(fds, n, timeoutMs); }
}  // namespace orbela::testing
#endif
