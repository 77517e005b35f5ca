/*
 * Reports on a copy by watching its results: a thread adds up what has reached the destinations
 * and prints a line at intervals. A file counts through its arrived flag or, without one, through
 * its size on disk. Finish stops and joins the thread, and the destructor calls it too.
 */
#include "host/publish/copy_progress.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <system_error>

// The flags are sized from items_, so the class must declare items_ first. The empty parentheses
// start them all as false.
CCopyProgress::CCopyProgress(std::vector<CopyItem> items, std::FILE* out)
    : items_(std::move(items)), arrived_(new std::atomic<bool>[items_.size()]()), out_(out) {
  for (const CopyItem& item : items_) total_ += item.size;
  // Either threshold is enough; below both, no thread starts and nothing is printed.
  shown_ = out_ && (items_.size() >= kManyFiles || total_ >= kLargeBytes);
  terminal_ = out_ && isatty(fileno(out_));
  if (shown_) watcher_ = std::thread(&CCopyProgress::Watch, this);
}

CCopyProgress::~CCopyProgress() { Finish(); }

std::string CCopyProgress::Line(size_t filesDone, size_t files, std::uintmax_t bytesDone,
                                std::uintmax_t bytes) {
  char text[160];
  const double mb = 1024.0 * 1024.0;
  // An empty copy counts as complete, which avoids dividing by zero. The division rounds down: 199
  // of 200 bytes show 99%.
  const int percent = bytes ? static_cast<int>(bytesDone * 100 / bytes) : 100;
  std::snprintf(text, sizeof text, "copying %zu of %zu files, %.1f of %.1f MB (%d%%)", filesDone,
                files, static_cast<double>(bytesDone) / mb, static_cast<double>(bytes) / mb,
                percent);
  return text;
}

std::string CCopyProgress::Current() const {
  size_t filesDone = 0;
  std::uintmax_t bytesDone = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const CopyItem& item = items_[i];
    // Relaxed order is enough for a displayed count.
    if (arrived_[i].load(std::memory_order_relaxed)) {
      ++filesDone;
      bytesDone += item.size;
      continue;
    }
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(item.destination, error);
    // A destination that cannot be measured, such as one not created yet, adds nothing this time.
    if (error) continue;
    if (size >= item.size) ++filesDone;
    // Capped, so a 10 MB file already standing where 4 MB will go counts as 4.
    bytesDone += size < item.size ? size : item.size;
  }
  return Line(filesDone, items_.size(), bytesDone, total_);
}

void CCopyProgress::Report() {
  const std::string line = Current();
  if (terminal_) {
    // Clearing to the line's end removes what a longer previous line left.
    std::fprintf(out_, "\r%s\033[K", line.c_str());
  } else {
    std::fprintf(out_, "%s\n", line.c_str());
  }
  std::fflush(out_);
}

void CCopyProgress::Watch() {
  // A terminal line is redrawn often; a log gets a line now and then.
  const auto period = terminal_ ? std::chrono::milliseconds(200) : std::chrono::seconds(2);
  // The wait gives up the lock while it sleeps, so Finish can set the flag. It comes before the
  // first report, so a copy done within one period prints no progress.
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, period, [this] { return stop_; })) Report();
}

void CCopyProgress::Finish() {
  // Not joinable means never started or already finished, so repeated calls are harmless.
  if (!watcher_.joinable()) return;
  {
    // The lock must be released before the join, or the watcher could not wake to see the flag.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  watcher_.join();
  // The summary line says what the copy did (how many were unchanged
  // among them): the progress line only makes way for it.
  if (terminal_) {
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
  }
}
