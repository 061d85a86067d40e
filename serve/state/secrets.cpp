/*
 * Wraps libsodium for random tokens, hashes and comparisons, giving results as plain strings.
 * start_secrets() must succeed before the rest is used. Passphrases get a slow, salted hash that
 * carries its own settings, while tokens and file bytes get fast unsalted ones, so equal input
 * gives equal text.
 */
#include "serve/state/secrets.h"

#include <sodium.h>

#include <cstring>

namespace serve {

namespace {

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  // Two digits for each byte and one place for the NUL that sodium_bin2hex() writes: 32 bytes need
  // 65 places, and pop_back() leaves 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

bool start_secrets() {
  // sodium_init() gives 1 when it has already run, so a repeated call also succeeds.
  return sodium_init() >= 0;
}

std::string random_token() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // The length macro counts the closing NUL: 32 bytes make 43 characters, so 44 places, and the
  // resize below drops the last.
  std::string text(sodium_base64_ENCODED_LEN(sizeof bytes, kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, sizeof bytes, kVariant);
  text.resize(std::strlen(text.c_str()));
  sodium_memzero(bytes, sizeof bytes);
  return text;
}

std::string token_hash(const std::string& token) {
  unsigned char hash[32];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return to_hex(hash, sizeof hash);
}

std::string hash_passphrase(const std::string& passphrase) {
  return hash_passphrase(passphrase, HashCost::kInteractive);
}

std::string hash_passphrase(const std::string& passphrase, HashCost cost) {
  const bool least = cost == HashCost::kTestsOnly;
  const unsigned long long ops =
      least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const std::size_t memory =
      least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, passphrase.data(), passphrase.size(), ops, memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    // Hashing fails mostly when the memory cannot be had. Callers must check for the empty text,
    // which passphrase_matches() never accepts.
    return "";
  }
  return out;
}

bool passphrase_matches(const std::string& passphrase, const std::string& stored) {
  // The stored text is read as a C string: one with a NUL inside or too long is no hash.
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES ||
      stored.find('\0') != std::string::npos) {
    return false;
  }
  // The cost and salt are read from the stored text, so hashes made at either HashCost can be
  // checked here.
  return crypto_pwhash_str_verify(stored.c_str(), passphrase.data(), passphrase.size()) == 0;
}

bool same_secret(const std::string& a, const std::string& b) {
  // Only the lengths are told apart early; the bytes are compared in constant time.
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string sha256_hex(const std::string& bytes) {
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return to_hex(hash, sizeof hash);
}

}  // namespace serve
