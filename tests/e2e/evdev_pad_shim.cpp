// Preloaded into the game: a wired console pad on Linux without a device. raylib's gamepad
// reader lists /dev/input, watches it for new entries and asks each one through evdev ioctls
// what it is. Here /dev/input is the folder named by ZORP_FAKE_DEV_INPUT; a FIFO created there
// as eventN is a pad that answers those ioctls, and the test writes its input_events into it.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kDevInput[] = "/dev/input";
int padFds[16];
int padCount = 0;

// path with /dev/input swapped for the test's folder, or path itself.
std::string redirected(const char* path) {
  const char* folder = std::getenv("ZORP_FAKE_DEV_INPUT");
  const std::size_t n = sizeof(kDevInput) - 1;
  if (!folder || !path || std::strncmp(path, kDevInput, n) != 0 || (path[n] && path[n] != '/'))
    return path ? path : "";
  return folder + std::string(path + n);
}

// The C library's own functions, found once at load: dlsym from inside close() could wait on
// the loader's lock that a library being unloaded holds while it closes its files.
struct Real {
  int (*open)(const char*, int, ...);
  int (*open64)(const char*, int, ...);
  int (*close)(int);
  DIR* (*opendir)(const char*);
  int (*inotifyAddWatch)(int, const char*, uint32_t);
  int (*ioctl)(int, unsigned long, ...);
};
Real real;

template <typename F>
void find(F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void findReal() {
  find(real.open, "open");
  find(real.open64, "open64");
  find(real.close, "close");
  find(real.opendir, "opendir");
  find(real.inotifyAddWatch, "inotify_add_watch");
  find(real.ioctl, "ioctl");
}

bool isPad(int fd) {
  for (int i = 0; i < padCount; ++i)
    if (padFds[i] == fd) return true;
  return false;
}

int openEither(int (*open)(const char*, int, ...), const char* path, int flags, mode_t mode) {
  const std::string where = redirected(path);
  const int fd = open(where.c_str(), flags, mode);
  if (fd >= 0 && where != path && std::strstr(path, "/event") && padCount < 16)
    padFds[padCount++] = fd;
  return fd;
}

void setBit(void* bits, std::size_t size, int bit) {
  if (static_cast<std::size_t>(bit / 8) < size)
    static_cast<unsigned char*>(bits)[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
}

// What an Xbox 360 wired pad's evdev node answers.
int answer(unsigned long request, void* out) {
  const unsigned nr = _IOC_NR(request);
  const std::size_t size = _IOC_SIZE(request);
  if (nr == _IOC_NR(EVIOCGID)) {
    *static_cast<input_id*>(out) = input_id{BUS_USB, 0x045e, 0x028e, 0x0114};
  } else if (nr == _IOC_NR(EVIOCGNAME(0))) {
    std::strncpy(static_cast<char*>(out), "Microsoft X-Box 360 pad", size);
  } else if (nr >= 0x20 && nr < 0x20 + EV_CNT) {  // EVIOCGBIT(type, size)
    std::memset(out, 0, size);
    const int type = static_cast<int>(nr - 0x20);
    if (type == 0)
      for (int ev : {EV_SYN, EV_KEY, EV_ABS}) setBit(out, size, ev);
    if (type == EV_KEY)
      for (int key : {BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
                      BTN_THUMBL, BTN_THUMBR})
        setBit(out, size, key);
    if (type == EV_ABS)
      for (int abs : {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y})
        setBit(out, size, abs);
  } else if (nr >= 0x40 && nr < 0x40 + ABS_CNT) {  // EVIOCGABS(axis)
    const int abs = static_cast<int>(nr - 0x40);
    input_absinfo info{};
    info.minimum = -32768;
    info.maximum = 32767;
    if (abs == ABS_Z || abs == ABS_RZ) info.minimum = 0, info.maximum = 255;
    if (abs == ABS_HAT0X || abs == ABS_HAT0Y) info.minimum = -1, info.maximum = 1;
    *static_cast<input_absinfo*>(out) = info;
  }
  return 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
  va_end(args);
  return openEither(real.open, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
  va_end(args);
  return openEither(real.open64, path, flags, mode);
}

int close(int fd) {
  for (int i = 0; i < padCount; ++i)
    if (padFds[i] == fd) padFds[i] = padFds[--padCount];
  return real.close(fd);
}

DIR* opendir(const char* path) { return real.opendir(redirected(path).c_str()); }

int inotify_add_watch(int fd, const char* path, uint32_t mask) {
  return real.inotifyAddWatch(fd, redirected(path).c_str(), mask);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  if (isPad(fd) && _IOC_TYPE(request) == 'E') return answer(request, arg);
  return real.ioctl(fd, request, arg);
}

}  // extern "C"
