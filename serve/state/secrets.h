// Random tokens, their stored hashes, and passphrase hashes (Argon2id), from libsodium.
#pragma once

#include <string>

namespace serve {

/// Starts libsodium; false when it cannot be started. Call once before any other function here.
bool start_secrets();
/// 32 random bytes as 43 characters of unpadded base64url: a token for a cookie or an address.
std::string random_token();
/// The hash a token is stored as (BLAKE2b-256, hex). Tokens are never stored as themselves.
std::string token_hash(const std::string& token);
/// How much work a passphrase hash takes.
enum class HashCost {
  kInteractive,  // libsodium's interactive limits (64 MiB, tens of milliseconds): the server's
  kTestsOnly,    // libsodium's minimum limits: for tests alone, never for real passphrases
};

/// The Argon2id hash string of a passphrase (interactive limits); "" when memory runs out.
std::string hash_passphrase(const std::string& passphrase);
/// The same at the given cost; "" when memory runs out.
std::string hash_passphrase(const std::string& passphrase, HashCost cost);
/// True when `passphrase` matches `stored`, a hash_passphrase() result.
bool passphrase_matches(const std::string& passphrase, const std::string& stored);
/// True when the two texts are equal, in a time that does not depend on where they differ.
bool same_secret(const std::string& a, const std::string& b);
/// SHA-256 of `bytes`, 64 lower-case hex digits.
std::string sha256_hex(const std::string& bytes);

}  // namespace serve
