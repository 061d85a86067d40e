// The listener attacked and used through raw sockets: sizes, waits, the connection cap, the
// client's address, the security headers, failures of the handler and stopping.
#include "serve/http/http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "serve/http/static_files.h"

namespace serve {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Port 0 lets the system pick a free port, so tests running side by side do not collide;
// RunningServer::port() tells which. The waits are short to keep the timeout tests quick, and a
// test that holds connections open on purpose raises them.
ListenSettings small_settings() {
  ListenSettings settings;
  settings.address = "127.0.0.1";
  settings.port = 0;
  settings.limits.read_timeout = 300ms;
  settings.limits.idle_timeout = 300ms;
  settings.limits.max_connections = 8;
  settings.limits.threads = 2;
  return settings;
}

// A server on a free port, run on a thread of its own until the fixture ends.
class RunningServer {
 public:
  // Listening happens here, before the thread starts, so that port() is known and clients can
  // connect as soon as the constructor returns, even if run() has not begun. When listening fails
  // no thread is started, and the test has a failure with the reason.
  explicit RunningServer(Handler handler, ListenSettings settings = small_settings())
      : handler_(std::move(handler)) {
    std::string error;
    listening_ = server_.listen(settings, &error);
    EXPECT_TRUE(listening_) << error;
    if (listening_) thread_ = std::thread([this] { server_.run(handler_, 2s); });
  }
  // A std::thread destroyed while joinable ends the program, so the thread is joined here even
  // when a test returns early on a failed ASSERT.
  ~RunningServer() { stop_and_join(); }

  uint16_t port() const { return server_.port(); }
  void stop() { server_.stop(); }
  // May be called more than once: the join is skipped when the thread has been joined or was never
  // started. The destructor calls it again after a test that has already done so.
  void stop_and_join() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  bool joinable() const { return thread_.joinable(); }

 private:
  // The thread uses the handler and the server through `this`. Both must outlive it, which the
  // join in the destructor ensures.
  Handler handler_;
  HttpServer server_;
  bool listening_ = false;
  std::thread thread_;
};

// A parsed reply. The fields stay in the order received, with repeats kept, so that count() can
// show a header sent twice.
struct Reply {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;

  // The value of the first field of that name, or "" when there is none; an absent field and an
  // empty one look the same. `name` has to be in lower case.
  std::string header(const std::string& name) const {
    for (const auto& field : headers) {
      if (field.first == name) return field.second;
    }
    return "";
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& field : headers) n += field.first == name;
    return n;
  }
};

// A client over a plain socket, reading the replies of its requests one after another.
class Client {
 public:
  explicit Client(uint16_t port, const char* source = nullptr) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (source) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      inet_pton(AF_INET, source, &local.sin_addr);
      bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { close(fd_); }
  // A copy would close the same descriptor a second time.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }

  // send may take only a part, so the rest goes out in further rounds. MSG_NOSIGNAL turns writing
  // to a closed connection into a false result instead of a signal that ends the test program.
  bool send_text(std::string_view text) {
    while (!text.empty()) {
      const ssize_t sent = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // The next reply, or nothing when the connection closes or nothing whole comes within 2 s.
  // `head`: the reply to a HEAD request, whose Content-Length announces no bytes.
  std::optional<Reply> read_reply(bool head = false) {
    std::size_t end;
    // Bytes may arrive in any split, so the search starts over on all that is pending after each
    // read.
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill()) return std::nullopt;
    }
    Reply reply;
    const std::string head_text = pending_.substr(0, end);
    // Only the head is taken; what follows it may be this reply's body and the start of the next
    // reply, and stays pending.
    pending_.erase(0, end + 4);
    std::size_t line_end = head_text.find("\r\n");
    const std::string status_line = head_text.substr(0, line_end);
    // "HTTP/1.1 200" is 12 characters long, and the status starts at offset 9.
    if (status_line.size() < 12) return std::nullopt;
    reply.status = std::atoi(status_line.c_str() + 9);
    // line_end is the end of the line before the field being read. On the last field find gives
    // npos, substr then takes the rest, and the loop ends.
    while (line_end != std::string::npos) {
      const std::size_t begin = line_end + 2;
      line_end = head_text.find("\r\n", begin);
      const std::string line = head_text.substr(begin, line_end - begin);
      const std::size_t colon = line.find(':');
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string value = line.substr(colon + 1);
      // For a value of blanks alone the search gives npos, and erase clears the whole string.
      value.erase(0, value.find_first_not_of(' '));
      reply.headers.emplace_back(name, value);
    }
    const std::string length = reply.header("content-length");
    // Without a Content-Length the body counts as empty. In a reply to HEAD the length is
    // announced but no bytes follow, so waiting for them would end in a timeout or swallow the
    // next reply.
    const std::size_t size = head || length.empty() ? 0 : std::stoul(length);
    while (pending_.size() < size) {
      if (!fill()) return std::nullopt;
    }
    reply.body = pending_.substr(0, size);
    pending_.erase(0, size);
    return reply;
  }

