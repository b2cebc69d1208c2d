// One background picture made ahead of its need on a worker thread of its own: the picture of
// the theme that F2 goes to next, or at start-up the picture of the window's own theme while the
// window is being made. It keeps at most one picture, the one asked for last, under its cache
// key; asking for another key drops what was kept (and what is still being made is freed when it
// is done). The main thread takes the picture when a frame needs it, waiting for it if it is
// still being made: that is never longer than making it there would take. What a picture shows
// and how a bitmap is made are the caller's: this only runs the work and hands the result over.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "paint/surface.h"

namespace kalvora {

class pictureAhead {
  public:
    // Makes a w × h bitmap, draws into it and answers it (0 when none could be made); runs on
    // the worker thread.
    using maker = std::function<handle(int w, int h, const std::function<void(surface&)>& draw)>;
    // Frees a bitmap that nobody took.
    using freer = std::function<void(handle)>;

    pictureAhead(maker make, freer release);
    // Waits for the picture being made and frees what is kept.
    ~pictureAhead();
    pictureAhead(const pictureAhead&) = delete;
    pictureAhead& operator=(const pictureAhead&) = delete;

    // Has the w × h picture that draw paints made under key, unless that key is already kept or
    // being made. The draw function runs on the worker, so it must own everything it reads.
    void prepare(const std::string& key, int w, int h, std::function<void(surface&)> draw);
    // The picture under key, once made; it becomes the caller's. 0 when key is not the one
    // asked for last or no bitmap could be made.
    handle take(const std::string& key);
    // Forgets the picture asked for (a size or dpi change): a kept one is freed at once, one
    // being made when it is done.
    void drop();
    // The key asked for last and not yet taken or dropped; empty when none.
    std::string wanted() const;

  private:
    struct job {
        std::string key;
        int w = 0, h = 0;
        std::function<void(surface&)> draw;
    };
    void work();

    maker make;
    freer release;
    mutable std::mutex mu;
    std::condition_variable changed;
    std::thread worker;
    bool stopping = false;
    std::optional<job> next;  // asked for, not yet started
    std::string asked;        // what prepare asked for last; empty after take or drop
    handle kept = 0;          // the finished picture of asked, 0 when none
    bool keptDone = false;    // whether asked's job has finished (kept may still be 0)
};

}  // namespace kalvora
