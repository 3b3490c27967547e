// A fault shim for the plain file calls, loaded with LD_PRELOAD: the
// failures a network or FUSE file system, a full disk or a low descriptor
// limit give, on the calls the tests name.
// DEZIVOZ_FAULTS holds rules separated by commas:
//   read:short=N      every read of a file gives at most N bytes, and the
//                     file systems say they are FUSE, where that may happen
//   CALL:ERROR@K      the K-th call of CALL fails with ERROR
//   CALL:ERROR@K*M    the K-th to the (K+M-1)-th calls fail
//   CALL:ERROR/NAME   every read or readdir of the file or folder whose
//                     path ends in /NAME fails; every open of such a path
//                     (or of NAME relative to a folder)
//   CALL:ERROR/NAME@K*M  the K-th to the (K+M-1)-th such calls fail
//   open:DEVICE/NAME  every open of such a path opens /dev/zero instead: a
//                     device put in a file's place after it was listed
//   open:SWAP/NAME@K  just before the K-th open of such a path, the entry
//                     is exchanged with the one $DEZIVOZ_SWAP_WITH names
//                     (renameat2 RENAME_EXCHANGE), once: an entry swapped
//                     between the moment it was judged and its open
// CALL is open (open and openat), read, readdir, write (writes to
// descriptors above 2 only) or linkat; ERROR is EINTR, EIO, EMFILE, ENFILE,
// ENOSPC, EACCES, EEXIST.

#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/vfs.h>
#include <unistd.h>

enum { kOpen, kRead, kReaddir, kWrite, kLinkat, kCalls };
static const char* const kNames[kCalls] = {"open", "read", "readdir", "write",
                                           "linkat"};

static struct {
  long from, count;  // calls from..from+count-1 fail (from 1)
  int error;
  char name[128];    // or: calls on this file or folder fail
  long named_from, named_count;  // which of those (from 1; 0: all)
} rules[kCalls];
static long calls[kCalls], named_calls[kCalls];
static long short_read;
static int parsed;

// Not errors: the open is made on /dev/zero; the entry is swapped first.
enum { kDevice = -1, kSwap = -2 };

