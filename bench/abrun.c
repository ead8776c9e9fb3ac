/* Times two commands side by side: A B A B ..., each run started in its own
 * working directory, and prints the median time of each and the median of
 * the ratios B/A.
 *
 *   abrun ROUNDS DIR_A DIR_B -- CMD_A... -- CMD_B...
 *
 * Each run is one fork and exec; its wall time is taken with CLOCK_MONOTONIC
 * around the fork and the wait. Exit status: 0, or 1 when a run failed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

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
  if (argc < 7 || strcmp(argv[4], "--") != 0) {
    fprintf(stderr, "usage: abrun ROUNDS DIR_A DIR_B -- CMD_A... -- CMD_B...\n");
    return 1;
  }
  const int rounds = atoi(argv[1]);
  char **cmdA = argv + 5, **cmdB = NULL;
  for (int i = 5; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      argv[i] = NULL;
      cmdB = argv + i + 1;
      break;
    }
  }
  if (rounds < 1 || cmdB == NULL || *cmdB == NULL) return 1;
  double *a = calloc(rounds, sizeof *a), *b = calloc(rounds, sizeof *b), *r = calloc(rounds, sizeof *r);
  if (!a || !b || !r) return 1;
  Run(argv[2], cmdA); /* warm-up: first run creates the files */
  Run(argv[3], cmdB);
  for (int i = 0; i < rounds; ++i) {
    a[i] = Run(argv[2], cmdA);
    b[i] = Run(argv[3], cmdB);
    r[i] = b[i] / a[i];
  }
  const double ma = Median(a, rounds), mb = Median(b, rounds), mr = Median(r, rounds);
  printf("A %.3f ms  B %.3f ms  median B/A %.3f\n", ma * 1e3, mb * 1e3, mr);
  return 0;
}
