// Runs a program with some system calls refused by the kernel, as a
// container's seccomp profile or a hardened kernel refuses them.
// Usage: seccomp-run CALL=ERRNO[,CALL=ERRNO]... -- PROGRAM [ARG]...
// CALL is io_uring_setup, io_uring_enter or io_uring_register; ERRNO is
// EPERM, ENOSYS, EAGAIN, ENOMEM or EINTR. Each listed call then fails
// with that error, every time.

#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

static int CallNumber(const char* name) {
  if (strcmp(name, "io_uring_setup") == 0) return __NR_io_uring_setup;
  if (strcmp(name, "io_uring_enter") == 0) return __NR_io_uring_enter;
  if (strcmp(name, "io_uring_register") == 0) return __NR_io_uring_register;
  return -1;
}

static int ErrorNumber(const char* name) {
  static const struct { const char* name; int value; } kErrors[] = {
      {"EPERM", EPERM}, {"ENOSYS", ENOSYS}, {"EAGAIN", EAGAIN},
      {"ENOMEM", ENOMEM}, {"EINTR", EINTR}};
  for (size_t i = 0; i < sizeof kErrors / sizeof kErrors[0]; ++i)
    if (strcmp(name, kErrors[i].name) == 0) return kErrors[i].value;
  return -1;
}

int main(int argc, char** argv) {
  if (argc < 4 || strcmp(argv[2], "--") != 0) {
    fprintf(stderr, "usage: seccomp-run CALL=ERRNO[,...] -- PROGRAM...\n");
    return 2;
  }
  struct sock_filter filter[64];
  size_t n = 0;
  filter[n++] = (struct sock_filter)BPF_STMT(
      BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch));
  filter[n++] = (struct sock_filter)BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
                                             AUDIT_ARCH_X86_64, 1, 0);
  filter[n++] = (struct sock_filter)BPF_STMT(BPF_RET | BPF_K,
                                             SECCOMP_RET_ALLOW);
  filter[n++] = (struct sock_filter)BPF_STMT(
      BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr));
  char* rules = strdup(argv[1]);
  for (char* rule = strtok(rules, ","); rule; rule = strtok(NULL, ",")) {
    char* eq = strchr(rule, '=');
    if (!eq) return 2;
    *eq = '\0';
    const int call = CallNumber(rule), error = ErrorNumber(eq + 1);
    if (call < 0 || error < 0 || n + 2 > 63) {
      fprintf(stderr, "seccomp-run: unknown rule %s=%s\n", rule, eq + 1);
      return 2;
    }
    filter[n++] = (struct sock_filter)BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
                                               (unsigned)call, 0, 1);
    filter[n++] = (struct sock_filter)BPF_STMT(
        BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned)error);
  }
  filter[n++] = (struct sock_filter)BPF_STMT(BPF_RET | BPF_K,
                                             SECCOMP_RET_ALLOW);
  struct sock_fprog program = {(unsigned short)n, filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    perror("seccomp-run");
    return 1;
  }
  execv(argv[3], argv + 3);
  perror("seccomp-run: exec");
  return 127;
}
