#pragma once
// The session's user-property prefix ("qv" unless the user set another), as
// item field access needs it of the add-in shell (addin/shell), which
// implements it; a test hands in its own.
#include <string>

namespace qv::runtime {

// The prefix while the session has not read the user's.
inline constexpr const char* kDefaultFieldPrefix = "qv";

class FieldPrefix {
 public:
  virtual ~FieldPrefix() = default;
  // Raises when the prefix cannot be had; field access then uses the
  // default.
  virtual std::string Prefix() = 0;
};

}  // namespace qv::runtime
