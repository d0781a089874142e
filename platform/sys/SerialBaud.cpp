// Line rates that have no termios speed constant (14400, 56000, 128000, ...), set
// through the kernel's second terminal structure. It lives alone in this file because
// the kernel's terminal header clashes with the C library's <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

// The rate set, or -1 when the device refuses it.
int SetSerialRateExact(int fd, int rate) {
  struct termios2 t;
  if (ioctl(fd, TCGETS2, &t) != 0) return -1;
  t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = static_cast<speed_t>(rate);
  t.c_ospeed = static_cast<speed_t>(rate);
  if (ioctl(fd, TCSETS2, &t) != 0) return -1;
  if (ioctl(fd, TCGETS2, &t) != 0) return -1;
  return static_cast<int>(t.c_ospeed);
}
