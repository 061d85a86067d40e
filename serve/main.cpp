// diamax-serve: the league's web server. Owners sign in and submit their roster moves, the
// commissioner approves them, each approved move is appended to the last data file, and the
// league's site is served beside the server's own pages.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "serve/http/http_server.h"
#include "serve/league/data_file_writer.h"
#include "serve/league/loaded_league.h"
#include "serve/state/secrets.h"
#include "serve/state/store.h"
#include "serve/web/app.h"
#include "serve/web/league_watcher.h"
#include "serve/web/server_url.h"

namespace {

constexpr const char* kVersion = "1.2";

void usage(std::FILE* out) {
  std::fputs(
      "Usage: diamax-serve [-p PORT] [-a ADDRESS] [-w N] [--front] [--secure] [--url URL] "
      "datafile ...\n"
      "       diamax-serve --invite TEAM|commissioner [-p PORT] [-a ADDRESS] [--url URL] "
      "datafile ...\n"
      "Serves the league's site and its owners' roster moves; approved moves are appended to\n"
      "the last data file.\n"
      "  -p PORT       the port to listen on (default: 8080)\n"
      "  -a ADDRESS    the address to listen on (default: 127.0.0.1)\n"
      "  -w N          the season has N weeks (default: 30)\n"
      "  --front       requests from 127.0.0.1 may name the client in X-Forwarded-For\n"
      "  --secure      cookies only over HTTPS (behind a TLS front)\n"
      "  --url URL     the address people use (default: http://ADDRESS:PORT)\n"
      "  --invite TEAM prints a one-time sign-up address for TEAM's owner, or the commissioner,\n"
      "                at the URL the server last started with unless -p, -a or --url is given\n"
      "  --help        this text\n"
      "  --version     the version\n",
      out);
}

// What scan() gathers from the command line. The defaults here stand for options that are not
// given; an empty url means that main() works the address out itself.
struct Options {
  serve::ListenSettings listen;
  int weeks = 30;
  bool secure = false;
  std::string url;
  bool listen_given = false;  // -p or -a named
  bool invite = false;
  std::string invite_team;
  std::vector<std::string> data_files;
};

// Reads a whole decimal number within low and high. No digits at all, or anything after them as in
// "80x", is refused. A number too large for long comes back from strtol as the largest long, which
// the callers' upper bounds of 65535 and 32767 turn away. *out is written only on success.
bool number(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

// 0 to go on; otherwise the exit status of a run that ends here (-1: ended well).
int scan(int argc, char** argv, Options& options) {
  // Declared outside the loop because the second loop below goes on from where the options ended.
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      // Steps past the "--" itself, so that the words after it are taken as data files even when
      // they begin with a dash.
      ++i;
      break;
    }
    if (arg == "--help") {
      usage(stdout);
      return -1;
    }
    if (arg == "--version") {
      std::printf("diamax-serve %s\n", kVersion);
      return -1;
    }
    if (arg == "--front") {
      options.listen.trust_front = true;
      continue;
    }
    if (arg == "--secure") {
      options.secure = true;
      continue;
    }
    // The first word that is no option ends the options, and a lone "-" counts as such a word.
    // Whatever follows is a file name: in "a.dat -p 80" all three words become data files.
    if (arg.size() < 2 || arg[0] != '-') break;
    bool takes_value =
        arg == "-p" || arg == "-a" || arg == "-w" || arg == "--url" || arg == "--invite";
    if (!takes_value) {
      std::fprintf(stderr, "diamax-serve: unknown option %s\n", argv[i]);
      usage(stderr);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "diamax-serve: option %s needs a value\n", argv[i]);
      usage(stderr);
      return 2;
    }
    // Moves i onto the value, so the loop's own step then passes it. The value is taken as it
    // stands, even when it looks like an option: "-a --front" sets the address to "--front".
    const char* value = argv[++i];
    long parsed = 0;
    if (arg == "-p" || arg == "-a") options.listen_given = true;
    if (arg == "-p") {
      if (!number(value, 0, 65535, &parsed)) {
        std::fprintf(stderr, "diamax-serve: not a port: %s\n", value);
        return 2;
      }
      options.listen.port = static_cast<uint16_t>(parsed);
    } else if (arg == "-a") {
      options.listen.address = value;
    } else if (arg == "-w") {
      // The upper bound is the largest int16_t, the type main() narrows the weeks to.
      if (!number(value, 1, 32767, &parsed)) {
        std::fprintf(stderr, "diamax-serve: not a number of weeks: %s\n", value);
        return 2;
      }
      options.weeks = static_cast<int>(parsed);
    } else if (arg == "--url") {
      options.url = value;
    } else {
      options.invite = true;
      options.invite_team = value;
    }
  }
  for (; i < argc; ++i) options.data_files.push_back(argv[i]);
  if (options.data_files.empty()) {
    std::fputs("diamax-serve: no data file\n", stderr);
    usage(stderr);
    return 2;
  }
  return 0;
}

serve::Clock now() {
  return static_cast<serve::Clock>(std::time(nullptr));
}

// The server's state sits beside the first data file.
std::string state_folder(const std::string& first_file) {
  // For "league/a.dat" the parent is "league", giving "league/.diamax-serve". A bare "a.dat" has
  // an empty parent, so "." takes its place.
  std::filesystem::path folder = std::filesystem::path(first_file).parent_path();
  return (folder.empty() ? std::filesystem::path(".") : folder).append(".diamax-serve").string();
}

