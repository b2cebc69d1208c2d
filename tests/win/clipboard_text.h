// The clipboard's Unicode text as the Windows tests read it back: "(none)" when it holds none,
// "(busy)" when it cannot be opened.
#pragma once

#include <windows.h>

#include <string>

namespace kalvora {

inline std::wstring clipboardText() {
    std::wstring text = L"(none)";
    if (!OpenClipboard(nullptr)) return L"(busy)";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace kalvora
