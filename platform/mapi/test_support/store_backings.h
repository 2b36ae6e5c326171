#pragma once
// The three places a store can live, for tests that run one table of cases
// against each: a private in-memory database, a store file, and a database
// of the test program's private PostgreSQL cluster (a server store).
#include <string>

#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi::testing {

enum class Backing { Memory, File, Server };

inline const char* BackingName(Backing b) {
  return b == Backing::Memory ? "Memory" : b == Backing::File ? "File" : "Server";
}

// Makes stores of one backing.
class StoreMaker {
 public:
  explicit StoreMaker(Backing backing) : backing_(backing) {}
  // Why the backing cannot be had here (the server's programs are not
  // installed); empty when it can.
  std::string WhyNot() const;
  // A new store of `kind`.
  StorePtr Create(StoreKind kind, StoreOptions options = {});
  // Another store object (another connection) on the last store made: a
  // second session. An in-memory store has no other: the same object.
  StorePtr OpenAgain();

 private:
  Backing backing_;
  TempDir dir_;
  std::string place_;
  StorePtr last_;
  int made_ = 0;
};

}  // namespace qv::mapi::testing
