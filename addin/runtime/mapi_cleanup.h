#pragma once
// The cleanup the tracer makes after every call: Cleanup on the program-wide
// MAPIUtils of the store session (addin/stores), which implements it.
namespace qv::runtime {

class MapiCleanup {
 public:
  virtual ~MapiCleanup() = default;
  // Cleans up the program-wide MAPIUtils. Raises 91 before the store session
  // has logged on (there is no MAPIUtils yet).
  virtual void CleanupMAPIUtils() = 0;
};

}  // namespace qv::runtime
