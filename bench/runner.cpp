// runner: runs one command once and prints what the system accounted for it.
//
//   runner [-o FILE] [-e FILE] -- PROGRAM [ARGUMENTS...]
//
// Standard output and standard error of the command go to the files of -o and -e (default
// /dev/null); standard input is /dev/null. Prints one line:
//
//   WALL_SECONDS MAX_RSS_KIB CPU_SECONDS STATUS
//
// WALL_SECONDS runs from just before the fork to the return of wait4, on the monotonic clock.
// MAX_RSS_KIB and CPU_SECONDS (user + system) come from the rusage wait4 gives for the child.
// STATUS is the exit code, or 128 + the signal number when a signal ended the command. On Linux
// the peak resident size of a child also covers the pages it shared with this runner between the
// fork and the exec, which is the runner's own resident size (about a megabyte).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// In the child: puts `file` on descriptor `fd`, or ends the child.
void redirect(const char* file, int fd, int flags) {
  int opened = open(file, flags, 0644);
  if (opened < 0 || dup2(opened, fd) < 0) {
    std::perror(file);
    _exit(127);
  }
  close(opened);
}

int usage() {
  std::fprintf(stderr, "Usage: runner [-o FILE] [-e FILE] -- PROGRAM [ARGUMENTS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = "/dev/null";
  const char* err = "/dev/null";
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (i + 1 >= argc) return usage();
    if (std::strcmp(argv[i], "-o") == 0)
      out = argv[++i];
    else if (std::strcmp(argv[i], "-e") == 0)
      err = argv[++i];
    else
      return usage();
  }
  if (i + 1 >= argc) return usage();
  char** command = argv + i + 1;

  std::fflush(nullptr);
  double start = now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    redirect("/dev/null", STDIN_FILENO, O_RDONLY);
    redirect(out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 1;
  }
  double wall = now() - start;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %ld %.6f %d\n", wall, usage.ru_maxrss,
              seconds(usage.ru_utime) + seconds(usage.ru_stime), code);
  return 0;
}