  // `more` holds whole header lines, each with its own line end; the blank line that closes the
  // head is added here.
  std::optional<Reply> get(const std::string& target, const std::string& more = "") {
    if (!send_text("GET " + target + " HTTP/1.1\r\nHost: t\r\n" + more + "\r\n")) {
      return std::nullopt;
    }
    return read_reply();
  }

  // True when the server closes the connection within `wait`; bytes it sends are dropped.
  bool closed_within(std::chrono::milliseconds wait) {
    // One deadline for the whole wait, so a server that keeps sending bytes cannot stretch it.
    const auto deadline = Clock::now() + wait;
    while (true) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() < 0) return false;
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char bytes[4096];
      // Zero is an orderly close and a negative result a reset; both count as closed.
      if (recv(fd_, bytes, sizeof bytes, 0) <= 0) return true;
    }
  }

 private:
  // Adds what one recv gives to the pending bytes. False after 2 s of silence, on a close or on an
  // error, which read_reply turns into no reply.
  bool fill() {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 2000) <= 0) return false;
    char bytes[65536];
    const ssize_t got = recv(fd_, bytes, sizeof bytes, 0);
    if (got <= 0) return false;
    pending_.append(bytes, static_cast<std::size_t>(got));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  std::string pending_;
};

// Leaves the status as Response sets it; the tests expect that to be 200.
Response text(const char* body) {
  Response response;
  response.content_type = "text/plain; charset=utf-8";
  response.body = body;
  return response;
}

// Answers with what it was handed, one field a line; "/ten" with ten digits.
Response echo(const Request& request) {
  if (request.path == "/ten") return text("0123456789");
  Response response = text("");
  response.body = "method=" + request.method + "\npath=" + request.path +
                  "\nquery=" + request.query + "\nremote=" + request.remote + "\n";
  // In the order the server hands them over, so tests can match several header lines as one piece
  // of text.
  for (const auto& [name, value] : request.headers) response.body += name + ": " + value + "\n";
  response.body += "body=" + request.body;
  return response;
}

// Compares whole values, so a change of policy in the server has to be made here as well. It looks
// at the first field of each name; that none comes twice is tested elsewhere.
void expect_security_headers(const Reply& reply) {
  EXPECT_EQ(reply.header("content-security-policy"),
            "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
            "frame-ancestors 'none'; form-action 'self'; base-uri 'none'");
  EXPECT_EQ(reply.header("x-content-type-options"), "nosniff");
  EXPECT_EQ(reply.header("referrer-policy"), "same-origin");
  EXPECT_EQ(reply.header("x-frame-options"), "DENY");
  EXPECT_EQ(reply.header("cross-origin-resource-policy"), "same-origin");
}

// `total` counts everything up to and including the closing blank line. The start takes 32 bytes
// and the end 4, so 8193 gives 8157 letters of padding. A total below 36 would wrap around.
std::string request_with_header_of(std::size_t total) {
  const std::string start = "GET / HTTP/1.1\r\nHost: t\r\nX-Pad: ";
  return start + std::string(total - start.size() - 4, 'a') + "\r\n\r\n";
}

// The announced length and the bytes sent agree, so a refusal is due to the size alone.
std::string post_of(std::size_t body_bytes) {
  return "POST /form HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(body_bytes) +
         "\r\n\r\n" + std::string(body_bytes, 'b');
}

