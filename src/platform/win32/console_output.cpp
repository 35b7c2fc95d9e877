// Compiled into the Windows executable itself (zorp_windows_app in CMake): a windowed program
// has no console of its own, so Explorer opens none. Started from a console (cmd, PowerShell)
// without redirection, it writes its lines to that console instead; a pipe or a file that
// started it keeps its output.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

namespace {

bool hasHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

struct ParentConsole {
  ParentConsole() {
    const bool out = hasHandle(STD_OUTPUT_HANDLE);
    const bool err = hasHandle(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
};

// Before main, so that the game's first line already finds its way.
const ParentConsole parentConsole;

}  // namespace
