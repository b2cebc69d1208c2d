// Reads the resources of the built Kalvora.exe (its path is the first argument): the icon group,
// the version block and the application manifest, the last through the system's own activation
// context reader, so it is checked as Windows reads it when it starts the process.
#include <windows.h>

#include <gtest/gtest.h>

#include "version.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {

// The tests open the exe named by exePath without running it and check its resources by two
// routes. One fixture maps the file as data and hands out raw resource bytes, which the tests
// decode themselves; the other has Windows build an activation context from the manifest and
// queries that. Both fixtures open their handle anew per test and release it in TearDown. main
// fills exePath once, and it must do so before RUN_ALL_TESTS, because each SetUp reads it.
std::wstring exePath;

#pragma pack(push, 2)
// Packing to 2 keeps this at 14 bytes as stored in the resource; with default alignment it would
// grow to 16 and the later entries would be read from wrong offsets.
struct groupIconEntry {
    BYTE Width, Height, Colors, Reserved;
    WORD Planes, BitCount;
    DWORD Bytes;
    WORD Id;
};
// A 6-byte header followed by Count entries. Entries is declared with one element but runs on past
// it, so the resource size must be checked against Count before indexing.
struct groupIconDir {
    WORD Reserved, Type, Count;
    groupIconEntry Entries[1];
};
#pragma pack(pop)

class Resources : public testing::Test {
  protected:
    void SetUp() override {
        module = LoadLibraryExW(exePath.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << "cannot load " << GetLastError();
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    std::vector<unsigned char> resource(LPCWSTR type, LPCWSTR name) {
        HRSRC r = FindResourceW(module, name, type);
        if (!r) return {};
        HGLOBAL g = LoadResource(module, r);
        const auto* p = static_cast<const unsigned char*>(LockResource(g));
        return std::vector<unsigned char>(p, p + SizeofResource(module, r));
    }
    // The version block's file and product numbers are the project's (version.h).
    static void expectProjectNumbers(std::vector<unsigned char>& block) {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT len = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
        const DWORD ms = (KALVORA_VERSION_MAJOR << 16) | KALVORA_VERSION_MINOR;
        const DWORD ls = (KALVORA_VERSION_PATCH << 16) | KALVORA_VERSION_TWEAK;
        EXPECT_EQ(fixed->dwFileVersionMS, ms);
        EXPECT_EQ(fixed->dwFileVersionLS, ls);
        EXPECT_EQ(fixed->dwProductVersionMS, ms);
        EXPECT_EQ(fixed->dwProductVersionLS, ls);
    }
    // One string of the version block's Turkish table; "(none)" when it has no such string.
    static std::wstring versionText(std::vector<unsigned char>& block, const wchar_t* name) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041F04B0\\") + name;
        wchar_t* value = nullptr;
        UINT n = 0;
        if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &n))
            return L"(none)";
        return value;
    }
    HMODULE module = nullptr;
};

TEST_F(Resources, IconGroupOneHoldsNinePngSizes) {
    const std::vector<unsigned char> group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    // The header must be complete before Type and Count are read through the cast pointer.
    ASSERT_GE(group.size(), 6u);
    const auto* dir = reinterpret_cast<const groupIconDir*>(group.data());
    ASSERT_EQ(dir->Type, 1);
    // Fatal, because the loop below indexes nine entries and nine sizes.
    ASSERT_EQ(dir->Count, 9);
    // For nine entries this is 6 + 14 * 9 = 132 bytes.
    ASSERT_GE(group.size(), 6 + 14 * size_t{dir->Count});
    // The entries must also come in this ascending order, as they are compared by position.
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    for (int i = 0; i < 9; ++i) {
        const groupIconEntry& e = dir->Entries[i];
        // The field is one byte and cannot hold 256, so the format stores that size as 0.
        EXPECT_EQ(e.Width == 0 ? 256 : e.Width, sizes[i]);
        EXPECT_EQ(e.Height == 0 ? 256 : e.Height, sizes[i]);
        EXPECT_EQ(e.BitCount, 32);
        // The group holds descriptions only; the picture is a separate RT_ICON resource found
        // through the entry's Id.
        const std::vector<unsigned char> image = resource(RT_ICON, MAKEINTRESOURCEW(e.Id));
        // Signature 8, chunk length 4, IHDR tag 4, width 4 and height 4 make the 24 bytes read
        // below.
        ASSERT_GE(image.size(), 24u) << sizes[i];
        EXPECT_EQ(std::memcmp(image.data(), "\x89PNG\r\n\x1a\n", 8), 0) << sizes[i];
        // The PNG header's own width and height (big-endian, after the IHDR tag).
        const auto be32 = [&](size_t at) {
            // For 256 the bytes are 00 00 01 00, giving 1 << 8.
            return (image[at] << 24) | (image[at + 1] << 16) | (image[at + 2] << 8) | image[at + 3];
        };
        EXPECT_EQ(be32(16), sizes[i]);
        EXPECT_EQ(be32(20), sizes[i]);
    }
}

