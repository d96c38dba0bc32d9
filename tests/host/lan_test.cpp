/*
 * Checks how the host picks LAN addresses and ports. Addresses are filtered, then ordered by
 * ipRank with ties kept in input order. Port candidates put the requested ports ahead of a fixed
 * 8080–8099 range without repeating any port. config::parsePort accepts only whole numbers from
 * 1024 to 65535.
 */
#include "host/lan.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/config.h"

namespace orbela::host {
namespace {

TEST(LanAddresses, RankedStablyAfterFiltering) {
  using A = platform::InterfaceAddress;
  std::vector<A> all = {
      {true, false, true, "172.20.0.5"},  {true, true, true, "127.0.0.1"},
      {true, false, true, "10.0.0.7"},    {true, false, true, "169.254.3.4"},
      {false, false, true, "192.168.5.5"},  // interface down
      {true, false, true, ""},               // IPv6
      {true, false, false, "192.168.7.7"},  // no mask
      {true, false, true, "192.168.1.9"},   {true, false, true, "172.16.4.4"},
      {true, false, true, "8.8.8.8"},       {true, false, true, "10.1.1.1"},
  };
  std::vector<std::string> want = {"192.168.1.9", "10.0.0.7", "10.1.1.1",
                                   "172.16.4.4",  "172.20.0.5", "8.8.8.8"};
  EXPECT_EQ(filterLanAddresses(all), want);
}

TEST(LanAddresses, IpRank) {
  // Only 172.16 gets rank 2; 172.17, 172.31 and 100.64 fall to rank 3 with any other address.
  const std::pair<const char*, int> cases[] = {
      {"192.168.0.1", 0}, {"10.9.9.9", 1},   {"172.16.0.1", 2},
      {"172.17.0.1", 3},  {"172.31.1.1", 3}, {"100.64.0.1", 3},
  };
  for (auto [ip, rank] : cases) EXPECT_EQ(ipRank(ip), rank) << ip;
}

TEST(LanPorts, CandidatesInOrder) {
  auto range = [](int from, int to, int skip = 0) {
    std::vector<int> v;
    for (int p = from; p <= to; ++p) {
      if (p != skip) v.push_back(p);
    }
    return v;
  };
  auto join = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // With both arguments 0 only the range remains. A nonzero port comes first, then the second,
  // then the range with those ports skipped. For example, (8090, 8090) lists 8090 once.
  EXPECT_EQ(lanPortCandidates(0, 0), range(8080, 8099));
  EXPECT_EQ(lanPortCandidates(9000, 0), join({9000}, range(8080, 8099)));
  EXPECT_EQ(lanPortCandidates(0, 8085), join({8085}, range(8080, 8099, 8085)));
  EXPECT_EQ(lanPortCandidates(8090, 8090), join({8090}, range(8080, 8099, 8090)));
  EXPECT_EQ(lanPortCandidates(9000, 9001), join({9000, 9001}, range(8080, 8099)));
}

TEST(LanPorts, PortTextRules) {
  // Blanks around the number are allowed. Ports below 1024 or above 65535, signs, decimals,
  // trailing letters and empty text all give 0.
  const std::pair<const char*, int> cases[] = {
      {"8081", 8081}, {" 9000\n", 9000}, {"1024", 1024}, {"65535", 65535}, {"80", 0},
      {"70000", 0},   {"1023", 0},       {"abc", 0},     {"80a", 0},       {"", 0},
      {"-8080", 0},   {"8080.5", 0},
  };
  for (auto [text, port] : cases) EXPECT_EQ(config::parsePort(text), port) << text;
}

}  // namespace
}  // namespace orbela::host
