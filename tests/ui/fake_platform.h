// A platform that carries nothing out and records every request, in order, so that tests can
// assert on what the shell asked of the system. Key state, the clock, the clipboard's answer
// and the menu's choice are set by the test. Posting may come from the rate task's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform.h"

namespace kalvora {

class fakePlatform : public platform {
  public:
    // Every request as one line, for example "setTimer 1 110", "invalidate", "popup 246 50".
    std::vector<std::string> calls;

    bool ctrl = false;
    bool shift = false;
    std::tm now{};            // the local time the shell reads
    bool clipboardOk = true;  // whether setClipboardText succeeds
    std::string clipboard;    // the last text put on the clipboard
    // What clipboardText answers: the text a paste finds, none for a clipboard without text.
    std::optional<std::string> clipboardIn;
    bool topmost = false;  // the last setTopmost
    int menuChoice = 0;    // what popupMenu returns
    std::vector<menuItem> lastMenu;
    int menuX = 0, menuY = 0;
    std::string boxText, boxCaption;
    int rollMenuChoice = 0;               // what rollPopupMenu returns
    bool rollAnswer = false;              // what rollQuestion returns
    std::optional<std::string> savePath;  // what rollSavePath returns (none: cancelled)
    std::string offeredName;              // the name the last save dialog offered
    std::vector<menuItem> lastRollMenu;
    std::string questionText;
    std::vector<const std::vector<std::uint8_t>*> sounds;  // images handed to playSound
    // Runs while a menu or the message box is open, as the messages its loop dispatches would.
    std::function<void()> whileOpen;

    fakePlatform() {
        now.tm_year = 2024 - 1900;
        now.tm_mon = 6;  // 1 July: summer
        now.tm_mday = 1;
        now.tm_hour = 12;
    }

    void setTimer(int id, unsigned ms) override {
        calls.push_back("setTimer " + std::to_string(id) + " " + std::to_string(ms));
    }
    void killTimer(int id) override { calls.push_back("killTimer " + std::to_string(id)); }
    // Set: what invalidate does instead of recording itself (a test's repaint watch, as the
    // Windows side keeps one).
    std::function<void()> invalidated;
    void invalidate() override {
        if (invalidated)
            invalidated();
        else
            calls.push_back("invalidate");
    }
    void invalidateRect(int l, int t, int r, int b) override {
        calls.push_back("invalidateRect " + std::to_string(l) + " " + std::to_string(t) + " " +
                        std::to_string(r) + " " + std::to_string(b));
    }
    void setCapture() override { calls.push_back("setCapture"); }
    void releaseCapture() override { calls.push_back("releaseCapture"); }
    void trackLeave() override { calls.push_back("trackLeave"); }
    bool ctrlDown() override { return ctrl; }
    bool shiftDown() override { return shift; }
    void showFocusCues(bool shown) override {
        calls.push_back(shown ? "focusCues show" : "focusCues hide");
    }
    void resizeClient(int w, int h) override {
        calls.push_back("resizeClient " + std::to_string(w) + " " + std::to_string(h));
        if (window) outer = {outer.L, outer.T, outer.L + w + frameW, outer.T + h + frameH};
    }
    void moveClient(int left, int top, int w, int h) override {
        calls.push_back("moveClient " + std::to_string(left) + " " + std::to_string(top) + " " +
                        std::to_string(w) + " " + std::to_string(h));
        if (window) outer = {left, top, left + w + frameW, top + h + frameH};
    }

    // A window on a screen, once a test opens one: its outer rectangle follows the requests to
    // size and move it, with a frame of frameW × frameH; every monitor has the work area work.
    // Before that (window false) the window does not exist and every work area is unknown.
    bool window = false;
    rect outer;
    int frameW = 0, frameH = 0;
    rect work;
    void openWindow(const rect& workArea, int left, int top, int clientW, int clientH, int fw,
                    int fh) {
        window = true;
        work = workArea;
        frameW = fw;
        frameH = fh;
        outer = {left, top, left + clientW + fw, top + clientH + fh};
    }
    windowPlace place() override {
        if (!window) return {};
        return {outer, frameW, frameH, work};
    }
    rect workAreaAt(int, int) override { return window ? work : rect{}; }
    std::tm localTime() override { return now; }
    void playSound(const std::vector<std::uint8_t>& wav) override {
        sounds.push_back(&wav);
        calls.push_back("playSound");
    }
    bool setClipboardText(const std::string& utf8) override {
        calls.push_back("setClipboardText " + utf8);
        if (clipboardOk) clipboard = utf8;
        return clipboardOk;
    }
    std::optional<std::string> clipboardText() override {
        calls.push_back("clipboardText");
        return clipboardIn;
    }
    void setTopmost(bool on) override {
        calls.push_back(on ? "setTopmost 1" : "setTopmost 0");
        topmost = on;
    }
    int popupMenu(const std::vector<menuItem>& items, int x, int y) override {
        lastMenu = items;
        menuX = x;
        menuY = y;
        calls.push_back("popupMenu " + std::to_string(x) + " " + std::to_string(y));
        runWhileOpen();
        return menuChoice;
    }
    int rollPopupMenu(const std::vector<menuItem>& items, int x, int y) override {
        lastRollMenu = items;
        calls.push_back("rollPopupMenu " + std::to_string(x) + " " + std::to_string(y));
        runWhileOpen();
        return rollMenuChoice;
    }
    bool rollQuestion(const std::string& text, const std::string& caption) override {
        questionText = text;
        calls.push_back("rollQuestion " + caption);
        runWhileOpen();
        return rollAnswer;
    }
    std::optional<std::string> rollSavePath(const std::string& offered) override {
        offeredName = offered;
        calls.push_back("rollSavePath");
        runWhileOpen();
        return savePath;
    }
    void showRoll(bool shown) override { calls.push_back(shown ? "showRoll 1" : "showRoll 0"); }
    void rollChanged() override { calls.push_back("rollChanged"); }
    void focusRoll() override { calls.push_back("focusRoll"); }
    contrastMode contrast;  // what highContrast answers
    contrastMode highContrast() override {
        calls.push_back("highContrast");
        return contrast;
    }
    void messageBox(const std::string& text, const std::string& caption) override {
        boxText = text;
        boxCaption = caption;
        calls.push_back("messageBox " + caption);
        runWhileOpen();
    }

    // The rate task's report, kept apart from calls because it arrives on another thread.
    struct report {
        bool manual, ok;
    };
    void postRatesReported(bool manual, bool ok) override {
        std::lock_guard<std::mutex> lock(postMu);
        posts.push_back({manual, ok});
        posted.notify_all();
    }
    // Waits until n reports have arrived (false after a generous limit, so a hang fails).
    bool waitForPosts(std::size_t n) {
        std::unique_lock<std::mutex> lock(postMu);
        return posted.wait_for(lock, std::chrono::seconds(20), [&] { return posts.size() >= n; });
    }
    std::vector<report> postsSoFar() {
        std::lock_guard<std::mutex> lock(postMu);
        return posts;
    }

    // How often a request appears in calls.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
    void clear() { calls.clear(); }

  private:
    // Once per showing; what it opens itself does not run it again.
    void runWhileOpen() {
        if (!whileOpen) return;
        std::function<void()> run = std::move(whileOpen);
        whileOpen = nullptr;
        run();
    }
    std::mutex postMu;
    std::condition_variable posted;
    std::vector<report> posts;
};

}  // namespace kalvora
