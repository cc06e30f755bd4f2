/* One 64-bit seed word from the operating system.
 *
 * Eight bytes of /dev/urandom in host order. When the device cannot be opened, the word is
 * mixed from the time of day, the processor time used and the process id instead; when it
 * opens but yields fewer than eight bytes (or the read fails), the word is the fixed
 * fallback 0xfeed1000. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static uint64_t splitmix_clock_seed(void) {
  struct timeval tv;
  memset(&tv, 0, sizeof tv);
  (void)gettimeofday(&tv, NULL);
  const uint64_t c = (uint64_t)clock();
  const uint64_t p = (uint64_t)(uint32_t)getpid();
  return (uint64_t)tv.tv_sec ^ (uint64_t)tv.tv_usec ^ (c << 16) ^ (p << 32);
}

uint64_t splitmix_init_from(const char *path) {
  FILE *f = fopen(path, "r");
  if (f == NULL) return splitmix_clock_seed();
  uint64_t w = 0;
  const size_t n = fread(&w, sizeof w, 1, f);
  fclose(f);
  if (n != 1) return UINT64_C(0xfeed1000);
  return w;
}

uint64_t splitmix_init(void) { return splitmix_init_from("/dev/urandom"); }
