#pragma once
// Freeing values that hold values. An array freed inside the destructor of
// the array that holds it, and so on down, recurses as deep as the nesting:
// a chain a hundred thousand deep (an array in an array, an object whose
// field holds the next) overflows the stack. So a container's destructor
// hands what it holds to a NestedRelease instead: the outermost one on the
// thread frees the handed-over values one after another, each of them
// handing over its own in turn, in the order a recursive release would have
// freed them.
#include <vector>

#include "platform/automation/variant.h"

namespace qv {

class NestedRelease {
 public:
  NestedRelease();
  // The outermost one frees everything handed over, on this thread, before
  // it returns.
  ~NestedRelease();
  NestedRelease(const NestedRelease&) = delete;
  NestedRelease& operator=(const NestedRelease&) = delete;

  // Takes the value when freeing it would free an array or object (it holds
  // the last reference to one), leaving it Empty; other values stay where
  // they are. A container hands over its values last to first, so that the
  // first is freed first.
  void Take(Variant& value);

  // While one lives, values are freed where they are let go, as if no
  // release were under way: code a destructor calls out to (a script's
  // Class_Terminate) sees its own releases happen at once.
  class Boundary {
   public:
    Boundary();
    ~Boundary();
    Boundary(const Boundary&) = delete;
    Boundary& operator=(const Boundary&) = delete;

   private:
    std::vector<Variant>* saved_;
  };

 private:
  std::vector<Variant> pending_;  // used by the outermost only
  bool outermost_;
  std::vector<Variant>* queue_;  // the outermost one's
};

}  // namespace qv
