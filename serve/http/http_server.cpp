#include "serve/http/http_server.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace serve {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// The headers every response carries, unless the application set the same field itself.
constexpr std::pair<std::string_view, std::string_view> kSecurityHeaders[] = {
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
     "frame-ancestors 'none'; form-action 'self'; base-uri 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "same-origin"},
    {"X-Frame-Options", "DENY"},
    // The pages, scripts and files are for this server's own pages: another origin may not
    // load them, not even as a script or an image.
    {"Cross-Origin-Resource-Policy", "same-origin"},
};

bool has_header(const Response& response, std::string_view name) {
  return std::any_of(response.headers.begin(), response.headers.end(),
                     [&](const auto& field) { return equal_ignoring_case(field.first, name); });
}

// A header value with a line break or NUL would let its text start a header of its own.
bool safe_value(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

Response plain_answer(int status, const char* text) {
  Response response;
  response.status = status;
  response.content_type = "text/plain; charset=utf-8";
  response.body = text;
  return response;
}

// The client's address as text; an IPv4 peer reached through an IPv6 socket is named as IPv4.
std::string peer_text(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  }
  return address.to_string();
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Whether `peer` is the front trusted to name the client's address.
bool is_front(const std::string& peer, bool trust_front) {
  return trust_front && (peer == "127.0.0.1" || peer == "::1");
}

// The address a trusted front on the loopback names in its last X-Forwarded-For value; the
// peer's own address in every other case.
std::string client_address(const std::string& peer, const Request& request, bool trust_front) {
  if (!is_front(peer, trust_front)) return peer;
  const std::string* last = nullptr;
  for (const auto& field : request.headers) {
    if (field.first == "x-forwarded-for") last = &field.second;
  }
  if (!last) return peer;
  std::string_view value = *last;
  const auto comma = value.rfind(',');
  if (comma != std::string_view::npos) value.remove_prefix(comma + 1);
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(std::string(trimmed(value)), ec);
  if (ec) return peer;
  return peer_text(address);
}

// Whether the last element of a list of transfer codings ("gzip, chunked") is chunked; empty
// elements count for nothing.
bool ends_chunked(std::string_view codings) {
  std::string_view last;
  while (!codings.empty()) {
    const auto comma = codings.find(',');
    const std::string_view element = trimmed(codings.substr(0, comma));
    if (!element.empty()) last = element;
    codings.remove_prefix(comma == std::string_view::npos ? codings.size() : comma + 1);
  }
  return equal_ignoring_case(last, "chunked");
}

// Makes `authority` the request's Host: the host an absolute-form target names wins over a
// Host field.
void name_host(Request& request, const std::string& authority) {
  for (auto& field : request.headers) {
    if (field.first == "host") {
      field.second = authority;
      return;
    }
  }
  request.headers.emplace_back("host", authority);
}

// Beast's parser filling a Request as it goes: the fields in the order sent (Beast's own
// message keeps fields of one name together) and names in lower case. Beast applies its header
// limit to the part of the header not parsed yet, so the limit is lowered by each line parsed
// (counted as "Name: value" and CRLF) to bound the whole header, request line included.
class RequestParser : public http::basic_parser<true> {
 public:
  RequestParser(std::size_t header_bytes, std::size_t body_bytes) : header_bytes_(header_bytes) {
    header_limit(static_cast<std::uint32_t>(header_bytes));
    body_limit(body_bytes);
  }

  Request request;
  bool head = false;
  unsigned version = 11;

 private:
  // Counts `bytes` more of the header; false when the header passes the limit with them.
  bool count(std::size_t bytes, beast::error_code& ec) {
    used_ += bytes;
    if (used_ + 2 > header_bytes_) {  // the empty line that ends the header
      ec = http::error::header_limit;
      return false;
    }
    header_limit(static_cast<std::uint32_t>(header_bytes_ - used_));
    return true;
  }

  void on_request_impl(http::verb method, beast::string_view method_text, beast::string_view target,
                       int version_number, beast::error_code& ec) override {
    // A method, a space, the target, a space, HTTP/1.x and CRLF.
    if (!count(method_text.size() + target.size() + 12, ec)) return;
    request.method = std::string(method_text);
    request.target = std::string(target);
    head = method == http::verb::head;
    version = static_cast<unsigned>(version_number);
  }
  void on_response_impl(int, beast::string_view, int, beast::error_code&) override {}
  void on_field_impl(http::field, beast::string_view name, beast::string_view value,
                     beast::error_code& ec) override {
    if (!count(name.size() + value.size() + 4, ec)) return;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    request.headers.emplace_back(std::move(lower), std::string(value));
  }
  // Refuses what a front could read otherwise than this server. A body it could delimit
  // otherwise would let a request hide in it: Transfer-Encoding is taken only with chunked as
  // its last coding (by Beast's reading and by this one) and without a Content-Length. A
  // request names one host: of two Host fields, or a list in one, a front may take another.
  void on_header_impl(beast::error_code& ec) override {
    std::string codings;  // the Transfer-Encoding fields' lists, joined
    bool coded = false;
    bool sized = false;
    int hosts = 0;
    bool host_list = false;
    for (const auto& [name, value] : request.headers) {
      if (name == "transfer-encoding") {
        codings += ',';
        codings += value;
        coded = true;
      } else if (name == "host") {
        ++hosts;
        host_list = host_list || value.find(',') != std::string::npos;
      }
      sized = sized || name == "content-length";
    }
    if (coded && (sized || !chunked() || !ends_chunked(codings))) {
      ec = http::error::bad_transfer_encoding;
    } else if (hosts > 1 || host_list) {
      ec = http::error::bad_value;
    }
  }
  void on_body_init_impl(const boost::optional<std::uint64_t>& length,
                         beast::error_code&) override {
    if (length) request.body.reserve(static_cast<std::size_t>(*length));
  }
  std::size_t on_body_impl(beast::string_view body, beast::error_code&) override {
    request.body.append(body.data(), body.size());
    return body.size();
  }
  void on_chunk_header_impl(std::uint64_t, beast::string_view, beast::error_code&) override {}
  std::size_t on_chunk_body_impl(std::uint64_t, beast::string_view body,
                                 beast::error_code&) override {
    request.body.append(body.data(), body.size());
    return body.size();
  }
  void on_finish_impl(beast::error_code&) override {}

  std::size_t header_bytes_;
  std::size_t used_ = 0;
};

}  // namespace

