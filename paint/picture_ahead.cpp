/*
 * Hands one picture at a time from a worker thread to the thread that asks for it, with mu
 * guarding the state both share. prepare queues a job in next and starts the worker on first use,
 * work makes the picture with the lock released, and take waits for it and passes on its
 * ownership. One condition variable serves both the worker's wait and take's, hence notify_all.
 */
#include "paint/picture_ahead.h"

#include <system_error>
#include <utility>

namespace kalvora {

pictureAhead::pictureAhead(maker make, freer release)
    : make(std::move(make)), release(std::move(release)) {}

pictureAhead::~pictureAhead() {
    handle unused = 0;
    {
        std::lock_guard<std::mutex> lock(mu);
        stopping = true;
        next.reset();
        asked.clear();
        unused = kept;
        kept = 0;
    }
    changed.notify_all();
    // The worker uses make, release and mu, so it must end before they are destroyed. asked is
    // empty by now, so a picture finished this late fails work's key check and is freed there.
    if (worker.joinable()) worker.join();
    if (unused != 0) release(unused);
}

void pictureAhead::prepare(const std::string& key, int w, int h,
                           std::function<void(surface&)> draw) {
    handle unused = 0;
    {
        std::lock_guard<std::mutex> lock(mu);
        if (key.empty() || key == asked) return;
        // Taken out under the lock but released after it, so that a slow release holds up neither
        // the worker nor take.
        unused = kept;
        kept = 0;
        keptDone = false;
        asked = key;
        next = job{key, w, h, std::move(draw)};
        if (!worker.joinable()) {
            try {
                worker = std::thread([this] { work(); });
            } catch (const std::system_error&) {
                // Without a thread nothing is made ahead: the frame makes its picture itself.
                asked.clear();
                next.reset();
            }
        }
    }
    changed.notify_all();
    if (unused != 0) release(unused);
}

handle pictureAhead::take(const std::string& key) {
    std::unique_lock<std::mutex> lock(mu);
    if (key.empty() || key != asked) return 0;
    // A failed make sets keptDone too, so the wait then ends with 0 instead of going on.
    changed.wait(lock, [&] { return keptDone || stopping; });
    const handle picture = kept;
    kept = 0;
    keptDone = false;
    asked.clear();
    return picture;
}

void pictureAhead::drop() {
    handle unused = 0;
    {
        std::lock_guard<std::mutex> lock(mu);
        asked.clear();
        next.reset();
        unused = kept;
        kept = 0;
        keptDone = false;
    }
    if (unused != 0) release(unused);
}

std::string pictureAhead::wanted() const {
    std::lock_guard<std::mutex> lock(mu);
    return asked;
}

void pictureAhead::work() {
    std::unique_lock<std::mutex> lock(mu);
    for (;;) {
        changed.wait(lock, [&] { return stopping || next.has_value(); });
        if (stopping) return;
        job j = std::move(*next);
        next.reset();
        // While mu is free, prepare and drop can replace or cancel this job; the check after
        // relocking notices it.
        lock.unlock();
        handle made = 0;
        try {
            made = make(j.w, j.h, j.draw);
        } catch (const std::exception&) {
            made = 0;  // out of memory: the frame makes the picture itself, or the Body colour
        }
        lock.lock();
        handle unused = 0;
        // Still the one asked for, and not asked for afresh meanwhile (which a drop then the
        // same key does): kept. Otherwise nobody will take it.
        if (j.key == asked && !next) {
            kept = made;
            keptDone = true;
        } else {
            unused = made;
        }
        changed.notify_all();
        if (unused != 0) {
            lock.unlock();
            release(unused);
            lock.lock();
        }
    }
}

}  // namespace kalvora
