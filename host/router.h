// The route table as data and what a route handler is given.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/status.h"
#include "store/store.h"

namespace orbela::host {

// Facts of this run that handlers read; final before the first request.
struct ServerState {
  store::Store* store = nullptr;
  int lanPort = 0;
  bool lanOpen = false;
};

// One request as a handler sees it.
struct Exchange {
  const httplib::Request& req;
  httplib::Response& res;
  const httplib::ContentReader* reader;  // null for methods that carry no body
  ServerState& server;
  bool fromLan;
  bool bodyRead = false;  // set once the body has been (or is being) read

  store::Store& store() { return *server.store; }

  // Reads the body, keeping at most `limit` bytes: a longer body arrives cut
  // (`*cut` is set) and the rest is not read, whatever the transfer encoding.
  // False when the connection failed while reading.
  bool readBody(size_t limit, std::string* out, bool* cut = nullptr);

  // Hands the raw (de-chunked) body to `receiver`, also for a request that
  // declares a multipart form, which the library would otherwise parse itself.
  // False when the connection failed or the receiver stopped.
  bool readRaw(const httplib::ContentReceiver& receiver);
};

enum class Methods { kAny, kPostOnly, kGetPost };

// The content types a route's POST body may be declared as. JSON is never one
// that a page elsewhere can send without asking first (and it is never granted).
enum class Body { kAny, kJson, kJsonOrForm };

struct Route {
  std::string_view path;
  bool prefix;  // true: the path and everything below it
  Methods methods;
  std::function<void(Exchange&)> handler;
  Body body = Body::kAny;
};

// Every route of the server, in one table.
const std::vector<Route>& routeTable();

// Finds the route for a path; null for the page route's 404 case.
const Route* findRoute(std::string_view path);

// Runs the matching route (405 for a wrong method, the page route otherwise).
void dispatch(Exchange& ex);

}  // namespace orbela::host