TEST_F(Resources, IconLoadsAtEverySystemSize) {
    HMODULE exe = LoadLibraryExW(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
        // Without LR_SHARED the icon belongs to the caller, so it is destroyed at the end of the
        // pass.
        HANDLE icon = LoadImageW(exe, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << size;
        ICONINFO info{};
        // GetIconInfo creates new bitmaps for colour and mask; both must be deleted or they leak
        // with each size.
        if (icon && GetIconInfo(static_cast<HICON>(icon), &info)) {
            BITMAP bm{};
            GetObjectW(info.hbmColor, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, size);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        if (icon) DestroyIcon(static_cast<HICON>(icon));
    }
    FreeLibrary(exe);
}

TEST_F(Resources, VersionBlockNamesKalvora) {
    std::vector<unsigned char> block = resource(RT_VERSION, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(block.empty());
    expectProjectNumbers(block);
    EXPECT_EQ(versionText(block, L"FileDescription"), L"Kalvora");
    EXPECT_EQ(versionText(block, L"ProductName"), L"Kalvora");
    const std::string version = KALVORA_FILE_VERSION;
    EXPECT_EQ(versionText(block, L"FileVersion"), std::wstring(version.begin(), version.end()));
    EXPECT_EQ(versionText(block, L"ProductVersion"), std::wstring(version.begin(), version.end()));
    // The script is read as UTF-8: the Turkish letters arrive intact.
    EXPECT_EQ(versionText(block, L"Comments"),
              L"20 basamakl\u0131 i\u015F hesap makinesi ve d\u00F6viz \u00E7evirici");
}

// The version block is made from the project's version (the generated version.h), so the exe, the
// release zip's name and its read-me never disagree.
TEST_F(Resources, VersionBlockIsTheProjectVersion) {
    std::vector<unsigned char> block = resource(RT_VERSION, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(block.empty());
    expectProjectNumbers(block);
    const std::string expected = KALVORA_FILE_VERSION;
    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"})
        EXPECT_EQ(versionText(block, name), std::wstring(expected.begin(), expected.end()));
    // The numbers and the text name the same version.
    EXPECT_EQ(expected, std::to_string(KALVORA_VERSION_MAJOR) + "." +
                            std::to_string(KALVORA_VERSION_MINOR) + "." +
                            std::to_string(KALVORA_VERSION_PATCH) + "." +
                            std::to_string(KALVORA_VERSION_TWEAK));
}

// The process manifest as an activation context, made by the system from resource 1 of the exe.
class Manifest : public testing::Test {
  protected:
    void SetUp() override {
        ACTCTXW ctx{};
        ctx.cbSize = sizeof ctx;
        // Without this flag lpResourceName is ignored.
        ctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        ctx.lpSource = exePath.c_str();
        ctx.lpResourceName = MAKEINTRESOURCEW(1);
        context = CreateActCtxW(&ctx);
        // CreateActCtxW reports failure with INVALID_HANDLE_VALUE, not null, so the member starts
        // with that value and TearDown compares against it.
        ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no usable manifest: " << GetLastError();
    }
    void TearDown() override {
        if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
    }
    // A windowsSettings value of the manifest, "(none)" when it has none.
    std::wstring setting(const wchar_t* space, const wchar_t* name) {
        wchar_t value[256] = {};
        SIZE_T n = 0;
        if (!QueryActCtxSettingsW(0, context, space, name, value, 256, &n)) return L"(none)";
        return value;
    }
    // Gives the raw structure, or an empty vector when the query fails, which includes an answer
    // above 16384 bytes. Some structures hold pointers into this same buffer: shrinking and
    // returning the vector keep its storage in place, but a copy's pointers would still lead into
    // the original.
    std::vector<char> query(ULONG infoClass, void* subInstance) {
        std::vector<char> info(16384);
        SIZE_T n = 0;
        if (!QueryActCtxW(0, context, subInstance, infoClass, info.data(), info.size(), &n))
            return {};
        info.resize(n);
        return info;
    }
    HANDLE context = INVALID_HANDLE_VALUE;
};

// Used where letter case carries no meaning: setting values, GUID text and file paths.
std::wstring lower(std::wstring s) {
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

TEST_F(Resources, ManifestIsResourceOneInUtf8) {
    const std::vector<unsigned char> m = resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    ASSERT_FALSE(m.empty()) << "no RT_MANIFEST 1";
    const std::string text(m.begin(), m.end());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    // Its assembly version is the project's, as the version block's is.
    EXPECT_NE(text.find("<assemblyIdentity type=\"win32\" name=\"Kalvora\" version=\"" +
                        std::string(KALVORA_FILE_VERSION) + "\" processorArchitecture=\"amd64\"/>"),
              std::string::npos)
        << text;
    // Resources 2 and 3 are manifests of libraries; an exe has none.
    EXPECT_TRUE(resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(2)).empty());
}

TEST_F(Manifest, DeclaresPerMonitorV2WithPerMonitorFallbacks) {
    // The order matters: Windows takes the first item in the list that it knows, so PerMonitor
    // serves systems without V2.
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(lower(setting(nullptr, L"dpiAware")), L"true/pm");
}

// The identifiers Windows documents for its versions from 7 to 10 (11 answers to the one of 10).
TEST_F(Manifest, SupportsWindows7To11) {
    const std::vector<char> info = query(CompatibilityInformationInActivationContext, nullptr);
    ASSERT_GE(info.size(), sizeof(DWORD));
    DWORD count = 0;
    std::memcpy(&count, info.data(), sizeof count);
    // Elements carry the maximum version tested since Windows 10 1903 (32 bytes, after 8 bytes
    // of count and padding); before, 20 bytes after the count.
    std::size_t offset = 8, stride = 32;
    // The total size tells the layouts apart: four elements take 8 + 4 * 32 = 136 bytes in the
    // newer one and 4 + 4 * 20 = 84 in the older.
    if (info.size() != offset + count * stride) offset = 4, stride = 20;
    // Fatal, so the walk below cannot leave the buffer.
    ASSERT_EQ(info.size(), offset + count * stride);
    std::set<std::wstring> os;
    for (DWORD i = 0; i < count; ++i) {
        const char* e = info.data() + offset + i * stride;
        GUID id;
        // In both layouts an element starts with the 16-byte GUID and then its type. Copying
        // avoids relying on the alignment of a char buffer.
        std::memcpy(&id, e, sizeof id);
        int type = 0;
        std::memcpy(&type, e + sizeof id, sizeof type);
        if (type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) continue;
        wchar_t text[40] = {};
        StringFromGUID2(id, text, 40);
        os.insert(lower(text));
    }
    const std::set<std::wstring> want = {
        L"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
        L"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
        L"{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
        L"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
    };
    // Comparing whole sets fails on an extra identifier as well as on a missing one.
    EXPECT_EQ(os, want);
}

TEST_F(Manifest, BindsCommonControls6) {
    const std::vector<char> detail = query(ActivationContextDetailedInformation, nullptr);
    ASSERT_FALSE(detail.empty());
    const auto* d = reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(detail.data());
    std::wstring controls;
    // Assembly indexes start at 1, so the count itself is a valid index.
    for (DWORD i = 1; i <= d->ulAssemblyCount; ++i) {
        const std::vector<char> a = query(AssemblyDetailedInformationInActivationContext, &i);
        ASSERT_FALSE(a.empty()) << i;
        // Copied into a string because the pointer leads into a, which dies with this pass.
        const std::wstring identity =
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(a.data())
                ->lpAssemblyEncodedAssemblyIdentity;
        if (identity.rfind(L"Microsoft.Windows.Common-Controls,", 0) == 0) controls = identity;
    }
    ASSERT_FALSE(controls.empty()) << "no dependency on the common controls";
    EXPECT_NE(controls.find(L"publicKeyToken=\"6595b64144ccf1df\""), std::wstring::npos);
    EXPECT_NE(controls.find(L"version=\"6.0."), std::wstring::npos) << controls;

    // Inside the context the system's comctl32 is the side-by-side version 6.
    ULONG_PTR cookie = 0;
    // Activation applies to the calling thread, and the cookie is needed to undo it.
    ASSERT_TRUE(ActivateActCtx(context, &cookie));
    HMODULE cc = LoadLibraryW(L"comctl32.dll");
    wchar_t path[MAX_PATH] = {};
    if (cc) GetModuleFileNameW(cc, path, MAX_PATH);
    // Deactivated before the check, so the context does not stay active for later tests. A failed
    // load leaves path empty, and the check then fails.
    DeactivateActCtx(0, cookie);
    EXPECT_NE(lower(path).find(
                  L"\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::wstring::npos)
        << path;
    if (cc) FreeLibrary(cc);
}

}  // namespace

int main(int argc, char** argv) {
    // Removes the GoogleTest options from argv, so the exe path is argv[1] even when options
    // precede it.
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: resources_test PATH-TO-Kalvora.exe\n");
        return 2;
    }
    // CTest hands over the Unix path of the build tree; Wine maps the root to drive Z:.
    std::string path = argv[1];
    // For example /build/Kalvora.exe becomes Z:\build\Kalvora.exe; a path that does not begin with
    // a slash is left as it is.
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            if (c == '/') c = '\\';
        path = "Z:" + path;
    }
    // Widens byte by byte, so the path has to be ASCII.
    exePath.assign(path.begin(), path.end());
    return RUN_ALL_TESTS();
}