// The second figure of statm is the resident size in pages. It covers the whole process, the
// server's threads and the test's clients alike.
std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(HttpServer, KeepsTheConnectionForRequestsOneAfterAnother) {
  RunningServer server(echo);
  Client client(server.port());
  ASSERT_TRUE(client.connected());
  // The second round goes over the same socket, so it is answered only if the server kept the
  // connection open.
  for (int round = 0; round < 2; ++round) {
    const auto reply = client.get("/a/b?x=1");
    ASSERT_TRUE(reply) << "request " << round;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->header("content-type"), "text/plain; charset=utf-8");
    EXPECT_NE(reply->body.find("method=GET\npath=/a/b\nquery=x=1\nremote=127.0.0.1\n"),
              std::string::npos)
        << reply->body;
  }
  // HEAD announces the body's length and sends none of it: the next reply follows at once.
  ASSERT_TRUE(client.send_text("HEAD /ten HTTP/1.1\r\nHost: t\r\n\r\n"));
  const auto head = client.read_reply(true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->header("content-length"), "10");
  // Had the ten digits been sent after all, they would stand before this reply's status line and
  // spoil its parsing.
  const auto after = client.get("/after");
  ASSERT_TRUE(after);
  // "method=GET\n" is 11 characters and "path=/after\n" 12.
  EXPECT_EQ(after->body.substr(0, 23), "method=GET\npath=/after\n");
}

TEST(HttpServer, ConnectionCloseIsHonoured) {
  RunningServer server(echo);
  Client client(server.port());
  const auto reply = client.get("/", "Connection: close\r\n");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_TRUE(client.closed_within(500ms));
}

// Names reach the handler in lower case, and a repeated field stays two entries in their original
// places: neither merged nor sorted. The body is exactly the 7 bytes announced.
TEST(HttpServer, HandsOverHeadersInOrderAndTheBody) {
  RunningServer server(echo);
  Client client(server.port());
  ASSERT_TRUE(client.send_text(
      "POST /form HTTP/1.1\r\nHost: t\r\nX-Second: 2\r\nx-first: 1\r\nX-SECOND: 3\r\n"
      "Content-Length: 7\r\n\r\na=1&b=2"));
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->body.find("host: t\nx-second: 2\nx-first: 1\nx-second: 3\n"
                             "content-length: 7\nbody=a=1&b=2"),
            std::string::npos)
      << reply->body;
}

// In "A%252FB" the "%25" becomes "%", and the "%2F" this leaves is not decoded again. A cut or
// wrong escape and an encoded NUL give an empty path, which still reaches the handler. A plus
// stays a plus, and "%41" in the query stays as written.
TEST(HttpServer, DecodesThePathOnceAndLeavesTheQuery) {
  struct Case {
    const char* target;
    const char* path;
    const char* query;
  };
  const Case cases[] = {
      {"/a%20b", "/a b", ""}, {"/teams/A%252FB.html", "/teams/A%2FB.html", ""},
      {"/x%2Fy", "/x/y", ""}, {"/p?q=%41&r", "/p", "q=%41&r"},
      {"/p+q", "/p+q", ""},   {"/bad%2", "", ""},
      {"/bad%zz", "", ""},    {"/nul%00x", "", ""},
      {"/end%", "", ""},
  };
  // All the targets share one connection, so this also shows that a path that does not decode
  // leaves it open.
  RunningServer server(echo);
  Client client(server.port());
  for (const Case& c : cases) {
    const auto reply = client.get(c.target);
    ASSERT_TRUE(reply) << c.target;
    // The line ends on both sides pin the whole path and query; a longer path with the same start
    // would not match.
    EXPECT_NE(reply->body.find(std::string("\npath=") + c.path + "\nquery=" + c.query + "\n"),
              std::string::npos)
        << c.target << "\n"
        << reply->body;
  }
}