void add_security_headers(Response& response) {
  for (const auto& [name, value] : kSecurityHeaders) {
    if (!has_header(response, name)) response.headers.emplace_back(name, value);
  }
}

// What the connections share: the settings, the handler, the counts of open connections (in
// all and per peer address) and a way to reach every connection when the server stops.
struct HttpServer::Impl {
  class Session;

  ListenSettings settings;
  const Handler* handler = nullptr;
  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> open{0};

  // Guards sessions, per_address, stop_requested; signals changes through changed.
  std::mutex mutex;
  std::condition_variable changed;
  bool stop_requested = false;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
  // Open connections of each peer address held to the cap; an address is erased at 0.
  std::unordered_map<std::string, std::size_t> per_address;

  // Declared after what the sessions touch, so that handlers still queued are destroyed first.
  asio::io_context io;
  // The acceptor and its pause share a strand: the accept loop and stopping never overlap.
  tcp::acceptor acceptor{asio::make_strand(io)};
  asio::steady_timer accept_pause{acceptor.get_executor()};

  void accept();
  void refuse(tcp::socket& socket);
  // Counts a connection of `peer`; false, counting nothing, when the address has its cap.
  bool take_place(const std::string& peer) {
    std::lock_guard lock(mutex);
    std::size_t& count = per_address[peer];
    if (count >= settings.limits.max_connections_per_address) {
      if (count == 0) per_address.erase(peer);
      return false;
    }
    ++count;
    return true;
  }
  void request_stop() {
    std::lock_guard lock(mutex);
    stop_requested = true;
    changed.notify_all();
  }
};