// Stores an invitation and prints its sign-up address on stdout, with errors on stderr. Returns
// the exit status: 2 for a team the league lacks, 1 when storing or printing fails, 0 otherwise.
int print_invite(serve::Store& store, const serve::LoadedLeague& league, const Options& options,
                 const serve::ServerUrl& url) {
  std::string team = options.invite_team;
  if (team == "commissioner") {
    // An empty team stands for the commissioner from here on, in the store's invitation as well;
    // the audit line below turns it back into the word.
    team.clear();
  } else if (!serve::team_named(league.season.league, team)) {
    std::fprintf(stderr, "diamax-serve: the league has no team %s\n", team.c_str());
    return 2;
  }
  std::string token = store.create_invite(team, now());
  if (token.empty()) {
    std::fputs("diamax-serve: the invitation could not be stored\n", stderr);
    return 1;
  }
  serve::AuditEvent event;
  event.time = now();
  event.account_name = "command line";
  event.event = "invite";
  event.remote = "command line";
  event.line = team.empty() ? "commissioner" : team;
  store.audit(event);
  std::printf("%s/app/signup?token=%s\n", url.url.c_str(), token.c_str());
  // Output is buffered, so a failed write, to a full disk for instance, may show only at the
  // flush. Without this check the run could report success with the address lost.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

// Checks the options, loads the league and opens the store, then either prints an invitation and
// ends or goes on to listen, build the site and serve. Exit status 2 means a mistake on the
// command line, 1 a failure while starting or writing, 0 a run that ended well.
int main(int argc, char** argv) {
  // Writing to a connection the other side has closed raises SIGPIPE, which by default ends the
  // process. Ignored, it leaves the write to fail with an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  Options options;
  int status = scan(argc, argv, options);
  if (status != 0) return status < 0 ? 0 : status;

  serve::ServerUrl url;
  std::string error;
  if (!options.url.empty() && !serve::parse_server_url(options.url, &url, &error)) {
    std::fprintf(stderr, "diamax-serve: %s\n", error.c_str());
    return 2;
  }
  // libsodium has to be initialised before its other functions are used, so this comes ahead of
  // the store and the server.
  if (!serve::start_secrets()) {
    std::fputs("diamax-serve: libsodium could not be started\n", stderr);
    return 1;
  }

  // Approved lines go to the last file, which append_line() opens without following a link:
  // every approval would fail on one, so the server does not start on it.
  if (!options.invite) {
    std::string problem = serve::append_target_problem(options.data_files.back());
    if (!problem.empty()) {
      std::fprintf(stderr, "diamax-serve: %s\n", problem.c_str());
      return 1;
    }
  }
  serve::LeagueFiles files;
  files.paths = options.data_files;
  files.weeks = static_cast<int16_t>(options.weeks);
  std::shared_ptr<const serve::LoadedLeague> league = serve::load_league(files, &error);
  if (!league) {
    std::fprintf(stderr, "diamax-serve: %s\n", error.c_str());
    return 1;
  }
  std::string state = state_folder(options.data_files.front());
  std::unique_ptr<serve::Store> store = serve::Store::open(state, &error);
  if (!store) {
    std::fprintf(stderr, "diamax-serve: %s\n", error.c_str());
    return 1;
  }
  if (options.invite) {
    // Named by none of --url, -p and -a: the address the server recorded when it started.
    if (options.url.empty()) {
      url = serve::listening_url(options.listen.address, options.listen.port);
      // Any -p or -a keeps the address just made from the options, whatever the server recorded.
      if (!options.listen_given) url = serve::recorded_url(*store, url);
    }
    return print_invite(*store, *league, options, url);
  }

  serve::HttpServer server;
  // Listening comes before the site is built, so a port already in use ends the run with the site
  // untouched. It also settles the port that server.port() gives below.
  if (!server.listen(options.listen, &error)) {
    std::fprintf(stderr, "diamax-serve: %s\n", error.c_str());
    return 1;
  }
  // Without --url the address is the one bound (the port chosen when -p 0 asked for any).
  if (options.url.empty()) url = serve::listening_url(options.listen.address, server.port());
  // A failure here is only reported: serving goes on, and it is later --invite runs that miss the
  // record.
  if (!serve::record_served_url(*store, url)) {
    std::fputs("diamax-serve: the URL could not be recorded for --invite\n", stderr);
  }

  serve::AppSettings settings;
  settings.url = url;
  settings.secure = options.secure;
  settings.site_folder = state + "/site";
  serve::App app(*store, files, league, settings);
  // Recovery and the first site build both finish before the watcher starts and before run()
  // handles a request.
  app.desk().recover();
  if (!app.rebuild_site(&error)) {
    std::fprintf(stderr, "diamax-serve: the site could not be written: %s\n", error.c_str());
    return 1;
  }

  // The watcher holds on to app, so it is declared after it: locals are destroyed in reverse
  // order, and app outlives it.
  serve::LeagueWatcher watcher(app, [](const std::string& problem) {
    std::fprintf(stderr, "diamax-serve: %s\n", problem.c_str());
  });
  watcher.start();
  std::string name = league->season.league.name;
  if (!name.empty() && name.front() == ' ') name.erase(0, 1);
  std::printf("diamax-serve: serving %s at %s\n", name.c_str(), url.url.c_str());
  // When stdout is a pipe or a file, the line would otherwise sit in the buffer for as long as the
  // server runs.
  std::fflush(stdout);
  server.run([&app](const serve::Request& request) { return app.handle(request); });
  watcher.stop();
  std::printf("diamax-serve: stopped\n");
  return std::fflush(stdout) == 0 ? 0 : 1;
}
