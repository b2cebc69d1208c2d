// UTF-8 <-> UTF-16 for the system calls of the Windows layer. The program keeps its texts in
// UTF-8; only the calls into Windows see UTF-16. No other conversion lives here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvora {

// A zero-terminated UTF-16 copy of text for a system call; none when the text holds a zero
// character (a system call would silently cut it there). Invalid UTF-8 becomes U+FFFD.
std::optional<std::wstring> u16(std::string_view text);

// The UTF-8 form of a UTF-16 text (an unpaired surrogate becomes U+FFFD).
std::string fromU16(std::wstring_view text);

}  // namespace kalvora
