// Progress of a copy that reports little: a watcher thread compares the sizes
// that have arrived at the destinations with those of the sources, except for
// the files the copier has said are in place. It never calls the object.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CopyItem {
  std::filesystem::path destination;
  std::uintmax_t size = 0;
};

class CCopyProgress {
 public:
  // Shown only for many or large copies; smaller ones finish before anyone
  // would read a progress line.
  static constexpr size_t kManyFiles = 20;
  static constexpr std::uintmax_t kLargeBytes = 32u << 20;

  CCopyProgress(std::vector<CopyItem> items, std::FILE* out);
  ~CCopyProgress();
  CCopyProgress(const CCopyProgress&) = delete;
  CCopyProgress& operator=(const CCopyProgress&) = delete;

  bool Shown() const { return shown_; }
  // The copier's word that item i is in place: it counts as whole from now
  // on, without looking at the disk again. Safe from any thread.
  void Arrived(size_t i) {
    if (i < items_.size()) arrived_[i].store(true, std::memory_order_relaxed);
  }
  // Ends the watcher and clears its line from a terminal: the caller's
  // summary follows.
  void Finish();
  // The progress line as it stands now.
  std::string Current() const;

  // The line for the given state, for instance
  // "copying 3 of 12 files, 4.5 of 60.0 MB (7%)".
  static std::string Line(size_t filesDone, size_t files, std::uintmax_t bytesDone,
                          std::uintmax_t bytes);

 private:
  void Watch();
  void Report();

  std::vector<CopyItem> items_;
  std::unique_ptr<std::atomic<bool>[]> arrived_;
  std::uintmax_t total_ = 0;
  std::FILE* out_;
  bool shown_ = false;
  bool terminal_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watcher_;
};
