// The system's save dialog (GetSaveFileNameW) for a file the program writes for the user, opened
// in the user's Documents folder with a name filled in. comdlg32 and shell32 are loaded by name
// from the system folder at the first use, so the exe imports neither and a DLL planted beside it
// is never loaded. It only asks; writing the file is the caller's.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kalvora {

// The file the user chose (UTF-8 full path), none when the dialog was cancelled or could not be
// shown. The dialog is modal to `owner`, offers CSV files ("csv" is added to a name without an
// extension) and asks before replacing a file.
std::optional<std::string> askSavePath(HWND owner, const std::string& defaultName);

}  // namespace kalvora
