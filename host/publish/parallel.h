// A few threads over independent pieces of work, for the file checks of a
// publication: with thousands of files the time goes into waiting on file
// metadata, which several threads overlap.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Runs work(0) to work(count - 1), each index once, on up to four threads
// (one for little work). work must be safe to run concurrently.
template <typename Work>
void ForEachInParallel(std::size_t count, const Work& work) {
  constexpr std::size_t kThreads = 4;
  constexpr std::size_t kWorthAThread = 64;
  const std::size_t threads = std::min(kThreads, 1 + count / kWorthAThread);
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}
