// The progress line of the web versions on a terminal: files done, from
// the cache, time left.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

// Redraws one status line about every 250 ms from its own thread, while callers of Done only raise
// two atomic counters. That thread starts only for a terminal and a nonzero total; without it,
// Finish returns at once. Finish stops and joins the thread, then erases the line, so a second
// call, as from the destructor, does nothing.
class CMediaProgress {
 public:
  CMediaProgress(std::FILE* out, size_t total) : out_(out), total_(total) {
    if (out_ && total_ && isatty(fileno(out_))) watcher_ = std::thread([this] { Watch(); });
  }
  ~CMediaProgress() { Finish(); }
  void Done(bool fromCache) {
    done_.fetch_add(1);
    if (fromCache) cached_.fetch_add(1);
  }
  void Finish() {
    if (!watcher_.joinable()) return;
    {
      // Under the lock, the stop cannot fall between the watcher's check and its sleep, where the
      // wake-up would be lost.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    watcher_.join();
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) {
      const size_t done = done_.load();
      // Read after done_, so it may run ahead of it; the estimate is then skipped.
      const size_t cached = cached_.load();
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
      std::string left = "";
      // The time left from the files made so far; cache hits cost nothing.
      if (done > cached) {
        const double each = elapsed / static_cast<double>(done - cached);
        // With 10 of 40 done, 4 of them cached, after 12 s: 2 s each for 30 files gives 1:00.
        const long seconds = std::lround(each * static_cast<double>(total_ - done));
        char text[32];
        std::snprintf(text, sizeof text, ", %ld:%02ld left", seconds / 60, seconds % 60);
        left = text;
      }
      std::fprintf(out_, "\rweb versions: %zu of %zu files (%zu from the cache)%s\033[K", done,
                   total_, cached, left.c_str());
      std::fflush(out_);
    }
  }

  std::FILE* out_;
  size_t total_;
  std::atomic<size_t> done_{0};
  std::atomic<size_t> cached_{0};
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watcher_;
};
