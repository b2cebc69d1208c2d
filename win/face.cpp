#include "win/face.h"

#include <windows.h>

#include "win/text_win.h"

namespace kalvora {

namespace {

// The face GDI chooses for the name: the name itself when installed, else a substitute.
std::wstring chosenFace(HDC dc, const std::wstring& name) {
    HFONT font = CreateFontW(-32, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                             CLEARTYPE_QUALITY, 0, name.c_str());
    if (!font) return std::wstring();
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[64] = {};
    const int n = GetTextFaceW(dc, 64, face);
    SelectObject(dc, old);
    DeleteObject(font);
    if (n <= 0) return std::wstring();
    face[63] = L'\0';
    return std::wstring(face);
}

}  // namespace

std::string resolveFace(const std::vector<std::string>& candidates) {
    HDC dc = GetDC(nullptr);
    std::string found = "Segoe UI";
    for (const std::string& c : candidates) {
        const std::optional<std::wstring> name = u16(c);
        // A face name longer than LF_FACESIZE cannot be asked for; such a candidate is not there.
        if (!name || name->empty() || name->size() >= LF_FACESIZE) continue;
        const std::wstring got = chosenFace(dc, *name);
        if (CompareStringOrdinal(got.c_str(), static_cast<int>(got.size()), name->c_str(),
                                 static_cast<int>(name->size()), TRUE) == CSTR_EQUAL) {
            found = c;
            break;
        }
    }
    ReleaseDC(nullptr, dc);
    return found;
}

}  // namespace kalvora
