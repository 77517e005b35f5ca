// The steps that carry out a publish plan (host/publish/publish_plan.h): prepare the
// folders, copy the files, verify what arrived, write the page files.
//
// Every file is written as a new file: where nothing is at its destination
// it is created there exclusively (nothing planted can be opened), else it
// is written under an unpredictable name in the same folder and renamed into
// place. So a symbolic link (or a hard link) planted at a destination is
// replaced, never written through, and a file being replaced is never seen
// half written. A folder below a base that is a link leading outside the
// base is refused.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/publish/publish_plan.h"

// Creates the plan's folders below the out and root folders. Returns false
// with one line in error for a link leading outside its base or a folder
// that cannot be made.
bool PrepareFolders(const PublishPlan& plan, std::string& error);

enum class FileResult { kNotTried, kCopied, kUnchanged, kFailed };

struct CopyOutcome {
  std::size_t copied = 0;
  std::size_t unchanged = 0;
  std::vector<FileResult> results;  // one per planned file
  std::vector<int> errors;          // the error number of each that failed, else 0
};

// Copies every planned file whose destination is not already the same file:
// a regular file of the same size and modification time, or of the same size
// and bytes (its time is then set, so the next check is cheap again). Copies
// keep the source's modification time. A file that cannot be copied is left
// for the verification to report. progress, when not null, gets the progress
// lines of large copies.
CopyOutcome CopyPlannedFiles(const PublishPlan& plan, std::FILE* progress);

// Whether the copy would find the file's destination already the same, by
// the same test, without changing anything (for a dry run).
bool DestinationUnchanged(const PlannedFile& file);

// Writes bytes to path as a new file renamed over it; on failure nothing of
// it is left behind.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error);

// One line for each planned file that the copy did not bring to its
// destination, and for a player script that is not at its place: "media of
// track 2 of lumora1 did not arrive: its file /a/b.mp3 does not exist".
std::vector<std::string> FilesNotArrived(const PublishPlan& plan, const CopyOutcome& outcome);

// Removes from folder what publishes ended by SIGKILL left there: the files
// and the scratch folders (CScratchFolder) of this user under the names
// this code gives them, never a link, nor a folder another program made.
// Only for a caller that knows no other publish is writing there (see
// host/publish/site_lock.h). Returns how many it removed.
size_t RemoveAbandonedTemporaries(const std::filesystem::path& folder);

// A private folder for the objects' own writing, made inside folder with an
// unpredictable name, and removed with everything in it when it goes.
class CScratchFolder {
 public:
  explicit CScratchFolder(const std::filesystem::path& folder);
  ~CScratchFolder();
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
