// The site's folder served as it is: hostile paths, content types, validators, HEAD, reload and
// the page insert.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "serve/http/static_files.h"

namespace serve {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so callers can name nested files directly. The stream is a
// temporary that closes at the end of its statement, so the bytes are written out before a test
// asks for them. Binary mode keeps them exactly as given.
void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A site folder beside files it must never reach:
//   <base>/x, <base>/secret.txt    outside the site
//   <base>/site/...                the site
class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name in the path keep tests that run in parallel from sharing a
    // folder.
    base_ = fs::temp_directory_path() /
            ("http_static_files_test_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id and test name may have left behind.
    fs::remove_all(base_);
    write_file(base_ / "x", "SECRET");
    write_file(base_ / "secret.txt", "SECRET");
    site_ = base_ / "site";
    write_file(site_ / "index.html", "<html><body>home</body></html>");
    write_file(site_ / "style.css", "body{}");
    write_file(site_ / "app.js", "let a;");
    write_file(site_ / "data.json", "{}");
    write_file(site_ / "table.csv", "a,b\n");
    write_file(site_ / "logo.png", "\x89PNG");
    write_file(site_ / "pic.svg", "<svg/>");
    write_file(site_ / "notes.txt", "notes </body>");
    write_file(site_ / "favicon.ico", "ico");
    write_file(site_ / "blob.bin", "blob");
    write_file(site_ / "teams" / "index.html", "<body>teams</body>");
    // The name on disk holds a literal "%2F", not a slash. The request "/teams/A%252FB.html"
    // reaches it by decoding exactly once: "%25" becomes "%", and the "2F" after it stays as it
    // is.
    write_file(site_ / "teams" / "A%2FB.html", "<body>A/B</body>");
    write_file(site_ / "a" / "b", "b");
    fs::create_directories(site_ / "empty");
    // Three links to refuse: to a file outside the site, to a file inside it, and to the parent
    // folder, through which "/up/x" would otherwise reach the outside "x".
    fs::create_symlink(base_ / "secret.txt", site_ / "link_out");
    fs::create_symlink(site_ / "index.html", site_ / "link_in");
    fs::create_directory_symlink(base_, site_ / "up");
    // Opening a FIFO to read normally blocks until a writer appears, so code that opened this one
    // plainly would hang the test instead of failing it.
    mkfifo((site_ / "pipe").c_str(), 0600);
  }
  // remove_all deletes a symlink itself without following it, so "up", which points back at base_,
  // causes no loop.
  void TearDown() override { fs::remove_all(base_); }

  // Calls serve() directly, with no socket. The target goes through split_target, so the tests
  // pass raw targets, with escapes and query, and not ready-made paths.
  static Response get(StaticFiles& files, const std::string& target,
                      const std::string& method = "GET",
                      std::vector<std::pair<std::string, std::string>> headers = {}) {
    Request request;
    request.method = method;
    request.target = target;
    split_target(target, &request.path, &request.query);
    request.headers = std::move(headers);
    request.remote = "127.0.0.1";
    return files.serve(request);
  }

  // Matches the field name exactly, case included, and returns the first hit. An absent header and
  // an empty one both give "".
  static std::string header(const Response& response, const std::string& name) {
    for (const auto& [field, value] : response.headers) {
      if (field == name) return value;
    }
    return "";
  }

  fs::path base_;
  fs::path site_;
};

// Each target must give a plain 404, even where the file exists. "/a/%2e%2e/%2e%2e/x" decodes to
// "/a/../../x", which would climb from site/a to site to base_ and find "x". "/index.html%00"
// would name a real page if the path were cut at the zero byte. "/link_in" is refused although it
// points inside the site, and "/empty" gives no listing.
TEST_F(StaticFilesTest, RefusesEveryPathThatLeavesTheFolderOrHidesItsName) {
  const char* targets[] = {
      "/../x",
      "/%2e%2e/x",
      "/a/%2e%2e/%2e%2e/x",
      "/%2fetc/passwd",
      "/a%2f..%2f..",
      "/a%2F..%2F..%2Fx",
      "/..%5cx",
      "/..%5Cx",
      "/.%2e/x",
      "/..",
      "/a/../../x",
      "/./index.html",
      "/index.html/.",
      "//etc/passwd",
      "//x",
      "/a//b",
      "/x%00.html",
      "/index.html%00",
      "/%252e%252e/x",
      "/bad%zz",
      "index.html",
      "",
      "/link_out",
      "/link_in",
      "/up/secret.txt",
      "/up/x",
      "/empty",
      "/empty/",
      "/pipe",
      "/missing.html",
      "/a/b/",
  };
  StaticFiles files(site_.string());
  for (const char* target : targets) {
    const Response response = get(files, target);
    EXPECT_EQ(response.status, 404) << target;
    // Both files outside the site contain this word, so the check also catches a 404 whose body
    // leaks their content.
    EXPECT_EQ(response.payload().find("SECRET"), std::string::npos) << target;
  }
  // The same names reached the plain way are served.
  EXPECT_EQ(get(files, "/a/b").status, 200);
  EXPECT_EQ(get(files, "/index.html").status, 200);
}

