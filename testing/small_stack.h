#pragma once
// Runs part of a test on a thread with a small stack. Code that recurses
// once per level of its input (a release that follows a chain link by link)
// overflows it at a depth a test can build in a few milliseconds, in plain
// and sanitized builds alike; code that does not recurse runs as anywhere.
// Header only, so the lowest layers' tests can use it.
#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace qv::testing {

constexpr std::size_t kSmallStackBytes = 512 * 1024;

// Runs `body` to its end on a fresh thread with a stack of `bytes`. A
// std::exception it throws comes back as std::runtime_error with its text.
inline void RunOnSmallStack(const std::function<void()>& body, std::size_t bytes = kSmallStackBytes) {
  struct Call {
    const std::function<void()>* body;
    std::string error;
    bool failed = false;
  } call{&body, {}, false};
  auto start = [](void* p) -> void* {
    auto* c = static_cast<Call*>(p);
    try {
      (*c->body)();
    } catch (const std::exception& e) {
      c->failed = true;
      c->error = e.what();
    }
    return nullptr;
  };
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  int started = pthread_create(&thread, &attr, start, &call);
  pthread_attr_destroy(&attr);
  if (started != 0) throw std::runtime_error("cannot start a thread");
  pthread_join(thread, nullptr);
  if (call.failed) throw std::runtime_error(call.error);
}

}  // namespace qv::testing