// One connection: requests read under the limits, answered one after another.
class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
 public:
  // `counted`: the connection holds one of its address's places, given back when it goes.
  Session(tcp::socket socket, Impl& server, std::string peer, bool counted)
      : stream_(std::move(socket)),
        server_(server),
        buffer_(server.settings.limits.header_bytes + kSlack),
        peer_(std::move(peer)),
        counted_(counted) {}

  ~Session() {
    std::lock_guard lock(server_.mutex);
    server_.sessions.erase(this);
    if (counted_) {
      const auto place = server_.per_address.find(peer_);
      if (place != server_.per_address.end() && --place->second == 0) {
        server_.per_address.erase(place);
      }
    }
    server_.open.fetch_sub(1);
    server_.changed.notify_all();
  }

  void start() {
    {
      std::lock_guard lock(server_.mutex);
      server_.sessions.emplace(this, weak_from_this());
    }
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_next(); });
  }

  // On the session's strand once the server stops: a connection waiting for a request is
  // closed; one reading or answering a request closes after its answer.
  void stop_if_idle() {
    if (idle_) stream_.close();
  }
  beast::tcp_stream::executor_type executor() { return stream_.get_executor(); }

 private:
  // Room past the header limit, so that the parser rather than the buffer reports a long header.
  static constexpr std::size_t kSlack = 4096;
  static constexpr std::size_t kFirstRead = 4096;
  // At most this much of what a refused client goes on sending is read before closing, so that
  // the refusal reaches it instead of being lost to a reset.
  static constexpr std::size_t kDrainBytes = std::size_t{256} * 1024;

  const ServerLimits& limits() const { return server_.settings.limits; }

  void read_next() {
    if (server_.stopping) return stream_.close();
    parser_.emplace(limits().header_bytes, limits().body_bytes);
    if (buffer_.size() > 0) return read_request();
    // Wait for the first byte under the idle limit; the whole request then has read_timeout.
    idle_ = true;
    stream_.expires_after(limits().idle_timeout);
    stream_.async_read_some(buffer_.prepare(std::min(kFirstRead, buffer_.max_size())),
                            [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
                              self->idle_ = false;
                              if (ec) return self->stream_.close();
                              self->buffer_.commit(bytes);
                              self->read_request();
                            });
  }

  void read_request() {
    stream_.expires_after(limits().read_timeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
  }

  void on_read(beast::error_code ec) {
    if (ec == http::error::header_limit ||
        (ec == http::error::buffer_overflow && !parser_->is_header_done())) {
      return refuse(431, "Request header too large.\n");
    }
    if (ec == http::error::body_limit || ec == http::error::buffer_overflow) {
      return refuse(413, "Request body too large.\n");
    }
    if (ec == http::error::end_of_stream || ec == http::error::partial_message) {
      return stream_.close();
    }
    if (ec && ec.category() == http::make_error_code(http::error::bad_method).category()) {
      return refuse(400, "Bad request.\n");
    }
    if (ec) return stream_.close();

    Request request = std::move(parser_->request);
    std::string authority;
    // A path or an http URI; CONNECT and OPTIONS alone may name a host or "*", and are handed
    // on without a path.
    if (!split_target(request.target, &request.path, &request.query, &authority) &&
        request.method != "CONNECT" && request.method != "OPTIONS") {
      return refuse(400, "Bad request.\n");
    }
    if (!authority.empty()) name_host(request, authority);
    request.remote = client_address(peer_, request, server_.settings.trust_front);
    const bool head = parser_->head;
    const bool keep_alive = parser_->keep_alive();
    const unsigned version = parser_->version;
    parser_.reset();

    Response response;
    try {
      response = (*server_.handler)(request);
    } catch (const std::exception&) {
      response = plain_answer(500, "Internal server error.\n");
    } catch (...) {
      response = plain_answer(500, "Internal server error.\n");
    }
    const bool head_only = head || response.head_only;
    send(std::move(response), version, head_only, keep_alive && !server_.stopping);
  }

  void refuse(int status, const char* text) {
    send(plain_answer(status, text), 11, false, false, true);
  }

  void send(Response response, unsigned version, bool head, bool keep_alive, bool drain = false) {
    response_ = std::move(response);
    reply_ = {};
    reply_.version(version);
    reply_.result(static_cast<unsigned>(response_.status));
    const bool bodiless = response_.status == 304 || response_.status == 204;
    if (!bodiless) reply_.set(http::field::content_type, response_.content_type);
    for (const auto& [name, value] : response_.headers) {
      if (!name.empty() && safe_value(name) && safe_value(value)) reply_.insert(name, value);
    }
    for (const auto& [name, value] : kSecurityHeaders) {
      if (!has_header(response_, name)) reply_.set(name, value);
    }
    const std::string& bytes = response_.payload();
    if (!bodiless) {
      reply_.content_length(bytes.size());
      if (!head) reply_.body() = {bytes.data(), bytes.size()};
    }
    reply_.keep_alive(keep_alive);
    // A client that reads its answer slower than this is dropped.
    stream_.expires_after(std::max(limits().read_timeout, limits().idle_timeout));
    http::async_write(
        stream_, reply_,
        [self = shared_from_this(), keep_alive, drain](beast::error_code ec, std::size_t) {
          self->reply_ = {};
          self->response_ = {};
          if (ec) return self->stream_.close();
          if (keep_alive) return self->read_next();
          beast::error_code ignored;
          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
          if (!drain) return self->stream_.close();
          self->drained_ = 0;
          self->buffer_.clear();
          self->stream_.expires_after(self->limits().read_timeout);
          self->drain();
        });
  }

  // Reads and drops what the client still sends after a refusal, up to kDrainBytes.
  void drain() {
    stream_.async_read_some(buffer_.prepare(std::min(kFirstRead, buffer_.max_size())),
                            [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
                              self->drained_ += bytes;
                              if (ec || self->drained_ > kDrainBytes) return self->stream_.close();
                              self->drain();
                            });
  }

  beast::tcp_stream stream_;
  Impl& server_;
  beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  Response response_;  // owns the bytes reply_ points at while it is written
  http::response<http::span_body<const char>> reply_;
  std::string peer_;
  bool counted_;
  std::size_t drained_ = 0;
  bool idle_ = false;
};