// An absolute-form target gives the path and query, and its authority as the host (the
// target's, over a Host field's); any other form that is not a path names nothing here.
TEST(HttpServer, SplitsTheAbsoluteFormOfATarget) {
  struct Case {
    const char* target;
    bool taken;
    const char* path;
    const char* query;
    const char* authority;
  };
  // The scheme is matched in any case, while the authority keeps its own. An absolute target
  // without a path gives "/". A bad escape leaves the path empty, but the target still counts as
  // taken and its authority is kept; a refused form empties all three.
  const Case cases[] = {
      {"/p?q=1", true, "/p", "q=1", ""},
      {"http://127.0.0.1:8080/app/me", true, "/app/me", "", "127.0.0.1:8080"},
      {"HTTPS://Example.org/a%20b?x=%41", true, "/a b", "x=%41", "Example.org"},
      {"http://t", true, "/", "", "t"},
      {"http://t?q", true, "/", "q", "t"},
      {"http://[::1]:80/p", true, "/p", "", "[::1]:80"},
      {"http://t/bad%zz", true, "", "", "t"},
      {"*", false, "", "", ""},
      {"t:80", false, "", "", ""},
      {"ftp://t/p", false, "", "", ""},
      {"httpx://t/p", false, "", "", ""},
      {"http:/p", false, "", "", ""},
      {"http:///p", false, "", "", ""},
      {"http://:80/p", false, "", "", ""},
      {"http://user@t/p", false, "", "", ""},
      {"p", false, "", "", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that the function overwrites all three, also when it returns
    // false.
    std::string path = "old", query = "old", authority = "old";
    EXPECT_EQ(split_target(c.target, &path, &query, &authority), c.taken) << c.target;
    EXPECT_EQ(path, c.path) << c.target;
    EXPECT_EQ(query, c.query) << c.target;
    EXPECT_EQ(authority, c.authority) << c.target;
  }
}

TEST(HttpServer, TakesTheHostOfAnAbsoluteFormTarget) {
  struct Case {
    const char* host_field;
    const char* headers;  // as the handler sees them
  };
  // A Host field that was sent has its value replaced where it stands; without one, the host is
  // added after the other fields.
  const Case cases[] = {
      {"Host: other\r\n", "host: Example.org:8080\nx-after: 1\n"},
      {"", "x-after: 1\nhost: Example.org:8080\n"},
  };
  RunningServer server(echo);
  Client client(server.port());
  for (const Case& c : cases) {
    ASSERT_TRUE(client.send_text(std::string("GET http://Example.org:8080/a%20b?x=1 HTTP/1.1\r\n") +
                                 c.host_field + "X-After: 1\r\n\r\n"));
    const auto reply = client.read_reply();
    ASSERT_TRUE(reply) << c.host_field;
    EXPECT_EQ(reply->status, 200);
    EXPECT_NE(reply->body.find(std::string("method=GET\npath=/a b\nquery=x=1\nremote=127.0.0.1\n") +
                               c.headers + "body="),
              std::string::npos)
        << c.host_field << "\n"
        << reply->body;
  }
}

TEST(HttpServer, RefusesOversizeAndMalformedRequests) {
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  // The first four cases lie on either side of the limits, which small_settings leaves at their
  // defaults. The gigabyte is only announced and never sent, so the refusal must come from the
  // length itself. The two chunks hold 32768 + 32769 = 65537 bytes, one past 64 KiB, though each
  // alone would fit: the server has to add them up.
  const Case cases[] = {
      {"header of 7 KiB", request_with_header_of(7 * 1024), 200},
      {"header of 8 KiB + 1", request_with_header_of(8 * 1024 + 1), 431},
      {"body of 64 KiB", post_of(64 * 1024), 200},
      {"body of 64 KiB + 1", post_of(64 * 1024 + 1), 413},
      {"announced body of 1 GB", "POST / HTTP/1.1\r\nHost: t\r\nContent-Length: 1000000000\r\n\r\n",
       413},
      {"chunked body past the limit",
       "POST / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n8000\r\n" +
           std::string(0x8000, 'c') + "\r\n8001\r\n" + std::string(0x8001, 'c') + "\r\n0\r\n\r\n",
       413},
      {"field without a colon", "GET / HTTP/1.1\r\nHost t\r\n\r\n", 400},
      {"no version", "GET /\r\nHost: t\r\n\r\n", 400},
      {"bad content length", "POST / HTTP/1.1\r\nHost: t\r\nContent-Length: 1x\r\n\r\n", 400},
      {"bad chunk size", "POST / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       400},
  };
  RunningServer server(echo);
  for (const Case& c : cases) {
    // A connection for each case, because a refusal closes it.
    Client client(server.port());
    // The result is not checked: the server may refuse and close before it has taken the whole
    // request, and the reply is what counts.
    client.send_text(c.request);
    const auto reply = client.read_reply();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->status, c.status) << c.name;
    expect_security_headers(*reply);
    if (c.status != 200) {
      EXPECT_TRUE(client.closed_within(1000ms)) << c.name;
    }
  }
}

// Each request is followed on its socket by a harmless one. A request read one way only is
// answered, and then the second; one that a front could frame or address otherwise is answered
// 400 and its connection closed, so that neither the second nor bytes hidden in the first are
// taken as a request.
TEST(HttpServer, RefusesRequestsAFrontCouldReadOtherwiseAndCloses) {
  struct Case {
    const char* name;
    std::string request;
    int status;
    bool closes;
  };
  // Put after a request whose framing is in doubt. A server that took the first request to end at
  // its head would go on to answer these bytes as one of their own.
  const std::string hidden = "GET /hidden HTTP/1.1\r\nHost: t\r\n\r\n";
  const std::string post = "POST /form HTTP/1.1\r\nHost: t\r\n";
  // The controls matter as much as the refusals: plain chunked in either case, the absolute form
  // and "OPTIONS *" must keep the connection. Two Host fields are refused even when they agree,
  // and "identity" even though its length fits the body.
  const Case cases[] = {
      {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, false},
      {"CHUNKED", post + "Transfer-Encoding: CHUNKED\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, false},
      {"gzip alone", post + "Transfer-Encoding: gzip\r\n\r\n" + hidden, 400, true},
      {"chunked, gzip",
       post + "Transfer-Encoding: chunked, gzip\r\nContent-Length: 0\r\n\r\n" + hidden, 400, true},
      {"xchunked", post + "Transfer-Encoding: xchunked\r\nContent-Length: 0\r\n\r\n" + hidden, 400,
       true},
      {"identity with a length",
       post + "Transfer-Encoding: identity\r\nContent-Length: 3\r\n\r\nabc", 400, true},
      {"chunked, then gzip in a field of its own",
       post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n" + hidden, 400, true},
      {"chunked with a length",
       post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden, 400,
       true},
      {"two Host fields", "GET / HTTP/1.1\r\nHost: t\r\nHost: other\r\n\r\n", 400, true},
      {"the same Host twice", "GET / HTTP/1.1\r\nHost: t\r\nHost: t\r\n\r\n", 400, true},
      {"a Host list", "GET / HTTP/1.1\r\nHost: t, other\r\n\r\n", 400, true},
      {"absolute form", "GET http://t/a HTTP/1.1\r\nHost: t\r\n\r\n", 200, false},
      {"asterisk form", "GET * HTTP/1.1\r\nHost: t\r\n\r\n", 400, true},
      {"authority form", "GET t:80 HTTP/1.1\r\nHost: t\r\n\r\n", 400, true},
      {"another scheme", "GET ftp://t/a HTTP/1.1\r\nHost: t\r\n\r\n", 400, true},
      {"asterisk form of OPTIONS", "OPTIONS * HTTP/1.1\r\nHost: t\r\n\r\n", 200, false},
  };
  RunningServer server(echo);
  for (const Case& c : cases) {
    Client client(server.port());
    // Both requests go out in one piece, so the second may already lie in the server's buffer when
    // the first is refused, and must be dropped with it.
    ASSERT_TRUE(client.send_text(c.request + "GET /second HTTP/1.1\r\nHost: t\r\n\r\n")) << c.name;
    const auto first = client.read_reply();
    ASSERT_TRUE(first) << c.name;
    EXPECT_EQ(first->status, c.status) << c.name << "\n" << first->body;
    const auto second = client.read_reply();
    if (c.closes) {
      EXPECT_FALSE(second) << c.name << ": a second answer\n" << second->body;
      EXPECT_TRUE(client.closed_within(1000ms)) << c.name;
    } else {
      ASSERT_TRUE(second) << c.name;
      // 11 characters of method line and 12 of "path=/second", without the line end.
      EXPECT_EQ(second->body.substr(0, 23), "method=GET\npath=/second") << c.name;
    }
  }
}

TEST(HttpServer, AHeaderFloodIsCutOffWithoutBeingBuffered) {
  RunningServer server(echo);
  { ASSERT_TRUE(Client(server.port()).get("/")); }
  // Measured after one request has been answered, so that what the server sets up for its first
  // connection is not counted as growth.
  const std::size_t before = resident_bytes();
  Client client(server.port());
  ASSERT_TRUE(client.send_text("GET / HTTP/1.1\r\nHost: t\r\nX-Flood: "));
  const std::string chunk(64 * 1024, 'f');
  std::size_t sent = 0;
  while (sent < 20 * 1024 * 1024 && client.send_text(chunk)) sent += chunk.size();
  // The sending stops early only when a send fails, that is once the server has closed. What the
  // socket buffers took counts as sent, so the bound is the whole flood and not the header limit.
  EXPECT_LT(sent, 20u * 1024 * 1024) << "the server read the whole flood";
  // AddressSanitizer keeps freed blocks aside for a while, so its builds get more room; either
  // bound is far below the 20 MB a buffered flood would take.
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t kRoom = std::size_t{12} * 1024 * 1024;
#else
  constexpr std::size_t kRoom = std::size_t{4} * 1024 * 1024;
#endif
  EXPECT_LT(resident_bytes(), before + kRoom);
}

TEST(HttpServer, ClosesASlowClientAfterTheReadTimeout) {
  RunningServer server(echo);
  Client client(server.port());
  // 133 bytes, one about every 50 ms, would take over 6 s. Each byte comes well within the 300 ms,
  // so a timeout that started again with every byte would never end this: the limit has to cover
  // the request as a whole.
  const std::string request = "GET / HTTP/1.1\r\nHost: t\r\nX-Slow: " + std::string(100, 's');
  const auto start = Clock::now();
  bool closed = false;
  for (const char c : request) {
    if (!client.send_text(std::string_view(&c, 1)) || client.closed_within(50ms)) {
      closed = true;
      break;
    }
  }
  const auto took = Clock::now() - start;
  EXPECT_TRUE(closed);
  // A little under the 300 ms set, to allow for the clocks of the two sides; the upper bound
  // leaves room for a slow machine.
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 1500ms);
}

TEST(HttpServer, ClosesAnIdleConnection) {
  RunningServer server(echo);
  Client client(server.port());
  ASSERT_TRUE(client.get("/"));
  // The clock starts once the reply has been read, slightly after the server began to wait, hence
  // again a lower bound below 300 ms.
  const auto start = Clock::now();
  EXPECT_TRUE(client.closed_within(2000ms));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 1500ms);
}

TEST(HttpServer, RefusesConnectionsOverTheCapAndFreesTheirPlaces) {
  ListenSettings settings = small_settings();
  settings.limits.max_connections = 3;
  // With the usual 300 ms the held connections could be closed as idle and free their places
  // before the fourth arrives.
  settings.limits.idle_timeout = 5000ms;
  RunningServer server(echo, settings);
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<Client>(server.port()));
    // An answered request proves that the server has taken the connection; a connect alone may
    // still be waiting in the listen queue.
    ASSERT_TRUE(clients.back()->get("/")) << "connection " << i;
  }
  {
    Client over(server.port());
    const auto reply = over.get("/");
    // The server may answer 503 or just close, and a close can also overtake the answer, so both
    // pass.
    EXPECT_TRUE(!reply || reply->status == 503);
    if (reply) expect_security_headers(*reply);
    EXPECT_TRUE(over.closed_within(1000ms));
  }
  // Destroying the client closes its socket.
  clients.erase(clients.begin());
  bool served = false;
  // The server learns of the close in its own time, so this tries again for about a second, 50
  // waits of 20 ms.
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    Client again(server.port());
    const auto reply = again.get("/");
    served = reply && reply->status == 200;
    if (!served) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(served) << "a closed connection's place was not given back";
}