TEST_F(StaticFilesTest, ServesFilesAndFolderIndexesWithTheirTypes) {
  struct Case {
    const char* target;
    const char* type;
    const char* body;
  };
  // The query plays no part in finding the file, and "/teams" answers with the folder's index
  // directly, without a redirect to "/teams/". An extension with no type of its own, such as .bin,
  // falls back to application/octet-stream.
  const Case cases[] = {
      {"/", "text/html; charset=utf-8", "<html><body>home</body></html>"},
      {"/index.html?week=3", "text/html; charset=utf-8", "<html><body>home</body></html>"},
      {"/teams/", "text/html; charset=utf-8", "<body>teams</body>"},
      {"/teams", "text/html; charset=utf-8", "<body>teams</body>"},
      {"/teams/A%252FB.html", "text/html; charset=utf-8", "<body>A/B</body>"},
      {"/style.css", "text/css; charset=utf-8", "body{}"},
      {"/app.js", "text/javascript; charset=utf-8", "let a;"},
      {"/data.json", "application/json", "{}"},
      {"/table.csv", "text/csv; charset=utf-8", "a,b\n"},
      {"/logo.png", "image/png", "\x89PNG"},
      {"/pic.svg", "image/svg+xml", "<svg/>"},
      {"/notes.txt", "text/plain; charset=utf-8", "notes </body>"},
      {"/favicon.ico", "image/x-icon", "ico"},
      {"/blob.bin", "application/octet-stream", "blob"},
  };
  StaticFiles files(site_.string());
  for (int round = 0; round < 2; ++round) {  // read from the folder, then from memory
    for (const Case& c : cases) {
      const Response response = get(files, c.target);
      EXPECT_EQ(response.status, 200) << c.target;
      EXPECT_EQ(response.content_type, c.type) << c.target;
      EXPECT_EQ(response.payload(), c.body) << c.target;
      // "no-cache" lets a browser keep a copy but makes it ask again before each use, which is
      // what the ETag is for.
      EXPECT_EQ(header(response, "Cache-Control"), "no-cache") << c.target;
      EXPECT_FALSE(response.head_only);
    }
  }
}

TEST_F(StaticFilesTest, AnswersAMatchingIfNoneMatchWith304) {
  StaticFiles files(site_.string());
  const Response first = get(files, "/style.css");
  const std::string etag = header(first, "ETag");
  // 16 characters plus two quotes make 18. The assert stops the test here when the header is
  // missing, since front() and back() on an empty string are undefined.
  ASSERT_EQ(etag.size(), 18u) << etag;
  EXPECT_EQ(etag.front(), '"');
  EXPECT_EQ(etag.back(), '"');
  EXPECT_NE(header(get(files, "/app.js"), "ETag"), etag);

  struct Case {
    std::string if_none_match;
    int status;
  };
  // A match may stand anywhere in a list, carry the weak prefix W/, or be "*". The last case
  // strips the quotes, and the bare 16 characters must not match.
  const Case cases[] = {
      {etag, 304}, {"\"0000000000000000\", " + etag, 304}, {"W/" + etag, 304},
      {"*", 304},  {"\"0000000000000000\"", 200},          {etag.substr(1, 16), 200},
  };
  for (const Case& c : cases) {
    const Response response = get(files, "/style.css", "GET", {{"if-none-match", c.if_none_match}});
    EXPECT_EQ(response.status, c.status) << c.if_none_match;
    // The tag is sent with the 304 as well as with the 200.
    EXPECT_EQ(header(response, "ETag"), etag) << c.if_none_match;
    if (c.status == 304) {
      EXPECT_EQ(response.payload(), "") << c.if_none_match;
    }
  }
}