void HttpServer::Impl::accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || stopping) return;
    if (ec) {
      // Out of descriptors or the like: wait a little instead of spinning.
      accept_pause.expires_after(std::chrono::milliseconds(50));
      accept_pause.async_wait([this](beast::error_code wait_error) {
        if (!wait_error) accept();
      });
      return;
    }
    boost::system::error_code endpoint_error;
    const auto endpoint = socket.remote_endpoint(endpoint_error);
    const std::string peer = endpoint_error ? std::string() : peer_text(endpoint.address());
    // Every request comes through the front, so it has no cap of its own.
    const bool counted = !is_front(peer, settings.trust_front);
    if (open.fetch_add(1) >= settings.limits.max_connections || (counted && !take_place(peer))) {
      open.fetch_sub(1);
      refuse(socket);
    } else {
      std::make_shared<Session>(std::move(socket), *this, peer, counted)->start();
    }
    accept();
  });
}

// A connection over a cap: a 503 if the socket takes it at once, then closed.
void HttpServer::Impl::refuse(tcp::socket& socket) {
  static constexpr std::string_view kBusy =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
      "Content-Length: 14\r\nConnection: close\r\nX-Content-Type-Options: nosniff\r\n"
      "Referrer-Policy: same-origin\r\nX-Frame-Options: DENY\r\n"
      "Cross-Origin-Resource-Policy: same-origin\r\n"
      "Content-Security-Policy: default-src 'self'; script-src 'self'; style-src 'self'; "
      "img-src 'self' data:; frame-ancestors 'none'; form-action 'self'; base-uri 'none'\r\n"
      "\r\nServer busy.\r\n";
  boost::system::error_code ec;
  socket.non_blocking(true, ec);
  if (!ec) socket.write_some(asio::buffer(kBusy.data(), kBusy.size()), ec);
  socket.shutdown(tcp::socket::shutdown_both, ec);
  socket.close(ec);
}

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(const ListenSettings& settings, std::string* error) {
  impl_->settings = settings;
  if (impl_->settings.limits.threads < 1) impl_->settings.limits.threads = 1;
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(settings.address, ec);
  if (ec) {
    *error = "not an IP address: " + settings.address;
    return false;
  }
  const tcp::endpoint endpoint(address, settings.port);
  auto& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (!ec) return true;
  *error = "cannot listen at " + settings.address + ":" + std::to_string(settings.port) + ": " +
           ec.message();
  acceptor.close(ec);
  return false;
}

uint16_t HttpServer::port() const {
  boost::system::error_code ec;
  const auto endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void HttpServer::run(const Handler& handler, std::chrono::milliseconds grace) {
  Impl& impl = *impl_;
  impl.handler = &handler;
  asio::signal_set signals(impl.io, SIGINT, SIGTERM);
  signals.async_wait([&impl](beast::error_code ec, int) {
    if (!ec) impl.request_stop();
  });
  if (impl.acceptor.is_open()) asio::post(impl.acceptor.get_executor(), [&impl] { impl.accept(); });

  std::vector<std::thread> threads;
  for (int i = 0; i < impl.settings.limits.threads; ++i) {
    threads.emplace_back([&impl] { impl.io.run(); });
  }

  std::unique_lock lock(impl.mutex);
  impl.changed.wait(lock, [&impl] { return impl.stop_requested; });

  // Stop accepting, close the connections waiting for a request, and let the others finish
  // the request they are on.
  impl.stopping = true;
  std::vector<std::shared_ptr<Impl::Session>> live;
  for (const auto& entry : impl.sessions) {
    if (auto session = entry.second.lock()) live.push_back(std::move(session));
  }
  lock.unlock();
  asio::post(impl.acceptor.get_executor(), [&impl] {
    beast::error_code ec;
    impl.acceptor.close(ec);
    impl.accept_pause.cancel();
  });
  asio::post(impl.io, [&signals] {
    beast::error_code ec;
    signals.cancel(ec);
  });
  for (auto& session : live) {
    asio::post(session->executor(), [session] { session->stop_if_idle(); });
  }
  live.clear();

  lock.lock();
  impl.changed.wait_for(lock, grace, [&impl] { return impl.open.load() == 0; });
  lock.unlock();
  impl.io.stop();
  for (auto& thread : threads) thread.join();
  impl.handler = nullptr;
}

void HttpServer::stop() {
  impl_->request_stop();
}

}  // namespace serve