static int ErrorNumber(const char* name) {
  static const struct { const char* name; int value; } kErrors[] = {
      {"EINTR", EINTR}, {"EIO", EIO}, {"EMFILE", EMFILE}, {"ENFILE", ENFILE},
      {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EEXIST", EEXIST}, {"DEVICE", kDevice},
      {"SWAP", kSwap}};
  for (size_t i = 0; i < sizeof kErrors / sizeof kErrors[0]; ++i)
    if (strcmp(name, kErrors[i].name) == 0) return kErrors[i].value;
  return EIO;
}

static void Parse(void) {
  if (__atomic_exchange_n(&parsed, 1, __ATOMIC_SEQ_CST)) return;
  const char* faults = getenv("DEZIVOZ_FAULTS");
  if (!faults) return;
  char buffer[512];
  strncpy(buffer, faults, sizeof buffer - 1);
  buffer[sizeof buffer - 1] = '\0';
  char* save = NULL;
  for (char* rule = strtok_r(buffer, ",", &save); rule;
       rule = strtok_r(NULL, ",", &save)) {
    char* colon = strchr(rule, ':');
    if (!colon) continue;
    *colon = '\0';
    const char* what = colon + 1;
    for (int c = 0; c < kCalls; ++c) {
      if (strcmp(rule, kNames[c]) != 0) continue;
      if (strncmp(what, "short=", 6) == 0) {
        short_read = atol(what + 6);
        continue;
      }
      char name[16] = {0};
      const char* slash = strchr(what, '/');
      if (slash) {
        memcpy(name, what,
               (size_t)(slash - what) < 15 ? (size_t)(slash - what) : 15);
        rules[c].error = ErrorNumber(name);
        strncpy(rules[c].name, slash, sizeof rules[c].name - 1);
        char* at = strchr(rules[c].name, '@');
        if (at) {
          *at = '\0';
          rules[c].named_from = atol(at + 1);
          const char* star = strchr(at + 1, '*');
          rules[c].named_count = star ? atol(star + 1) : 1;
        }
        continue;
      }
      const char* at = strchr(what, '@');
      if (!at) continue;
      memcpy(name, what, (size_t)(at - what) < 15 ? (size_t)(at - what) : 15);
      rules[c].error = ErrorNumber(name);
      rules[c].from = atol(at + 1);
      const char* star = strchr(at, '*');
      rules[c].count = star ? atol(star + 1) : 1;
    }
  }
}

// True when this call of `c` is to fail; errno is then set.
static int Fails(int c) {
  Parse();
  const long k = __atomic_add_fetch(&calls[c], 1, __ATOMIC_SEQ_CST);
  if (rules[c].from > 0 && k >= rules[c].from &&
      k < rules[c].from + rules[c].count) {
    errno = rules[c].error;
    return 1;
  }
  return 0;
}

// True when the descriptor `fd` stands for the file or folder a rule of
// `c` names; errno is then set.
static int FailsOn(int c, int fd) {
  Parse();
  if (!rules[c].name[0] || fd < 0) return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  const size_t m = strlen(rules[c].name);
  if ((size_t)n < m || strcmp(path + n - m, rules[c].name) != 0) return 0;
  errno = rules[c].error;
  return 1;
}

// True when this call of `c` on `path` (an open's argument) is to fail;
// errno is then set. A path matches when it ends in /NAME, trailing
// separators aside, or is NAME itself.
static int FailsOnPath(int c, const char* path) {
  Parse();
  const char* name = rules[c].name;
  if (!name[0] || !path) return 0;
  size_t n = strlen(path);
  while (n > 1 && path[n - 1] == '/') --n;
  const size_t m = strlen(name);
  const int ends = n >= m && strncmp(path + n - m, name, m) == 0;
  const int is = n == m - 1 && strncmp(path, name + 1, n) == 0;
  if (!ends && !is) return 0;
  const long k = __atomic_add_fetch(&named_calls[c], 1, __ATOMIC_SEQ_CST);
  if (rules[c].named_from > 0 &&
      (k < rules[c].named_from ||
       k >= rules[c].named_from + rules[c].named_count))
    return 0;
  errno = rules[c].error;
  return 1;
}

#define NEXT(type, name, ...) \
  static type (*next)(__VA_ARGS__); \
  if (!next) next = (type(*)(__VA_ARGS__))dlsym(RTLD_NEXT, name)

// The mode an open's caller passed after `flags`, when it passed one.
#define MODE_AFTER(flags)                           \
  mode_t mode = 0;                                  \
  if ((flags) & (O_CREAT | O_TMPFILE)) {            \
    va_list args;                                   \
    va_start(args, flags);                          \
    mode = va_arg(args, mode_t);                    \
    va_end(args);                                   \
  }

// The flags of an open of /dev/zero in a file's place.
#define DEVICE_FLAGS(flags) ((flags) & ~(O_CREAT | O_TMPFILE | O_DIRECTORY))

// Exchanges the entry `path` (relative to `dir`) with $DEZIVOZ_SWAP_WITH.
// Returns 0, so that the open goes on.
static int Swap(int dir, const char* path) {
  const char* with = getenv("DEZIVOZ_SWAP_WITH");
  if (with) renameat2(dir, path, AT_FDCWD, with, RENAME_EXCHANGE);
  return 0;
}

int open(const char* path, int flags, ...) {
  NEXT(int, "open", const char*, int, ...);
  MODE_AFTER(flags);
  if ((Fails(kOpen) || FailsOnPath(kOpen, path)) &&
      (errno != kSwap || Swap(AT_FDCWD, path)))
    return errno == kDevice ? next("/dev/zero", DEVICE_FLAGS(flags)) : -1;
  return next(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  NEXT(int, "openat", int, const char*, int, ...);
  MODE_AFTER(flags);
  if ((Fails(kOpen) || FailsOnPath(kOpen, path)) &&
      (errno != kSwap || Swap(dir, path)))
    return errno == kDevice ? next(AT_FDCWD, "/dev/zero", DEVICE_FLAGS(flags))
                            : -1;
  return next(dir, path, flags, mode);
}

// The checked forms a fortified build calls where the flags are not known
// at compile time.
int __open_2(const char* path, int flags) {
  NEXT(int, "__open_2", const char*, int);
  if ((Fails(kOpen) || FailsOnPath(kOpen, path)) &&
      (errno != kSwap || Swap(AT_FDCWD, path)))
    return errno == kDevice ? next("/dev/zero", DEVICE_FLAGS(flags)) : -1;
  return next(path, flags);
}

int __openat_2(int dir, const char* path, int flags) {
  NEXT(int, "__openat_2", int, const char*, int);
  if ((Fails(kOpen) || FailsOnPath(kOpen, path)) &&
      (errno != kSwap || Swap(dir, path)))
    return errno == kDevice ? next(AT_FDCWD, "/dev/zero", DEVICE_FLAGS(flags))
                            : -1;
  return next(dir, path, flags);
}

ssize_t read(int fd, void* buffer, size_t size) {
  NEXT(ssize_t, "read", int, void*, size_t);
  if (Fails(kRead) || FailsOn(kRead, fd)) return -1;
  if (short_read > 0 && size > (size_t)short_read) size = (size_t)short_read;
  return next(fd, buffer, size);
}

int fstatfs(int fd, struct statfs* buf) {
  NEXT(int, "fstatfs", int, struct statfs*);
  const int r = next(fd, buf);
  Parse();
  if (r == 0 && short_read > 0) buf->f_type = 0x65735546;  // FUSE
  return r;
}

struct dirent* readdir(DIR* dir) {
  NEXT(struct dirent*, "readdir", DIR*);
  if (Fails(kReaddir) || FailsOn(kReaddir, dirfd(dir))) return NULL;
  return next(dir);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  NEXT(ssize_t, "write", int, const void*, size_t);
  if (fd > 2 && Fails(kWrite)) return -1;
  return next(fd, buffer, size);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to,
           int flags) {
  NEXT(int, "linkat", int, const char*, int, const char*, int);
  if (Fails(kLinkat)) return -1;
  return next(from_dir, from, to_dir, to, flags);
}
