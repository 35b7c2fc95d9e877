#include "platform/display_check.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool displayAvailable(std::string& reason) {
  // A desktop that can show windows can create a hidden one; without a desktop (a service, or
  // Wine with no X display) creation fails before raylib would try.
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (probe == nullptr) {
    reason = "no window can be created (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  DestroyWindow(probe);
  return true;
}
