/* The floor: only the work no implementation can avoid. Lists every folder
   and opens every regular file, reads its first block and closes it.
   Usage: floor FOLDER */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static long files;

static void walk(const char* path) {
  DIR* dir = opendir(path);
  if (!dir) return;
  struct dirent* e;
  char child[8192];
  char block[4096];
  while ((e = readdir(dir))) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    snprintf(child, sizeof child, "%s/%s", path, e->d_name);
    if (e->d_type == DT_DIR) {
      walk(child);
    } else if (e->d_type == DT_REG) {
      int fd = open(child, O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      if (read(fd, block, sizeof block) > 0) ++files;
      close(fd);
    }
  }
  closedir(dir);
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  walk(argv[1]);
  printf("%ld\n", files);
  return 0;
}
