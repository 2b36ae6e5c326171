#include "platform/mapi/test_support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <stdexcept>

#include "platform/automation/error.h"

namespace qv::mapi::testing {

namespace {

void SendAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

ChildProcess::ChildProcess(std::function<int(const std::function<void(const std::string&)>& send)> body) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(fds[0]);
    const int out = fds[1];
    int status = 0;
    try {
      status = body([out](const std::string& line) { SendAll(out, line + "\n"); });
    } catch (const AutomationError& e) {
      SendAll(out, "error " + std::to_string(e.Number()) + " " + e.Description() + "\n");
      status = 1;
    } catch (const std::exception& e) {
      SendAll(out, std::string("exception ") + e.what() + "\n");
      status = 2;
    }
    // Straight out: no test framework, no handlers at exit in the child.
    ::_exit(status);
  }
  ::close(fds[1]);
  fd_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int ignored = 0;
    ::waitpid(pid_, &ignored, 0);
  }
  if (fd_ >= 0) ::close(fd_);
}

void ChildProcess::SplitLines() {
  for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
    lines_.push_back(partial_.substr(0, nl));
    partial_.erase(0, nl + 1);
  }
}

std::vector<std::string> ChildProcess::ReadFor(std::chrono::milliseconds wait, std::size_t atMost) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (fd_ >= 0 && lines_.size() < atMost) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    partial_.append(buffer, static_cast<std::size_t>(n));
    SplitLines();
  }
  std::vector<std::string> out;
  while (!lines_.empty() && out.size() < atMost) {
    out.push_back(std::move(lines_.front()));
    lines_.pop_front();
  }
  return out;
}

std::vector<std::string> ChildProcess::Drain() {
  for (;;) {
    char buffer[4096];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    partial_.append(buffer, static_cast<std::size_t>(n));
  }
  SplitLines();
  // A line cut off by the kill was never sent whole: it does not count.
  partial_.clear();
  std::vector<std::string> out(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
  lines_.clear();
  return out;
}

std::vector<std::string> ChildProcess::Kill() {
  if (!reaped_) ::kill(pid_, SIGKILL);
  int status = 0;
  return Wait(&status);
}

std::vector<std::string> ChildProcess::Wait(int* status) {
  // Read to the end first: a child blocked on a full pipe would never end.
  std::vector<std::string> lines = Drain();
  if (!reaped_) {
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  return lines;
}

}  // namespace qv::mapi::testing
