// The LAN side: which port to try, which addresses to show.
#pragma once

#include <string>
#include <vector>

#include "host/platform.h"
#include "store/store.h"

namespace orbela::host {

// 0 for "192.168.", 1 for "10.", 2 for "172.16.", 3 otherwise.
int ipRank(const std::string& ip);

// The LAN IPv4 addresses of up, non-loopback interfaces (link-local and
// loopback addresses dropped), stably ordered by ipRank.
std::vector<std::string> filterLanAddresses(const std::vector<platform::InterfaceAddress>& all);
std::vector<std::string> localIPs();

// Ports to try in order: the environment's, the remembered one, 8080..8099.
std::vector<int> lanPortCandidates(int envPort, int savedPort);

int savedLanPort(const store::Store& store);
void rememberLanPort(const store::Store& store, int port);

}  // namespace orbela::host
