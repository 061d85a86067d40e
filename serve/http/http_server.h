// The HTTP listener: connections with limits on every size and wait, requests handed to the
// application's handler, and every response given the security headers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "serve/http/http_types.h"

namespace serve {

struct ServerLimits {
  std::size_t header_bytes = 8 * 1024;  // the request line and header fields together
  std::size_t body_bytes = 64 * 1024;
  std::chrono::milliseconds read_timeout{10000};  // to read one whole request once begun
  std::chrono::milliseconds idle_timeout{30000};  // a kept-alive connection with no request
  std::size_t max_connections = 256;              // more are closed at once
  // Open connections from one peer address, so that one client cannot take every place; the
  // trusted front (ListenSettings::trust_front) is not held to it.
  std::size_t max_connections_per_address = 32;
  int threads = 4;  // threads running the handler
};

struct ListenSettings {
  std::string address = "127.0.0.1";
  uint16_t port = 8080;  // 0: any free port (tests)
  // When true, a request whose peer is 127.0.0.1 may name the client's address in its last
  // X-Forwarded-For value (a front such as nginx); otherwise the header is ignored.
  bool trust_front = false;
  ServerLimits limits;
};

using Handler = std::function<Response(const Request&)>;

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Binds and listens; false with the reason in *error.
  bool listen(const ListenSettings& settings, std::string* error);
  /// The port bound (the chosen one when the settings asked for 0).
  uint16_t port() const;
  /// Serves requests with `handler` until stop() is called or SIGINT or SIGTERM comes; then stops
  /// accepting, lets the requests in flight finish (at most `grace`), and returns.
  void run(const Handler& handler, std::chrono::milliseconds grace = std::chrono::seconds(10));
  /// Asks run() to return, from any thread.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Adds to `response` the headers every response carries: Content-Security-Policy (scripts,
/// styles and everything else from the server alone, frame-ancestors 'none', form-action
/// 'self'), X-Content-Type-Options: nosniff, Referrer-Policy: same-origin, X-Frame-Options: DENY,
/// Cross-Origin-Resource-Policy: same-origin.
void add_security_headers(Response& response);

}  // namespace serve
