/* Times commands side by side: 1 2 ... K, 1 2 ... K, ..., each run started
 * in its own working directory, and prints the median time of each and the
 * median of the per-round ratios of the last command to each of the others.
 *
 *   abrun [--fresh] ROUNDS -- DIR_1 CMD_1... -- DIR_2 CMD_2... [-- ...]
 *
 * With --fresh every run starts in an empty directory (emptied, untimed,
 * just before it); without it every run finds the files of the one before
 * (a first, untimed round writes them). Each run is one fork and exec; its
 * wall time is taken with CLOCK_MONOTONIC around the fork and the wait.
 * Exit status: 0, or 1 when a run failed. */
#define _XOPEN_SOURCE 700
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxCommands = 8 };

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

static int RemoveEntry(const char *path, const struct stat *st, int flag, struct FTW *ftw) {
  (void)st;
  (void)flag;
  if (ftw->level == 0) return 0;
  return remove(path);
}

/* Empties dir, keeping dir itself. */
static void Empty(const char *dir) { nftw(dir, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

static double Run(const char *dir, char **argv) {
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir) != 0) _exit(127);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double t = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "abrun: %s failed\n", argv[0]);
    exit(1);
  }
  return t;
}

static int Cmp(const void *a, const void *b) {
  const double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

static double Median(double *v, int n) {
  qsort(v, n, sizeof *v, Cmp);
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char **argv) {
  int arg = 1, fresh = 0;
  if (arg < argc && strcmp(argv[arg], "--fresh") == 0) fresh = 1, ++arg;
  if (arg + 1 >= argc || strcmp(argv[arg + 1], "--") != 0) {
    fprintf(stderr, "usage: abrun [--fresh] ROUNDS -- DIR_1 CMD_1... -- DIR_2 CMD_2... [-- ...]\n");
    return 1;
  }
  const int rounds = atoi(argv[arg]);
  char *dirs[MaxCommands];
  char **cmds[MaxCommands];
  int k = 0;
  for (int i = arg + 1; i < argc; ++i) {
    if (strcmp(argv[i], "--") != 0) continue;
    argv[i] = NULL;
    if (k == MaxCommands || i + 2 >= argc) return 1;
    dirs[k] = argv[i + 1];
    cmds[k] = argv + i + 2;
    ++k;
  }
  if (rounds < 1 || k < 2) return 1;
  double *t[MaxCommands], *r[MaxCommands];
  for (int c = 0; c < k; ++c) {
    t[c] = calloc(rounds, sizeof(double));
    r[c] = calloc(rounds, sizeof(double));
    if (!t[c] || !r[c]) return 1;
    if (!fresh) Run(dirs[c], cmds[c]);
  }
  for (int i = 0; i < rounds; ++i) {
    for (int c = 0; c < k; ++c) {
      if (fresh) Empty(dirs[c]);
      t[c][i] = Run(dirs[c], cmds[c]);
    }
    for (int c = 0; c + 1 < k; ++c) r[c][i] = t[k - 1][i] / t[c][i];
  }
  for (int c = 0; c < k; ++c) printf("%s%s %.3f ms", c ? "  " : "", cmds[c][0], Median(t[c], rounds) * 1e3);
  printf("\n");
  for (int c = 0; c + 1 < k; ++c) {
    /* The spread: the middle half of the ratios. */
    const double med = Median(r[c], rounds);
    printf("  last / %s: median %.3f (quartiles %.3f to %.3f)\n", cmds[c][0], med, r[c][rounds / 4],
           r[c][(3 * rounds) / 4 < rounds ? (3 * rounds) / 4 : rounds - 1]);
  }
  return 0;
}
