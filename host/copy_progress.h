// Progress of the object's CopyFiles, which copies in one synchronous call and
// reports nothing: a watcher thread compares the sizes that have arrived at
// the destinations with those of the sources. It never calls the object.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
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
  // Ends the watcher and, when shown, writes the final line ("copied ...").
  void Finish();

  // The line for the given state, for instance
  // "copying 3 of 12 files, 4.5 of 60.0 MB (7%)".
  static std::string Line(size_t filesDone, size_t files, std::uintmax_t bytesDone,
                          std::uintmax_t bytes);

 private:
  void Watch();
  void Report(bool final);

  std::vector<CopyItem> items_;
  std::uintmax_t total_ = 0;
  std::FILE* out_;
  bool shown_ = false;
  bool terminal_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watcher_;
};
