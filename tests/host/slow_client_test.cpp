// Clients that open many connections and send their request heads a byte at a
// time must not shut the office out. Loopback only: the "attacker" connects from
// 127.0.0.2, the "phone" from 127.0.0.1, both to the LAN listener.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/common/sockets.h"
#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {

int freePort() {
  int fd = static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  closeSocket(fd);
  return port;
}

// A connection from `from` to 127.0.0.1:port that has sent one byte of its head;
// -1 when it could not be made.
int slowConnection(const char* from, int port) {
  int fd = static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in src{};
  src.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &src.sin_addr);
  sockaddr_in dst{};
  dst.sin_family = AF_INET;
  dst.sin_port = htons(static_cast<uint16_t>(port));
  dst.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&dst), sizeof dst) != 0) {
    closeSocket(fd);
    return -1;
  }
  ::send(fd, "G", 1, kNoSignal);
  return fd;
}

// True when the server has closed the connection (end of stream or reset).
bool closedByServer(int fd) {
  pollfd p = pollIn(fd);
  if (pollSockets(&p, 1, 0) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, kDontWait) <= 0;
}

TEST(SlowClients, ManyDrippingConnectionsLeaveOthersServedAndAreCutOff) {
  const int lanPort = freePort();
  ASSERT_GT(lanPort, 1023);
  RunningServer server(Env{{"ORBELA_PORT", std::to_string(lanPort)}});
  ASSERT_TRUE(server.started()) << server.output();
  ASSERT_NE(server.output().find(":" + std::to_string(lanPort) + "/"), std::string::npos)
      << server.output();

  std::vector<int> held;
  for (int i = 0; i < 600; ++i) {
    int fd = slowConnection("127.0.0.2", lanPort);
    if (fd >= 0) held.push_back(fd);
  }
  ASSERT_GT(held.size(), 500u);

  // A phone's request meanwhile: answered, well within a generous time-out.
  httplib::Client phone("127.0.0.1", lanPort);
  phone.set_connection_timeout(3, 0);
  phone.set_read_timeout(3, 0);
  auto r = phone.Get("/api/health");
  ASSERT_TRUE(r) << "the phone's request was not answered";
  EXPECT_EQ(r->status, 200);

  // Those that are still open keep dripping one byte every two seconds; none may
  // outlast the head deadline (ten seconds) by much.
  const char* drip = "ET / HTTP/1.1\r\n";
  for (int second = 0; second < 14; second += 2) {
    for (int fd : held) {
      if (!closedByServer(fd)) ::send(fd, drip + (second / 2) % 15, 1, kNoSignal);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  size_t open = 0;
  for (int fd : held) {
    if (!closedByServer(fd)) ++open;
    closeSocket(fd);
  }
  EXPECT_EQ(open, 0u);
  EXPECT_EQ(phone.Get("/api/health")->status, 200);
}

}  // namespace
}  // namespace orbela::testing
