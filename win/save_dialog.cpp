/*
 * Converts a suggested name to UTF-16, runs the system's dialog on it and hands the chosen path
 * back in UTF-8. A single buffer serves both ways: it carries the name in and the path out. The
 * system procedures are looked up once and held in function statics, so a lookup that failed stays
 * failed for the run.
 */
#include "win/save_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "win/text_win.h"

namespace kalvora {
namespace {

using saveFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
using folderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

// A procedure of a system DLL, the DLL kept for the run; null when either is missing.
FARPROC systemProc(const wchar_t* dll, const char* name) {
    HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? GetProcAddress(module, name) : nullptr;
}

std::wstring documentsFolder() {
    static const auto proc = reinterpret_cast<folderPathFn>(
        reinterpret_cast<void*>(systemProc(L"shell32.dll", "SHGetFolderPathW")));
    wchar_t path[MAX_PATH] = {};
    if (!proc || FAILED(proc(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}

}  // namespace

std::optional<std::string> askSavePath(HWND owner, const std::string& defaultName) {
    static const auto save = reinterpret_cast<saveFileNameFn>(
        reinterpret_cast<void*>(systemProc(L"comdlg32.dll", "GetSaveFileNameW")));
    if (!save) return std::nullopt;
    // Room for a long path; the dialog fills it in.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring name = u16(defaultName).value_or(L"");
    // Copies at most 32767 characters, so the zero-filled buffer stays terminated even for an
    // overlong name.
    name.copy(file.data(), std::min(name.size(), file.size() - 1));
    const std::wstring folder = documentsFolder();
    // Label and pattern alternate, each ended by a zero. The last zero written here and the
    // terminator of c_str() make the double zero that ends the list.
    const std::wstring filter = u16("CSV dosyası (*.csv)").value_or(L"") + L'\0' + L"*.csv" +
                                L'\0' + u16("Tüm dosyalar (*.*)").value_or(L"") + L'\0' + L"*.*" +
                                L'\0';
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    // Without a Documents folder the null leaves the starting folder to the system.
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrDefExt = L"csv";
    ofn.Flags =
        OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!save(&ofn)) return std::nullopt;
    return fromU16(std::wstring_view(file.data()));
}

}  // namespace kalvora
