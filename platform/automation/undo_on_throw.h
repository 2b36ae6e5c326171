#pragma once
// Undoes a half-done change when the scope is left by an exception, which
// then goes on unchanged: cleanup on the way out without a catch-all handler
// that rethrows.
#include <exception>
#include <utility>

namespace qv {

template <class Undo>
class UndoOnThrow {
 public:
  explicit UndoOnThrow(Undo undo) : undo_(std::move(undo)), pending_(std::uncaught_exceptions()) {}
  ~UndoOnThrow() {
    if (std::uncaught_exceptions() > pending_) undo_();
  }
  UndoOnThrow(const UndoOnThrow&) = delete;
  UndoOnThrow& operator=(const UndoOnThrow&) = delete;

 private:
  Undo undo_;
  int pending_;
};

}  // namespace qv
