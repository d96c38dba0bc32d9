// The few socket calls whose form differs between Winsock and POSIX, for the
// server's own connection handling.
#pragma once

#include <httplib.h>  // the system's socket headers, as the library includes them

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstddef>

namespace orbela::host::net {

#ifdef _WIN32
inline int pollSockets(pollfd* fds, unsigned n, int ms) { return ::WSAPoll(fds, n, ms); }
inline void shutdownBoth(socket_t s) { ::shutdown(s, SD_BOTH); }
inline void closeSocket(socket_t s) { ::closesocket(s); }
inline bool interrupted() { return false; }
inline ssize_t receive(socket_t s, char* p, size_t n) {
  return ::recv(s, p, static_cast<int>(std::min<size_t>(n, INT32_MAX)), 0);
}
inline ssize_t sendSome(socket_t s, const char* p, size_t n) {
  return ::send(s, p, static_cast<int>(std::min<size_t>(n, INT32_MAX)), 0);
}
// Windows lets a second program bind a port in use with SO_REUSEADDR; the
// exclusive form keeps a busy port busy, and a closed one is free at once anyway.
inline void setListenOptions(socket_t s) {
  BOOL yes = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
               sizeof yes);
}
#else
inline int pollSockets(pollfd* fds, unsigned n, int ms) { return ::poll(fds, n, ms); }
inline void shutdownBoth(socket_t s) { ::shutdown(s, SHUT_RDWR); }
inline void closeSocket(socket_t s) { ::close(s); }
inline bool interrupted() { return errno == EINTR; }
inline ssize_t receive(socket_t s, char* p, size_t n) { return ::recv(s, p, n, 0); }
inline ssize_t sendSome(socket_t s, const char* p, size_t n) {
  return ::send(s, p, n, MSG_NOSIGNAL);
}
// Not SO_REUSEPORT: a second copy must not share a busy LAN port.
inline void setListenOptions(socket_t s) {
  int yes = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}
#endif

}  // namespace orbela::host::net
