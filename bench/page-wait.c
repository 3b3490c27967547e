/* Times a program until a file appears: starts COMMAND, waits (through
   inotify, using no processor meanwhile) until FILE is made or renamed into
   place, prints the nanoseconds from the start, then ends the command.
   Polling with a sleep process instead costs the measured program a third
   of its speed on a machine of two processors.
   Usage: page-wait FILE COMMAND [ARG...] */
#define _GNU_SOURCE
#include <libgen.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: page-wait FILE COMMAND [ARG...]\n");
    return 2;
  }
  char folder[PATH_MAX], name[PATH_MAX];
  snprintf(folder, sizeof folder, "%s", argv[1]);
  snprintf(name, sizeof name, "%s", argv[1]);
  const char* base = basename(name);
  int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 ||
      inotify_add_watch(watch, dirname(folder), IN_CREATE | IN_MOVED_TO) < 0) {
    perror("page-wait: inotify");
    return 1;
  }
  struct stat st;
  if (stat(argv[1], &st) == 0) {
    fprintf(stderr, "page-wait: %s is already there\n", argv[1]);
    return 1;
  }
  const long long start = now_ns();
  pid_t child = fork();
  if (child < 0) {
    perror("page-wait: fork");
    return 1;
  }
  if (child == 0) {
    setpgid(0, 0);
    execvp(argv[2], argv + 2);
    perror("page-wait: exec");
    _exit(127);
  }
  char events[64 * 1024] __attribute__((aligned(8)));
  long long end = 0;
  while (!end) {
    ssize_t n = read(watch, events, sizeof events);
    if (n <= 0) {
      perror("page-wait: read");
      break;
    }
    for (char* p = events; p < events + n;) {
      struct inotify_event* e = (struct inotify_event*)p;
      if (e->len && strcmp(e->name, base) == 0) end = now_ns();
      p += sizeof *e + e->len;
    }
  }
  kill(-child, SIGTERM);
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  if (!end) return 1;
  printf("%lld\n", end - start);
  return 0;
}