TEST_F(StaticFilesTest, HeadGivesTheHeadersAndOtherMethodsAre405) {
  StaticFiles files(site_.string());
  const Response head = get(files, "/style.css", "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.head_only);
  EXPECT_EQ(head.payload(), "body{}");  // its length is announced; the server sends no bytes
  EXPECT_EQ(head.content_type, "text/css; charset=utf-8");
  // Method names are case-sensitive, so lowercase "get" is refused like the others.
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "get"}) {
    const Response response = get(files, "/style.css", method);
    EXPECT_EQ(response.status, 405) << method;
    EXPECT_EQ(header(response, "Allow"), "GET, HEAD") << method;
  }
}

TEST_F(StaticFilesTest, ReloadServesTheFolderThatReplacedTheOld) {
  StaticFiles files(site_.string());
  const Response before = get(files, "/style.css");
  ASSERT_EQ(before.payload(), "body{}");
  // The site is replaced whole: a new folder renamed into the old one's place.
  write_file(base_ / "next" / "style.css", "body{color:red}");
  write_file(base_ / "next" / "new.html", "<body>new</body>");
  // The old folder must move away first, because a rename onto a folder that isn't empty fails. It
  // lives on as base_/old, so a directory handle kept open across the rename would still lead to
  // the old files.
  fs::rename(site_, base_ / "old");
  fs::rename(base_ / "next", site_);
  files.reload();
  const Response after = get(files, "/style.css");
  EXPECT_EQ(after.payload(), "body{color:red}");
  EXPECT_NE(header(after, "ETag"), header(before, "ETag"));
  EXPECT_EQ(get(files, "/new.html").status, 200);
  // The new folder has no index.html, so a 200 here would mean the old folder was still being
  // served.
  EXPECT_EQ(get(files, "/index.html").status, 404);
  // What was handed out before the reload is still whole.
  EXPECT_EQ(before.payload(), "body{}");
}

TEST_F(StaticFilesTest, PutsTheInsertBeforeThePagesLastBodyEnd) {
  // The first "</body>" sits inside a script string, so an insert placed at the first match would
  // break the script.
  write_file(site_ / "page.html", "<body><script>s='</body>'</script>\n</body></html>\n");
  write_file(site_ / "bare.html", "<p>no end");
  // Serves the same folder without an insert, to give the tags compared at the end.
  StaticFiles plain(site_.string());
  StaticFiles files(site_.string(), "<script src=\"/app/static/me.js\"></script>");
  struct Case {
    const char* target;
    const char* body;
  };
  const Case cases[] = {
      {"/page.html",
       "<body><script>s='</body>'</script>\n<script src=\"/app/static/me.js\"></script></body>"
       "</html>\n"},
      {"/", "<html><body>home<script src=\"/app/static/me.js\"></script></body></html>"},
      {"/bare.html", "<p>no end"},
      {"/notes.txt", "notes </body>"},
  };
  // The second round shows that a repeated request doesn't get the insert twice.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) EXPECT_EQ(get(files, c.target).payload(), c.body) << c.target;
  }
  // The tag must depend on the page as sent, insert included. Otherwise a browser holding the page
  // without it would get a 304 and keep the outdated copy.
  EXPECT_NE(header(get(files, "/page.html"), "ETag"), header(get(plain, "/page.html"), "ETag"));
  // notes.txt contains "</body>" but isn't HTML, so its bytes and its tag stay the same with or
  // without an insert.
  EXPECT_EQ(header(get(files, "/notes.txt"), "ETag"), header(get(plain, "/notes.txt"), "ETag"));
}

// Constructing with a folder that doesn't exist must not throw; each request then gets a 404.
TEST_F(StaticFilesTest, AMissingRootServesNothing) {
  StaticFiles files((base_ / "nowhere").string());
  EXPECT_EQ(get(files, "/").status, 404);
  EXPECT_EQ(get(files, "/index.html").status, 404);
}

}  // namespace
}  // namespace serve
