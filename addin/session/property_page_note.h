#pragma once
// What the start-up notes of the folder property-page component.

namespace qv::session {

// Whether the folder property-page component ("QuorvelPP.Quorvel") could be
// made. The start-up tries it once (`Probe`); until then, and when it could
// not be made, the note says no. The wizard offers the creation of a new
// public folder set only with it, and the shared folder-definition cache
// counts a workstation that has it as an administrator's.
class PropertyPageNote {
 public:
  // Makes the component and releases it at once; notes and returns whether
  // it could be made.
  bool Probe();
  bool Found() const { return found_; }

 private:
  bool found_ = false;
};

}  // namespace qv::session
