// The picture made ahead on a thread of its own: one job at a time, the last key asked for kept,
// every bitmap either taken once or freed once; and painting's use of it: each frame has the
// picture of the theme F2 goes to next made, the frame after F2 takes it instead of drawing it,
// and what the thread draws is what the frame would have drawn. Runs under ThreadSanitizer too.
#include "paint/picture_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/themes.h"
#include "paint/paint.h"
#include "paint/patterns.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

// A maker whose jobs can be held at a gate: each job records what it drew on a recording surface
// of its own and the thread it ran on, and answers a new handle (1001, 1002, ...).
class gatedMaker {
  public:
    pictureAhead::maker make() {
        return [this](int w, int h, const std::function<void(surface&)>& draw) {
            recordingSurface into;
            draw(into);
            std::unique_lock<std::mutex> lock(mu);
            ++started;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
            const handle made = 1001 + static_cast<handle>(jobs.size());
            jobs.push_back({w, h, std::this_thread::get_id(), into.calls});
            return made;
        };
    }
    pictureAhead::freer release() {
        return [this](handle h) {
            std::lock_guard<std::mutex> lock(mu);
            freed.push_back(h);
        };
    }
    void setOpen(bool o) {
        std::lock_guard<std::mutex> lock(mu);
        open = o;
        changed.notify_all();
    }
    void waitStarted(int n) {
        std::unique_lock<std::mutex> lock(mu);
        changed.wait(lock, [&] { return started >= n; });
    }
    std::vector<handle> freedNow() {
        std::lock_guard<std::mutex> lock(mu);
        return freed;
    }
    struct job {
        int w, h;
        std::thread::id thread;
        std::vector<std::string> calls;
    };
    std::vector<job> jobsNow() {
        std::lock_guard<std::mutex> lock(mu);
        return jobs;
    }

  private:
    std::mutex mu;
    std::condition_variable changed;
    bool open = true;
    int started = 0;
    std::vector<job> jobs;
    std::vector<handle> freed;
};

const std::function<void(surface&)> drawSomething = [](surface& dc) {
    dc.fillRect(0, 0, 10, 10, 0x123456);
};

TEST(PictureAhead, MakesOnItsThreadAndHandsThePictureOverOnce) {
    gatedMaker m;
    std::vector<handle> taken;
    {
        pictureAhead ahead(m.make(), m.release());
        EXPECT_EQ(ahead.take("a"), 0u);  // nothing asked for: answered at once
        ahead.prepare("a", 30, 20, drawSomething);
        EXPECT_EQ(ahead.wanted(), "a");
        EXPECT_EQ(ahead.take("b"), 0u);  // another key: not made, and "a" still kept
        taken.push_back(ahead.take("a"));
        EXPECT_EQ(taken[0], 1001u);
        EXPECT_EQ(ahead.wanted(), "");
        EXPECT_EQ(ahead.take("a"), 0u);  // taken once only
        // Asking again for what is being made or kept starts nothing new.
        ahead.prepare("c", 30, 20, drawSomething);
        ahead.prepare("c", 30, 20, drawSomething);
        taken.push_back(ahead.take("c"));
    }
    const auto jobs = m.jobsNow();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].w, 30);
    EXPECT_EQ(jobs[0].h, 20);
    EXPECT_NE(jobs[0].thread, std::this_thread::get_id());
    EXPECT_EQ(jobs[0].calls, std::vector<std::string>{"fillRect 0 0 10 10 #563412"});
    EXPECT_EQ(taken, (std::vector<handle>{1001, 1002}));
    EXPECT_TRUE(m.freedNow().empty());  // the caller owns what it took
}

TEST(PictureAhead, WhatNobodyTakesIsFreedOnce) {
    gatedMaker m;
    handle b = 0;
    {
        auto owned = std::make_unique<pictureAhead>(m.make(), m.release());
        pictureAhead& ahead = *owned;
        // "a" is being made when "b" is asked for: "a" is freed when done, "b" kept.
        m.setOpen(false);
        ahead.prepare("a", 1, 1, drawSomething);
        m.waitStarted(1);
        ahead.prepare("b", 1, 1, drawSomething);
        EXPECT_EQ(ahead.wanted(), "b");
        m.setOpen(true);
        b = ahead.take("b");
        EXPECT_EQ(m.freedNow(), std::vector<handle>{1001});

        // A kept picture replaced by another key, then a drop of one being made.
        ahead.prepare("c", 1, 1, drawSomething);
        ahead.take("none");  // does not wait for "c"
        m.waitStarted(3);
        ahead.prepare("d", 1, 1, drawSomething);
        m.waitStarted(4);
        ahead.drop();
        EXPECT_EQ(ahead.wanted(), "");
        EXPECT_EQ(ahead.take("d"), 0u);

        // Asked for again after the drop: made afresh. The destructor, on another thread, waits
        // for the job held at the gate.
        m.setOpen(false);
        ahead.prepare("e", 1, 1, drawSomething);
        m.waitStarted(5);
        std::thread destroyer([&] { owned.reset(); });
        m.setOpen(true);
        destroyer.join();
    }
    EXPECT_EQ(b, 1002u);
    // Every bitmap made is either taken or freed, each once.
    std::vector<handle> freed = m.freedNow();
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, (std::vector<handle>{1001, 1003, 1004, 1005}));
}