// One address holding its cap of idle connections leaves room for the others; the trusted front
// carries everyone's requests and is not held to it.
TEST(HttpServer, CapsTheConnectionsOfOneAddressButNotOfTheFront) {
  const struct {
    bool trust_front;
    const char* source;
    bool fourth_served;
  } cases[] = {
      {false, "127.0.0.1", false},
      {true, "127.0.0.1", true},
      {true, "127.0.0.2", false},  // another address on the loopback is not the front
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.trust_front ? "trusting, " : "") + c.source;
    ListenSettings settings = small_settings();
    settings.trust_front = c.trust_front;
    // At most five connections are open here at once, the three held, one more and that of the
    // other address, so a refusal can only come from the cap per address.
    settings.limits.max_connections = 10;
    settings.limits.max_connections_per_address = 3;
    // Long waits: the held connections must outlive the slowest build's run of the test.
    settings.limits.idle_timeout = 5000ms;
    settings.limits.read_timeout = 5000ms;
    RunningServer server(echo, settings);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 3; ++i) {
      clients.push_back(std::make_unique<Client>(server.port(), c.source));
      const auto reply = clients.back()->get("/");
      ASSERT_TRUE(reply) << name << ": connection " << i;
      EXPECT_EQ(reply->status, 200) << name << ": connection " << i;
    }
    {
      Client fourth(server.port(), c.source);
      const auto reply = fourth.get("/");
      if (c.fourth_served) {
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->status, 200) << name;
      } else {
        EXPECT_TRUE(!reply || reply->status == 503) << name << ": " << (reply ? reply->status : 0);
        EXPECT_TRUE(fourth.closed_within(1000ms)) << name;
      }
    }
    // Connects while the three are still held, to show that they take no place from another
    // address.
    Client other(server.port(), "127.0.0.3");
    const auto reply = other.get("/");
    ASSERT_TRUE(reply) << name << ": another address";
    EXPECT_EQ(reply->status, 200) << name << ": another address";

    // A connection that closes gives its address's place back.
    clients.erase(clients.begin());
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
      // From the same address as the held ones, since it is that address's place that must come
      // free.
      Client again(server.port(), c.source);
      const auto again_reply = again.get("/");
      served = again_reply && again_reply->status == 200;
      if (!served) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(served) << name << ": a closed connection's place was not given back";
  }
}

