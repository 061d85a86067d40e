// Tokens, their hashes, passphrase hashes and the comparison of secrets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "serve/state/secrets.h"

namespace serve {
namespace {

using namespace std::string_literals;

// SetUp runs before each test, so start_secrets must succeed when called again in the same
// process. If it fails, the ASSERT keeps the test's body from running.
class SecretsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(start_secrets()); }
};

// Each character is one of 64 and carries 6 bits, so 43 of them hold up to 258 bits: room for 32
// bytes in URL-safe base64 without padding.
TEST_F(SecretsTest, TokensAre43UrlSafeCharactersAndNeverRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string token = random_token();
    ASSERT_EQ(token.size(), 43u) << token;
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789-_"),
              std::string::npos)
        << token;
    // insert reports false in second when the token is already in the set.
    EXPECT_TRUE(seen.insert(token).second) << token;
  }
}

TEST_F(SecretsTest, DigestsMatchPublishedVectors) {
  // Both digests are compared as lower-case hex text, 64 digits for 32 bytes.
  struct Case {
    std::string input;
    std::string blake2b_256;
    std::string sha256;
  };
  const Case cases[] = {
      {"", "0e5751c026e543b2e8ab2eb06099daa1d1e5df47778f7787faab45cdf12fe3a8",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(token_hash(c.input), c.blake2b_256) << c.input;
    EXPECT_EQ(sha256_hex(c.input), c.sha256) << c.input;
  }
  // Every byte counts, a NUL included.
  EXPECT_NE(sha256_hex("a\0b"s), sha256_hex("a"));
  EXPECT_NE(token_hash("a\0b"s), token_hash("a"));
}

TEST_F(SecretsTest, PassphraseHashIsArgon2idAtInteractiveCostAndSalted) {
  const std::string first = hash_passphrase("correct horse battery");
  const std::string second = hash_passphrase("correct horse battery");
  ASSERT_FALSE(first.empty());
  // Argon2id, 64 MiB, 2 passes: libsodium's interactive limits.
  EXPECT_EQ(first.rfind("$argon2id$v=19$m=65536,t=2,", 0), 0u) << first;
  // The same passphrase gives two different strings because each hash has a salt of its own. The
  // salt and the costs are kept in the string, so both still match.
  EXPECT_NE(first, second);
  EXPECT_TRUE(passphrase_matches("correct horse battery", first));
  EXPECT_TRUE(passphrase_matches("correct horse battery", second));
}

TEST_F(SecretsTest, PassphraseMatchesOnlyTheSameBytes) {
  const std::string secret = "pass\0word with a NUL"s;
  const std::string stored = hash_passphrase(secret, HashCost::kTestsOnly);
  ASSERT_FALSE(stored.empty());
  EXPECT_TRUE(passphrase_matches(secret, stored));
  // "pass" is what a comparison that stops at the NUL would see, so it must not match the longer
  // secret.
  for (const std::string& wrong : {"pass"s, "pass\0word with a nul"s, secret + " "s, ""s}) {
    EXPECT_FALSE(passphrase_matches(wrong, stored)) << wrong;
  }
  // What is not a hash never matches, nor does a hash with bytes after a NUL.
  for (const std::string& bad : {""s, "garbage"s, stored + "\0x"s, stored.substr(0, 20)}) {
    EXPECT_FALSE(passphrase_matches(secret, bad)) << bad;
  }
}

TEST_F(SecretsTest, SameSecretComparesEveryByteAndTheLength) {
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  const Case cases[] = {
      {"", "", true},
      {"abcdef", "abcdef", true},
      {"abcdef", "xbcdef", false},
      {"abcdef", "abcdex", false},
      {"abc", "abcdef", false},
      {"abc\0d"s, "abc\0e"s, false},
      {"abc\0d"s, "abc\0d"s, true},
      {"abc", "", false},
  };
  for (const Case& c : cases) {
    // Each pair is compared in both orders, because a check that walks the length of one argument
    // could accept a prefix in one order and refuse it in the other.
    EXPECT_EQ(same_secret(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(same_secret(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace serve
