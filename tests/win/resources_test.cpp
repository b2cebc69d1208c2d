// Reads the resources of the built Kalvora.exe (its path is the first argument): the icon group
// and the version block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring exePath;

#pragma pack(push, 2)
struct groupIconEntry {
    BYTE Width, Height, Colors, Reserved;
    WORD Planes, BitCount;
    DWORD Bytes;
    WORD Id;
};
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
    HMODULE module = nullptr;
};

TEST_F(Resources, IconGroupOneHoldsNinePngSizes) {
    const std::vector<unsigned char> group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u);
    const auto* dir = reinterpret_cast<const groupIconDir*>(group.data());
    ASSERT_EQ(dir->Type, 1);
    ASSERT_EQ(dir->Count, 9);
    ASSERT_GE(group.size(), 6 + 14 * size_t{dir->Count});
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    for (int i = 0; i < 9; ++i) {
        const groupIconEntry& e = dir->Entries[i];
        EXPECT_EQ(e.Width == 0 ? 256 : e.Width, sizes[i]);
        EXPECT_EQ(e.Height == 0 ? 256 : e.Height, sizes[i]);
        EXPECT_EQ(e.BitCount, 32);
        const std::vector<unsigned char> image = resource(RT_ICON, MAKEINTRESOURCEW(e.Id));
        ASSERT_GE(image.size(), 24u) << sizes[i];
        EXPECT_EQ(std::memcmp(image.data(), "\x89PNG\r\n\x1a\n", 8), 0) << sizes[i];
        // The PNG header's own width and height (big-endian, after the IHDR tag).
        const auto be32 = [&](size_t at) {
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
        HANDLE icon = LoadImageW(exe, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << size;
        ICONINFO info{};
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

TEST_F(Resources, VersionBlockNamesKalvora110) {
    std::vector<unsigned char> block = resource(RT_VERSION, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    const auto text = [&](const wchar_t* name) {
        std::wstring key = std::wstring(L"\\StringFileInfo\\041F04B0\\") + name;
        wchar_t* value = nullptr;
        UINT n = 0;
        if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &n))
            return std::wstring(L"(none)");
        return std::wstring(value);
    };
    EXPECT_EQ(text(L"FileDescription"), L"Kalvora");
    EXPECT_EQ(text(L"ProductName"), L"Kalvora");
    EXPECT_EQ(text(L"FileVersion"), L"1.1.0.0");
    EXPECT_EQ(text(L"ProductVersion"), L"1.1.0.0");
    // The script is read as UTF-8: the Turkish letters arrive intact.
    EXPECT_EQ(text(L"Comments"),
              L"20 basamakl\u0131 i\u015F hesap makinesi ve d\u00F6viz \u00E7evirici");
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: resources_test PATH-TO-Kalvora.exe\n");
        return 2;
    }
    // CTest hands over the Unix path of the build tree; Wine maps the root to drive Z:.
    std::string path = argv[1];
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            if (c == '/') c = '\\';
        path = "Z:" + path;
    }
    exePath.assign(path.begin(), path.end());
    return RUN_ALL_TESTS();
}
