#pragma once
// A child process for tests that stop a writer the hard way (a kill at any
// moment, a file-size limit as a full disk): the child runs a function and
// reports through lines on a pipe, which the parent reads as they come.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qv::mapi::testing {

class ChildProcess {
 public:
  // Forks; the child runs `body` with a function that sends one line to the
  // parent, then ends with body's status. An automation error that leaves
  // body is sent as "error <number> <description>" and ends it with status 1.
  explicit ChildProcess(std::function<int(const std::function<void(const std::string&)>& send)> body);
  // Kills and reaps a child still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Lines sent until `wait` has passed or the child closed its end, or
  // sooner once `atMost` lines have come.
  std::vector<std::string> ReadFor(std::chrono::milliseconds wait, std::size_t atMost = SIZE_MAX);
  // Kills the child (SIGKILL) and returns every line it had sent.
  std::vector<std::string> Kill();
  // Waits for the child's end; every line it sent; its exit status, or -1
  // when a signal ended it.
  std::vector<std::string> Wait(int* status);

 private:
  std::vector<std::string> Drain();
  // Moves the whole lines received into `lines_`.
  void SplitLines();

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string partial_;
  std::deque<std::string> lines_;  // received, not yet handed out
  bool reaped_ = false;
};

}  // namespace qv::mapi::testing
