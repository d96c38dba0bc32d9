/*
 * Chooses the LAN addresses to show and the ports to try for the LAN listener. The last port used
 * is kept in a file in the data directory, so the next start tries it early.
 */
#include "host/lan.h"

#include <algorithm>

#include "host/config.h"
#include "host/http_util.h"
#include "store/atomic_file.h"
#include "store/layout.h"
#include "store/shared_reader.h"

namespace orbela::host {

int ipRank(const std::string& ip) {
  if (startsWith(ip, "192.168.")) return 0;
  if (startsWith(ip, "10.")) return 1;
  if (startsWith(ip, "172.16.")) return 2;
  return 3;
}

std::vector<std::string> filterLanAddresses(const std::vector<platform::InterfaceAddress>& all) {
  std::vector<std::string> out;
  for (const auto& a : all) {
    // Entries that are down, loopback, without a mask or not IPv4 are skipped; link-local and
    // loopback addresses are then dropped by prefix.
    if (!a.up || a.loopback || !a.hasMask || a.ipv4.empty()) continue;
    if (startsWith(a.ipv4, "169.254.") || startsWith(a.ipv4, "127.")) continue;
    out.push_back(a.ipv4);
  }
  // stable_sort keeps the system's order among addresses of equal rank.
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& x, const std::string& y) { return ipRank(x) < ipRank(y); });
  return out;
}

std::vector<std::string> localIPs() { return filterLanAddresses(platform::interfaceAddresses()); }

std::vector<int> lanPortCandidates(int envPort, int savedPort) {
  std::vector<int> ports;
  if (envPort > 0) ports.push_back(envPort);
  // A saved port equal to the environment's port is not added twice.
  if (savedPort > 0 && (ports.empty() || savedPort != ports.front())) ports.push_back(savedPort);
  for (int p = config::kDefaultLanPort; p <= config::kLastLanPort; ++p) {
    // Only the first candidate is skipped. With no environment port and a saved port inside the
    // range, that port comes first and is not repeated.
    if (!ports.empty() && p == ports.front()) continue;
    ports.push_back(p);
  }
  return ports;
}

int savedLanPort(const store::Store& store) {
  std::string text;
  // A missing or unreadable file gives 0, which lanPortCandidates treats as no saved port.
  if (!store::readShared(store.dir() / store::layout::kLanPortFile, &text)) return 0;
  return config::parsePort(text);
}

// Failures to create the directory or to write the file are ignored; the port is then not
// remembered.
void rememberLanPort(const store::Store& store, int port) {
  (void)store.ensure();
  (void)store::atomicWrite(store.dir() / store::layout::kLanPortFile, std::to_string(port));
}

}  // namespace orbela::host
