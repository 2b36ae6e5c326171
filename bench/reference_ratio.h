#pragma once
// A benchmark's time as a multiple of a reference operation's, for targets
// stated as "at most N times what the standard tool takes". The machine may
// be shared, so the two are timed in turns, in the CPU time of the thread,
// batch after batch, and the ratio is the one of their best batches: a batch
// slowed by a neighbour's load counts for neither.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv::bench {

inline double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of `n` calls of `call`.
template <class F>
double SecondsOfCalls(F& call, std::int64_t n) {
  const double start = ThreadCpuSeconds();
  for (std::int64_t i = 0; i < n; ++i) call();
  return ThreadCpuSeconds() - start;
}

// How many calls make a batch of about `seconds`.
template <class F>
std::int64_t CallsPerBatch(F& call, double seconds) {
  std::int64_t calls = 1;
  double took = SecondsOfCalls(call, calls);
  while (took < seconds && calls < (std::int64_t{1} << 40)) {
    calls = took > 0 ? std::max<std::int64_t>(calls * 2, static_cast<std::int64_t>(calls * seconds / took * 1.1))
                     : calls * 10;
    took = SecondsOfCalls(call, calls);
  }
  return calls;
}

// Time of one call of `measured` / time of one call of `reference`, each
// the best of `rounds` batches of about `batchSeconds`, taken in turns.
template <class F, class G>
double RatioOfBest(F&& measured, G&& reference, int rounds = 9, double batchSeconds = 0.01) {
  const std::int64_t measuredCalls = CallsPerBatch(measured, batchSeconds);
  const std::int64_t referenceCalls = CallsPerBatch(reference, batchSeconds);
  double bestMeasured = std::numeric_limits<double>::max();
  double bestReference = std::numeric_limits<double>::max();
  for (int i = 0; i < rounds; ++i) {
    bestMeasured = std::min(bestMeasured, SecondsOfCalls(measured, measuredCalls) / static_cast<double>(measuredCalls));
    bestReference =
        std::min(bestReference, SecondsOfCalls(reference, referenceCalls) / static_cast<double>(referenceCalls));
  }
  return bestReference > 0 ? bestMeasured / bestReference : 0;
}

}  // namespace qv::bench