TEST(HttpServer, TakesTheClientAddressFromATrustedFrontOnly) {
  struct Case {
    bool trust_front;
    const char* source;
    const char* headers;
    const char* remote;
  };
  const Case cases[] = {
      {false, "127.0.0.1", "X-Forwarded-For: 203.0.113.7\r\n", "127.0.0.1"},
      {true, "127.0.0.1", "X-Forwarded-For: 203.0.113.7\r\n", "203.0.113.7"},
      {true, "127.0.0.1", "X-Forwarded-For: 198.51.100.1, 203.0.113.7\r\n", "203.0.113.7"},
      {true, "127.0.0.1", "X-Forwarded-For: 198.51.100.1\r\nX-Forwarded-For: 203.0.113.9 \r\n",
       "203.0.113.9"},
      {true, "127.0.0.1", "X-Forwarded-For: 2001:db8::1\r\n", "2001:db8::1"},
      {true, "127.0.0.1", "X-Forwarded-For: not-an-address\r\n", "127.0.0.1"},
      {true, "127.0.0.1", "X-Forwarded-For: 203.0.113.7, evil\r\n", "127.0.0.1"},
      {true, "127.0.0.1", "X-Forwarded-For: 203.0.113.7:80\r\n", "127.0.0.1"},
      {true, "127.0.0.1", "X-Forwarded-For:\r\n", "127.0.0.1"},
      // Another address on the loopback is not the front.
      {true, "127.0.0.2", "X-Forwarded-For: 203.0.113.7\r\n", "127.0.0.2"},
      {false, "127.0.0.1",
       "X-Real-IP: 203.0.113.7\r\nREMOTE_ADDR: 203.0.113.8\r\nForwarded: for=203.0.113.9\r\n",
       "127.0.0.1"},
      {true, "127.0.0.1",
       "X-Real-IP: 203.0.113.7\r\nREMOTE_ADDR: 203.0.113.8\r\nForwarded: for=203.0.113.9\r\n",
       "127.0.0.1"},
  };
  // Two servers that differ in trust_front alone serve all the cases, each case picking its own.
  RunningServer direct(echo);
  ListenSettings fronted = small_settings();
  fronted.trust_front = true;
  RunningServer behind(echo, fronted);
  for (const Case& c : cases) {
    Client client(c.trust_front ? behind.port() : direct.port(), c.source);
    const auto reply = client.get("/", c.headers);
    ASSERT_TRUE(reply) << c.headers;
    // The line ends keep a longer address with the same start from matching, and the echoed
    // X-Forwarded-For line cannot stand in for the remote one.
    EXPECT_NE(reply->body.find(std::string("\nremote=") + c.remote + "\n"), std::string::npos)
        << (c.trust_front ? "trusting " : "") << c.source << "\n"
        << c.headers << reply->body;
  }
}