// Painting with a picture maker ahead: jobs draw into recording surfaces of their own.
class paintAhead : public paintShell {
  protected:
    gatedMaker maker;
    std::unique_ptr<pictureAhead> ahead;

    void start(const std::string& ini, double dpi = 96) {
        paintShell::start(ini, dpi);
        ahead = std::make_unique<pictureAhead>(maker.make(), maker.release());
        cache.ahead = ahead.get();
    }
    void TearDown() override {
        cache.ahead = nullptr;
        ahead.reset();
    }
    int themeNumber(const std::string& name) {
        for (std::size_t i = 0; i < themes().size(); ++i)
            if (themes()[i].Name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no theme " << name;
        return 0;
    }
};

TEST_F(paintAhead, EachFrameHasTheNextThemesPictureMade) {
    struct row {
        const char* theme;  // the theme shown; F2 goes to the next in the table
        double dpi;
        const char* next;
        int w, h;  // the size of the next theme's window, or 0 when it has no picture
    };
    const row rows[] = {
        {"Kırmızı", 96, "Kış", 500, 680},      // a scene: the taller window
        {"Kırmızı", 144, "Kış", 750, 1020},    // at the dpi of the frame
        {"Lacivert", 96, "Leopar", 500, 614},  // a pattern
        {"Koyu gri", 96, "Koyu kırmızı", 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.theme) + " at " + std::to_string(r.dpi));
        start(std::string("tema=") + r.theme + "\r\n", r.dpi);
        const int next = (a->looks.theme + 1) % static_cast<int>(themes().size());
        ASSERT_EQ(themes()[static_cast<std::size_t>(next)].Name, r.next);
        recordingSurface out;
        paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
        const std::string key =
            r.w ? patternKey(themes()[static_cast<std::size_t>(next)].Pattern, r.w, r.h) : "";
        EXPECT_EQ(ahead->wanted(), key);
    }
    // The radial theme's gradient too, under its own key.
    int radial = 0;
    while (!themes()[static_cast<std::size_t>(radial)].Radial)
        ++radial;
    const int before =
        (radial + static_cast<int>(themes().size()) - 1) % static_cast<int>(themes().size());
    start("tema=" + themes()[static_cast<std::size_t>(before)].Name + "\r\n");
    recordingSurface out;
    paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
    EXPECT_EQ(ahead->wanted(), radialKey(radial, 500, 614));

    // In high contrast no theme paints a picture.
    start("tema=Kırmızı\r\n");
    a->looks.contrast.on = true;
    recordingSurface plain;
    paint(viewOf(*a), cache, plain, a->clientWidth(), a->clientHeight());
    EXPECT_EQ(ahead->wanted(), "");
}

TEST_F(paintAhead, TheFrameAfterF2TakesThePictureInsteadOfDrawingIt) {
    start("tema=Kırmızı\r\n");
    recordingSurface first;
    paint(viewOf(*a), cache, first, a->clientWidth(), a->clientHeight());
    ASSERT_EQ(ahead->wanted(), patternKey(themePattern::winter, 500, 680));

    a->activate("theme", true);  // F2
    ASSERT_EQ(themes()[static_cast<std::size_t>(a->looks.theme)].Name, "Kış");
    recordingSurface out;
    paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
    EXPECT_EQ(cache.patBmp, 1001u);
    EXPECT_EQ(cache.patKey, patternKey(themePattern::winter, 500, 680));
    EXPECT_TRUE(out.only("compatibleBitmap").empty());
    EXPECT_FALSE(out.only("blit 1001 0 0 500 680").empty());
    // And the next one is on its way (or nothing, for a theme without a picture).
    const int after = (a->looks.theme + 1) % static_cast<int>(themes().size());
    const theme& t = themes()[static_cast<std::size_t>(after)];
    EXPECT_EQ(ahead->wanted(), pictureOf(t, after, 500, t.Scene ? 680 : 614, 96).key);

    // The thread drew what the frame draws into its own picture when none was made ahead.
    paintCache alone;
    recordingSurface inline_;
    useDpi(alone, inline_, a->dpi);
    patternBitmap(alone, inline_, themePattern::winter, 500, 680);
    const auto begin = std::find(inline_.calls.begin(), inline_.calls.end(),
                                 "drawIntoBitmap " + std::to_string(alone.patBmp));
    const auto end = std::find(begin, inline_.calls.end(), "drawIntoBitmap end");
    ASSERT_NE(end, inline_.calls.end());
    const auto jobs = maker.jobsNow();
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs[0].calls, std::vector<std::string>(begin + 1, end));
    EXPECT_EQ(jobs[0].w, 500);
    EXPECT_EQ(jobs[0].h, 680);
}

TEST_F(paintAhead, ADpiChangeDropsThePictureMadeAhead) {
    start("tema=Kırmızı\r\n");
    recordingSurface out;
    paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
    ASSERT_NE(ahead->wanted(), "");
    maker.waitStarted(1);
    useDpi(cache, out, 144);  // what the first frame at another dpi does
    EXPECT_EQ(ahead->wanted(), "");
    ahead.reset();  // waits for the job: its picture is freed, not kept
    EXPECT_EQ(maker.freedNow(), std::vector<handle>{1001});
    cache.ahead = nullptr;
}

}  // namespace
}  // namespace kalvora
