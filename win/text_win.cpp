/*
 * Each conversion asks the system for the length, then fills a string of exactly that size.
 * Lengths are passed explicitly, so the counts include no terminator; the string keeps its own.
 */
#include "win/text_win.h"

#include <windows.h>

namespace kalvora {

std::optional<std::wstring> u16(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // Empty text returns early, as the conversion call treats a length of 0 as an error.
    if (text.empty()) return std::wstring();
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string fromU16(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

}  // namespace kalvora
