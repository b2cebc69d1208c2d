// The start-up's dpi awareness chain over recording stand-ins for the three system functions,
// and the dpi questions asked of the real system (Wine follows the prefix's LogPixels).
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "win/dpi_win.h"
#include "win/window_geometry.h"

namespace kalvora {
namespace {

// What the stand-ins answer, and what they were asked, in order.
struct chainCase {
    bool hasContext;
    BOOL contextResult;
    DWORD contextError;
    bool hasAwareness;
    HRESULT awarenessResult;
    bool hasAware;
    BOOL awareResult;
    const char* calls;
    dpiAwareness result;
};
const chainCase* current = nullptr;
std::string calls;

BOOL WINAPI fakeContext(HANDLE context) {
    calls += reinterpret_cast<INT_PTR>(context) == -4 ? "v2 " : "wrong-context ";
    SetLastError(current->contextError);
    return current->contextResult;
}
HRESULT WINAPI fakeAwareness(int awareness) {
    calls += awareness == 2 ? "v1 " : "wrong-awareness ";
    return current->awarenessResult;
}
BOOL WINAPI fakeAware() {
    calls += "system ";
    return current->awareResult;
}

TEST(DpiAwareness, FirstWayThatWorksOrThatFindsItSetEndsTheChain) {
    const chainCase cases[] = {
        // Windows 10 1703 on, without the manifest: version 2 at once.
        {true, TRUE, 0, true, S_OK, true, TRUE, "v2 ", dpiAwareness::perMonitorV2},
        // With the manifest read, the awareness is fixed already.
        {true, FALSE, ERROR_ACCESS_DENIED, true, S_OK, true, TRUE, "v2 ", dpiAwareness::alreadySet},
        // Wine 8: version 2 refused as an invalid parameter, version 1 accepted.
        {true, FALSE, ERROR_INVALID_PARAMETER, true, S_OK, true, TRUE, "v2 v1 ",
         dpiAwareness::perMonitor},
        // Windows 8.1 to 10 1607: no version 2.
        {false, FALSE, 0, true, S_OK, true, TRUE, "v1 ", dpiAwareness::perMonitor},
        {false, FALSE, 0, true, E_ACCESSDENIED, true, TRUE, "v1 ", dpiAwareness::alreadySet},
        // Windows 7 and 8: no shcore function either.
        {false, FALSE, 0, false, S_OK, true, TRUE, "system ", dpiAwareness::system},
        {true, FALSE, ERROR_INVALID_PARAMETER, true, E_INVALIDARG, true, TRUE, "v2 v1 system ",
         dpiAwareness::system},
        {true, FALSE, ERROR_INVALID_PARAMETER, true, E_INVALIDARG, true, FALSE, "v2 v1 system ",
         dpiAwareness::unaware},
        {false, FALSE, 0, false, S_OK, false, TRUE, "", dpiAwareness::unaware},
    };
    for (const chainCase& c : cases) {
        current = &c;
        calls.clear();
        dpiAwareApi api;
        if (c.hasContext) api.setContext = fakeContext;
        if (c.hasAwareness) api.setAwareness = fakeAwareness;
        if (c.hasAware) api.setAware = fakeAware;
        EXPECT_EQ(makeDpiAware(api), c.result) << c.calls;
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(DpiAwareness, TheSystemsChainLeavesThisProcessPerMonitorAware) {
    const dpiAwareApi api = systemDpiAwareApi();
    EXPECT_NE(api.setContext, nullptr);
    EXPECT_NE(api.setAwareness, nullptr);
    EXPECT_NE(api.setAware, nullptr);
    const dpiAwareness r = makeDpiAware(api);
    EXPECT_TRUE(r == dpiAwareness::perMonitorV2 || r == dpiAwareness::perMonitor ||
                r == dpiAwareness::alreadySet)
        << static_cast<int>(r);
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST(DpiQuestions, MonitorAndMetricsFollowTheScreensDpi) {
    HDC dc = GetDC(nullptr);
    const int logPixels = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(monitorDpi(POINT{0, 0}), static_cast<unsigned>(logPixels));
    EXPECT_EQ(startupDpi(), logPixels < 96 ? 96.0 : logPixels);
    EXPECT_EQ(windowDpi(nullptr), 0u);
    // At the screen's own dpi the per-dpi answers are the plain ones.
    EXPECT_EQ(metricForDpi(SM_CXSMICON, logPixels), GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(metricForDpi(SM_CXICON, 0), GetSystemMetrics(SM_CXICON));
    const windowSize plain = outerSize(500, 614);
    const windowSize atDpi = outerSize(500, 614, logPixels);
    EXPECT_EQ(atDpi.W, plain.W);
    EXPECT_EQ(atDpi.H, plain.H);
    // The caption grows with the dpi.
    EXPECT_GT(outerSize(1000, 1228, 192).H - 1228, plain.H - 614);
}

TEST(DpiQuestions, SuggestedRectangleOnlyWhenReadableAndSensible) {
    const RECT onScreen{100, 50, 850, 1000};
    const std::optional<RECT> read = suggestedRect(reinterpret_cast<LPARAM>(&onScreen));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::vector<LONG>({read->left, read->top, read->right, read->bottom}),
              std::vector<LONG>({100, 50, 850, 1000}));
    // Partly off the screen is still on a monitor.
    const RECT partly{-300, -20, 200, 600};
    EXPECT_TRUE(suggestedRect(reinterpret_cast<LPARAM>(&partly)).has_value());

    const RECT senseless[] = {
        {500, 500, 100, 100},              // inverted
        {60, 60, 60, 900},                 // no width
        {60, 60, 900, 60},                 // no height
        {-90000, -90000, -89000, -89000},  // off every monitor
        {0, 0, 40000, 600},                // beyond the range of window coordinates
        {-20000, 0, 20000, 600},           // too wide, though both edges are in range
        {0, -20000, 600, 20000},           // too high, the same
        {LONG_MIN, 0, LONG_MAX, 100},      // a width that overflows
    };
    for (const RECT& r : senseless)
        EXPECT_FALSE(suggestedRect(reinterpret_cast<LPARAM>(&r)).has_value())
            << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    // Addresses that hold nothing readable, and none at all.
    const LPARAM unreadable[] = {0, 0x10, static_cast<LPARAM>(0xdeadbeef),
                                 static_cast<LPARAM>(0x7ffffffe0000), static_cast<LPARAM>(-8)};
    for (LPARAM p : unreadable)
        EXPECT_FALSE(suggestedRect(p).has_value()) << std::hex << p;
    // A rectangle whose second half lies on a page that cannot be read.
    char* pages =
        static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + 4096, 4096, PAGE_NOACCESS, &old));
    RECT* straddling = reinterpret_cast<RECT*>(pages + 4096 - 8);
    straddling->left = 10;
    straddling->top = 10;
    EXPECT_FALSE(suggestedRect(reinterpret_cast<LPARAM>(straddling)).has_value());
    EXPECT_FALSE(suggestedRect(reinterpret_cast<LPARAM>(pages + 4096)).has_value());
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace kalvora
