// What every command handler is given: the season it changes, where its messages go, the files of
// the run, and its own row of the command table.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "league/season.h"

struct CommandContext;

/// Does one command: word 0 is the command word as written. Nonzero goes on, 0 stops the run.
using CommandHandler = int16_t (*)(CommandContext& context, int16_t count, char** words);

struct CommandEntry {
  const char* name;
  const char* help;
  CommandHandler handler;
};

struct CommandContext {
  Season& season;
  Diagnostics& diag;
  FileRegistry& files;
  const CommandEntry* command = nullptr;  // the row whose handler runs

  /// Writes the usage error lines of the running command and returns 1.
  int16_t usage_error() const { return diag.usage_error(command->name, command->help); }
};
