// record_size: loads a league as diamax does and adds up the memory its player records take.
//
//   record_size FOLDER [DATAFILE [WEEKS]]
//
// Changes into FOLDER, sets up the player database for weeks 1 to WEEKS (default 30), reads
// DATAFILE (default league.dat) and walks the database. A player's block is one allocation: the
// record, one interval record per week and the two names with their terminating NULs. Prints
//
//   players N
//   record_bytes SIZEOF_PLAYERSTATNODE
//   interval_bytes SIZEOF_INTERVALRECORD
//   intervals WEEKS
//   block_bytes_average BYTES
//   total_bytes BYTES
//
// The messages the data files give go to standard error, as in diamax.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "league/season.h"
#include "playerdb/player_db.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "Usage: record_size FOLDER [DATAFILE [WEEKS]]\n");
    return 2;
  }
  const char* data_file = argc > 2 ? argv[2] : "league.dat";
  int weeks = argc > 3 ? std::atoi(argv[3]) : 30;
  if (weeks <= 0 || weeks > 32767) {
    std::fprintf(stderr, "record_size: WEEKS must be a number from 1 to 32767\n");
    return 2;
  }
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  Season season(static_cast<int16_t>(weeks));
  Diagnostics diag(stderr);
  FileRegistry files;
  if (Interpreter(season, diag, files).parse_data(data_file) == 0) {
    std::fprintf(stderr, "record_size: %s did not read to the end\n", data_file);
    return 1;
  }
  const PlayerDb& db = season.players;
  std::size_t intervals = db.interval_count();
  // The record and its interval records, then the names with their NULs.
  const std::size_t block_fixed = sizeof(PlayerStatNode) + intervals * sizeof(IntervalRecord);
  long long players = 0;
  long long total_bytes = 0;
  db.walk([&](const PlayerStatNode& node) {
    std::size_t names = std::strlen(node.last_name) + 1 + std::strlen(node.first_name) + 1;
    total_bytes += static_cast<long long>(block_fixed + names);
    ++players;
    return true;
  });

  std::printf("players %lld\n", players);
  std::printf("record_bytes %zu\n", sizeof(PlayerStatNode));
  std::printf("interval_bytes %zu\n", sizeof(IntervalRecord));
  std::printf("intervals %zu\n", intervals);
  std::printf("block_bytes_average %.2f\n",
              players > 0 ? static_cast<double>(total_bytes) / static_cast<double>(players) : 0.0);
  std::printf("total_bytes %lld\n", total_bytes);
  return 0;
}
