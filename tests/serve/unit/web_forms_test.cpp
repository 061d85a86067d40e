// What the application reads from a request before any page sees it: form fields, the cookie,
// the server's own address; and the weekly deadline it shows on every form.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "serve/web/cookies.h"
#include "serve/web/deadline.h"
#include "serve/web/form_fields.h"
#include "serve/web/server_url.h"
#include "tests/serve/unit/web_fixture.h"

namespace serve {
namespace {

// A '+' reads as a blank and %2B as a plus, so a value that holds a real plus must be sent
// encoded. get() gives an empty string for "empty=", so has() is the call that tells a field that
// was sent from one that was not.
TEST(FormFields, DecodesEachNameAndValueOnce) {
  FormFields fields;
  std::string error;
  ASSERT_TRUE(fields.parse("name=J+Smith&note=%2541%3C&empty=&bare&csrf=a%2Bb", &error)) << error;
  EXPECT_EQ(fields.get("name"), "J Smith");
  EXPECT_EQ(fields.get("note"), "%41<");  // %25 is '%', and the %41 it leaves stays as it is
  EXPECT_EQ(fields.get("empty"), "");
  EXPECT_TRUE(fields.has("bare"));
  EXPECT_EQ(fields.get("csrf"), "a+b");
  EXPECT_FALSE(fields.has("missing"));
}

TEST(FormFields, RefusesWhatCannotBeReadOne) {
  // In order: no hex digit, one digit, a digit that is not hex, a bad escape in the name, a name
  // given twice, and an escape cut short at the end.
  const char* const kBad[] = {"a=%", "a=%4", "a=%G1", "%zz=1", "a=1&a=2", "x=%0"};
  for (const char* text : kBad) {
    FormFields fields;
    std::string error;
    EXPECT_FALSE(fields.parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    // A refusal leaves no field behind, not even those read before the fault: in "a=1&a=2" the
    // first pair is good by itself.
    EXPECT_TRUE(fields.all().empty()) << text;
  }
}

TEST(FormFields, TakesAtMostSixtyFourFields) {
  std::string text;
  // Gives f0=1&f1=1 and so on to f63=1; the '&' goes before every field but the first.
  for (int i = 0; i < 64; ++i) text += (i ? "&f" : "f") + std::to_string(i) + "=1";
  FormFields fields;
  std::string error;
  EXPECT_TRUE(fields.parse(text, &error));
  EXPECT_TRUE(fields.has("f63"));
  // f64 is the 65th field, and the body is refused rather than cut down to 64.
  EXPECT_FALSE(fields.parse(text + "&f64=1", &error));
}

TEST(Cookies, FindsTheSessionAmongOthers) {
  EXPECT_EQ(cookie_value("a=1; diamax_session=tok-en_1; b=2", "diamax_session"), "tok-en_1");
  // The name must match whole: one cookie has a letter before it, the other a letter after.
  EXPECT_EQ(cookie_value("xdiamax_session=1; diamax_sessionx=2", "diamax_session"), "");
  EXPECT_EQ(cookie_value("", "diamax_session"), "");
}

TEST(Cookies, SessionCookieCarriesItsAttributes) {
  // The whole text is compared, so the order of the attributes is fixed too. Secure comes only
  // with the second argument true, since browsers send such a cookie back over HTTPS alone.
  EXPECT_EQ(session_cookie("T", false), "diamax_session=T; HttpOnly; SameSite=Strict; Path=/");
  EXPECT_EQ(session_cookie("T", true),
            "diamax_session=T; HttpOnly; SameSite=Strict; Path=/; Secure");
  // Max-Age=0 makes the browser drop the cookie at once.
  std::string cleared = cleared_session_cookie(true);
  EXPECT_EQ(cleared.rfind("diamax_session=;", 0), 0u) << cleared;
  EXPECT_NE(cleared.find("Max-Age=0"), std::string::npos);
  EXPECT_NE(cleared.find("; Secure"), std::string::npos);
}

TEST(ServerUrlTest, OriginAndHostOfTheAddress) {
  struct Case {
    const char* text;
    const char* origin;
    const char* authority;
  };
  // The origin and authority must have the form browsers send in Origin and Host, as they are
  // compared with those: host in lower case, no closing slash, and no port where it is the
  // scheme's default, as 443 is for https. An IPv6 host keeps its brackets.
  const Case kCases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "127.0.0.1:8080"},
      {"https://League.Example.org/", "https://league.example.org", "league.example.org"},
      {"https://league.example.org:443", "https://league.example.org", "league.example.org"},
      {"http://[::1]:8080", "http://[::1]:8080", "[::1]:8080"},
  };
  for (const Case& c : kCases) {
    ServerUrl url;
    std::string error;
    ASSERT_TRUE(parse_server_url(c.text, &url, &error)) << c.text << ": " << error;
    EXPECT_EQ(url.origin, c.origin) << c.text;
    EXPECT_EQ(url.authority, c.authority) << c.text;
  }
  // A scheme other than http or https, no host, a path after the host, and no scheme.
  for (const char* bad : {"ftp://x", "http://", "http://host/app", "host:80"}) {
    ServerUrl url;
    std::string error;
    EXPECT_FALSE(parse_server_url(bad, &url, &error)) << bad;
  }
}

TEST(ServerUrlTest, TheListeningAddressAsAUrl) {
  EXPECT_EQ(listening_url("127.0.0.1", 8080).url, "http://127.0.0.1:8080");
  EXPECT_EQ(listening_url("0.0.0.0", 18471).authority, "0.0.0.0:18471");
  // Without brackets the colons of an IPv6 address would run into the one before the port.
  EXPECT_EQ(listening_url("::1", 8081).url, "http://[::1]:8081");
}

using ServedUrl = web_fixture::WebTest;

// --invite opens the store beside the running server's: it reads the URL the server recorded.
TEST_F(ServedUrl, InvitesNameTheUrlTheServerRecorded) {
  ServerUrl fallback = listening_url("127.0.0.1", 8080);
  // Nothing is recorded in a fresh store, so the fallback comes back.
  EXPECT_EQ(recorded_url(*store_, fallback).url, fallback.url);

  ServerUrl served;
  std::string error;
  ASSERT_TRUE(parse_server_url("https://league.example.org", &served, &error)) << error;
  ASSERT_TRUE(record_served_url(*store_, served));
  // A second Store on the same folder, with the first still open: the URL has to pass through what
  // is stored, not through the memory of one object.
  std::unique_ptr<Store> beside = Store::open(folder_ + "/.diamax-serve", &error);
  ASSERT_TRUE(beside) << error;
  ServerUrl read = recorded_url(*beside, fallback);
  EXPECT_EQ(read.url, "https://league.example.org");
  EXPECT_EQ(read.origin, served.origin);

  // A later start at another address replaces it.
  ASSERT_TRUE(record_served_url(*store_, listening_url("127.0.0.1", 18471)));
  // The second store was opened before this change and sees it without being opened again.
  EXPECT_EQ(recorded_url(*beside, fallback).url, "http://127.0.0.1:18471");

  // A value that does not read as a URL is not used.
  ASSERT_TRUE(store_->set_value("served_url", "league.example.org/app"));
  // set_value writes the text past record_served_url, so the reader has to check it: it has no
  // scheme.
  EXPECT_EQ(recorded_url(*beside, fallback).url, fallback.url);
}

// Deadlines are reckoned in the server's local time, so the tests pin the zone to UTC and put the
// old one back afterwards for the tests that follow in the same process.
class DeadlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    // Copied, because setenv may invalidate the pointer getenv returned. The flag keeps an unset
    // TZ apart from an empty one.
    old_tz_ = tz ? tz : "";
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ.
    tzset();
  }
  void TearDown() override {
    if (had_tz_) {
      setenv("TZ", old_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::string old_tz_;
  bool had_tz_ = false;
};

// 2027-01-06 was a Wednesday; 2027-01-10 a Sunday.
constexpr Clock kWednesdayNoon = 1799236800;  // 2027-01-06 12:00 UTC
// Four days on from Wednesday the 6th is Sunday the 10th.
constexpr Clock kSundayNoon = kWednesdayNoon + 4 * 86400;
constexpr Clock kDay = 86400;

TEST_F(DeadlineTest, TheFirstSuchMomentAfterTheWeekWasSeen) {
  Settings sunday_noon;
  // Day 0 is Sunday and the minutes count from midnight, so 12 * 60 is noon.
  sunday_noon.deadline_day = 0;
  sunday_noon.deadline_minute = 12 * 60;
  EXPECT_EQ(deadline_after(sunday_noon, kWednesdayNoon), kSundayNoon);
  // Seen at the very moment: the deadline is a week later.
  EXPECT_EQ(deadline_after(sunday_noon, kSundayNoon), kSundayNoon + 7 * kDay);
  // Seen on Sunday morning: that noon.
  EXPECT_EQ(deadline_after(sunday_noon, kSundayNoon - 3600), kSundayNoon);
  // Settings as they are made hold no deadline, and 0 stands for that.
  Settings none;
  EXPECT_EQ(deadline_after(none, kWednesdayNoon), 0);
}

TEST_F(DeadlineTest, WhatTheFormsSay) {
  Settings sunday_noon;
  sunday_noon.deadline_day = 0;
  sunday_noon.deadline_minute = 12 * 60;
  // The second argument is when the week was first seen, the third is the present moment, and the
  // last is the week's number.
  EXPECT_EQ(deadline_text(sunday_noon, kWednesdayNoon, kWednesdayNoon + kDay, 5),
            "Moves close Sunday 12:00 (server time)");
  // The deadline's own second is already closed; the one before it is still open.
  EXPECT_FALSE(moves_closed(sunday_noon, kWednesdayNoon, kSundayNoon - 1));
  EXPECT_TRUE(moves_closed(sunday_noon, kWednesdayNoon, kSundayNoon));
  EXPECT_EQ(deadline_text(sunday_noon, kWednesdayNoon, kSundayNoon, 5),
            "Closed: moves now wait for week 6");
  EXPECT_EQ(deadline_text(Settings{}, kWednesdayNoon, kSundayNoon, 5), "No deadline");
  EXPECT_EQ(local_time_text(kWednesdayNoon + 5 * 60), "2027-01-06 12:05");
}

}  // namespace
}  // namespace serve
