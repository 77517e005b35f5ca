// The folders a publish writes into are locked while it runs, so that what
// a publish ended by SIGKILL left in them (host/publish/publish_steps.h) can be told
// from what a running one is writing. Each folder is locked itself (flock on
// its descriptor: nothing is added to the site), shared, so that publishes
// into one folder still run side by side. A publish that finds no other one
// in a folder takes its lock exclusively for a moment first and removes what
// is left there: no running publish can own any of it then. Where another
// publish is running, nothing is removed this time.
#pragma once

#include <filesystem>
#include <vector>

class CSiteLocks {
 public:
  CSiteLocks() = default;
  ~CSiteLocks();
  CSiteLocks(const CSiteLocks&) = delete;
  CSiteLocks& operator=(const CSiteLocks&) = delete;

  // Locks each folder once, however it is named, waiting only while another
  // publish clears one. A folder that cannot be opened or locked (some
  // network file systems) is left unlocked and nothing is removed from it.
  void Lock(const std::vector<std::filesystem::path>& folders);

 private:
  std::vector<int> held_;
};
