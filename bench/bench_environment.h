#pragma once
// What a benchmark needs from outside the program - the repository's data
// files - checked before it runs: a benchmark that cannot find them stops
// with a message and exit status 2 instead of aborting half-way or printing
// figures with no runs behind them. The repository's root is
// QUORVEL_SOURCE_DIR, else the tree that holds the program (build folders live
// inside it: testing/source_tree.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "testing/source_tree.h"

namespace qv::bench {

[[noreturn]] inline void StopBenchmark(const std::string& why) {
  std::error_code ec;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", program.empty() ? "benchmark" : program.c_str(), why.c_str());
  std::exit(2);
}

// The path of a file of the repository; stops the benchmark when there is none.
inline std::string RequireSourceFile(std::string_view relative) {
  const char* env = std::getenv("QUORVEL_SOURCE_DIR");
  const std::filesystem::path& root = testing::SourceRoot();
  if (root.empty()) {
    StopBenchmark("the repository's root was not found: set QUORVEL_SOURCE_DIR to it (the folder that holds "
                  "bench/ and data/)");
  }
  const std::filesystem::path file = root / relative;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    StopBenchmark("the data file " + file.string() + " is missing" +
                  (env && *env ? " (QUORVEL_SOURCE_DIR=" + std::string(env) + ")"
                               : " (QUORVEL_SOURCE_DIR is not set; the root was found from the program's folder)"));
  }
  return file.string();
}

// The data files the benchmarks over the shipped folder set read; a program
// checks them before main (a variable of its own initialised by this).
inline bool CheckDefaultSetFiles() {
  RequireSourceFile("data/folder-set/default-folder-set.xml");
  return true;
}

}  // namespace qv::bench
