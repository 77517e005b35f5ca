// A file written in full under a temporary name beside its destination, then
// renamed over it: readers see the old file or the new one, never half of
// one, and a rename replaces a symbolic link at the destination instead of
// writing through it.
//
// The temporary file never outlives a failure that can run code: the
// destructor removes it unless Commit succeeded, and while any pending file
// exists, SIGINT, SIGTERM, SIGHUP and SIGQUIT remove it before they end the
// process as they would have (signals that were being ignored stay ignored).
// SIGXFSZ is ignored meanwhile, so a file-size limit makes the write fail
// with an error instead of killing the process. Only SIGKILL and a power cut
// can leave a temporary file behind; RemoveAbandonedPendingFiles removes
// those for a caller that knows no one else is writing one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PendingSlot;

class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  // Creates the empty temporary file, named after destination with an
  // unpredictable suffix and readable and writable by its owner only.
  // Returns false with the reason (the system's error text) in reason.
  bool Create(const std::string& destination, std::string& reason);
  int fd() const { return fd_; }
  const std::string& temp_path() const { return temp_; }

  // Writes all of size bytes; false with the reason on a write error.
  bool Write(const void* data, std::size_t size, std::string& reason);
  // Flushes the file to disk, closes it and renames it over the destination.
  // ready, when given, is asked last, just before the rename; false keeps
  // the destination as it is (reason is then ready's).
  bool Commit(std::string& reason, const std::function<bool(std::string& reason)>& ready = nullptr);
  // Like Commit, but never replaces a file: the file takes the first of
  // names (all in the destination's folder) that is free, and chosen gets it.
  bool CommitUnderNewName(const std::vector<std::string>& names, std::string& chosen,
                          std::string& reason);

 private:
  bool FlushAndClose(std::string& reason);
  void Abandon();

  std::string destination_;
  std::string temp_;
  int fd_ = -1;
  PendingSlot* slot_ = nullptr;  // in the table the signal handler reads
};

// Removes the temporary files of destination that processes ended by SIGKILL
// left: exactly the names Create makes for it, regular files of this user
// (links and folders stay), whose bytes begin as leading does (or that are
// empty), and none of this process's own. Only for a caller that holds what
// keeps every other writer of destination away, such as the project lock.
// Returns how many it removed.
std::size_t RemoveAbandonedPendingFiles(const std::string& destination, std::string_view leading);
