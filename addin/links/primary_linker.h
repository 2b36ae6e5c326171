#pragma once
// AddPrimaryLinks as the contact linking hands it on: linking an item to
// every primary item of another.
#include "platform/automation/variant.h"

namespace qv::links {

class PrimaryLinker {
 public:
  virtual ~PrimaryLinker() = default;
  virtual void AddPrimaryLinks(const Variant& target, const Variant& source) = 0;
};

}  // namespace qv::links
