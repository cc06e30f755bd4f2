/* The zone in effect at an instant, asked of the C library: the one place where the
 * library reads the system's zone configuration (and the TZ environment variable). */
#include <time.h>

long get_current_timezone_seconds(time_t t, int* pdst, const char** pname);

/* The offset in seconds east of UTC at t, with the summer indicator and the abbreviation
 * (storage of the C library) written through pdst and pname; 2147483648 when localtime_r
 * cannot convert t, and then nothing is written. tzset runs first on every call, so a
 * change of TZ takes effect at once. */
long get_current_timezone_seconds(time_t t, int* pdst, const char** pname) {
  struct tm tm;
  tzset();
  if (localtime_r(&t, &tm) == NULL) return 2147483648L;
  *pdst = tm.tm_isdst;
  *pname = tm.tm_zone;
  return tm.tm_gmtoff;
}