TEST(HttpServer, PutsTheSecurityHeadersOnEveryAnswerOnce) {
  RunningServer server([](const Request& request) {
    Response response;
    response.status = 404;
    response.body = "none";
    // The handler sets one of the headers itself: its value must win and must not come out twice.
    if (request.path == "/framed") response.headers.emplace_back("X-Frame-Options", "SAMEORIGIN");
    return response;
  });
  Client client(server.port());
  const auto missing = client.get("/missing");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  expect_security_headers(*missing);
  const auto framed = client.get("/framed");
  ASSERT_TRUE(framed);
  EXPECT_EQ(framed->count("x-frame-options"), 1);
  EXPECT_EQ(framed->header("x-frame-options"), "SAMEORIGIN");
  EXPECT_EQ(framed->count("content-security-policy"), 1);

  // The handler here answers 404, so the 400 shows that the server wrote this reply itself, and
  // its own replies need the headers as well.
  Client malformed(server.port());
  malformed.send_text("GET / HTTP/1.1\r\nHost t\r\n\r\n");
  const auto bad = malformed.read_reply();
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  expect_security_headers(*bad);
}

// The handler's field is written in lower case and still recognised, so only the four others are
// added: 1 + 4 = 5, with the handler's first.
TEST(HttpServer, AddSecurityHeadersKeepsTheHandlersOwn) {
  Response response;
  response.headers.emplace_back("content-security-policy", "default-src 'none'");
  add_security_headers(response);
  ASSERT_EQ(response.headers.size(), 5u);
  EXPECT_EQ(response.headers[0].second, "default-src 'none'");
  EXPECT_EQ(response.headers[1],
            std::make_pair(std::string("X-Content-Type-Options"), std::string("nosniff")));
  EXPECT_EQ(response.headers[3].first, "X-Frame-Options");
  EXPECT_EQ(response.headers[4], std::make_pair(std::string("Cross-Origin-Resource-Policy"),
                                                std::string("same-origin")));
  // A second call finds all five present and adds nothing.
  add_security_headers(response);
  EXPECT_EQ(response.headers.size(), 5u);
}

