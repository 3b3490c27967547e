// Swaps two entries (renameat2 RENAME_EXCHANGE) for ever, as someone else
// writing into a tree while it is read could; or once, with --once: for
// the race tests.
// Usage: swapper [--once] PATH-A PATH-B   (without --once, ends when killed)
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  const int once = argc == 4 && strcmp(argv[1], "--once") == 0;
  if (argc != 3 + once) return 2;
  const char* a = argv[1 + once];
  const char* b = argv[2 + once];
  do {
    if (renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) != 0) {
      perror("swapper");
      return 1;
    }
  } while (!once);
  return 0;
}