TEST(HttpServer, AnswersAFailingHandlerWith500AndGoesOn) {
  RunningServer server([](const Request& request) -> Response {
    if (request.path == "/throw") throw std::runtime_error("broken");
    // Not a std::exception, so catching those alone would let it escape into the server's thread.
    if (request.path == "/throw-other") throw 7;
    return text("fine");
  });
  Client client(server.port());
  for (const char* target : {"/throw", "/throw-other"}) {
    const auto reply = client.get(target);
    ASSERT_TRUE(reply) << target;
    EXPECT_EQ(reply->status, 500) << target;
    // The text of the exception stays out of what the client sees.
    EXPECT_EQ(reply->body.find("broken"), std::string::npos);
    expect_security_headers(*reply);
  }
  // On the same connection as the two failures, which it has to survive.
  const auto fine = client.get("/");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->body, "fine");
}

TEST(HttpServer, StopFinishesTheRequestInFlightAndReturns) {
  // Set on a server thread and read by the test's, hence atomic. It stands before the server so
  // that it outlives the thread that writes it.
  std::atomic<bool> started{false};
  RunningServer server([&started](const Request&) {
    started = true;
    std::this_thread::sleep_for(300ms);
    return text("done");
  });
  const uint16_t port = server.port();
  // One connection without a request and one being answered: stopping must close the first and let
  // the second finish.
  Client idle(port);
  Client busy(port);
  ASSERT_TRUE(busy.send_text("GET / HTTP/1.1\r\nHost: t\r\n\r\n"));
  while (!started) std::this_thread::sleep_for(5ms);

  const auto start = Clock::now();
  // On a thread of its own, so that the reply is read while the server is stopping, even if stop()
  // should wait.
  std::thread stopper([&server] { server.stop(); });
  const auto reply = busy.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "done");
  EXPECT_TRUE(idle.closed_within(1000ms));
  server.stop_and_join();
  stopper.join();
  // Below the 2 s given to run(), so it returned because the work was done and not because that
  // wait ran out. The handler itself takes 300 ms.
  EXPECT_LT(Clock::now() - start, 1500ms);
  EXPECT_FALSE(Client(port).connected()) << "still accepting after run() returned";
}

TEST(HttpServer, ServesASharedCachedBodyWhole) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("http_server_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string big(2 * 1024 * 1024, '\0');
  // Steps through all 26 letters, as 7 and 26 share no factor, so a piece lost, repeated or moved
  // shows unless its shift is a multiple of 26.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i * 7 % 26);
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // file is served.
  std::ofstream(folder / "big.csv", std::ios::binary) << big;
  // Stands before the server, whose handler holds a reference to it; the server is destroyed first
  // and joins its thread.
  StaticFiles files(folder.string());
  RunningServer server([&files](const Request& request) { return files.serve(request); });
  Client client(server.port());
  for (int round = 0; round < 2; ++round) {
    const auto reply = client.get("/big.csv");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->header("content-type"), "text/csv; charset=utf-8");
    // A plain comparison, because EXPECT_EQ would print both 2 MiB strings on a failure.
    EXPECT_TRUE(reply->body == big) << "round " << round;
  }
  ASSERT_TRUE(client.send_text("HEAD /big.csv HTTP/1.1\r\nHost: t\r\n\r\n"));
  const auto head = client.read_reply(true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->header("content-length"), std::to_string(big.size()));
  // Would fail to parse if any of the file had followed the reply to HEAD.
  const auto after = client.get("/missing");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 404);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace serve
