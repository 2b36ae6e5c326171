#pragma once
// The folder property page's component "QuorvelPP.Quorvel": the add-in makes
// one for each folder Properties dialog and hands it the session's
// ClientObject and the folder (InitPage); the property page the client makes
// next for that dialog takes both from it. Its start-up also makes one only
// to see that the property-page deliverable is installed: the add-in treats a
// workstation that has it as an administrator's.
//
// So far this is the component and its InitPage; the property page itself
// ("QuorvelPP.QuorvelPPe", which edits the folder's class) is not built.
#include <string>

#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::property_page {

inline constexpr const char* kPageComponentProgId = "QuorvelPP.Quorvel";

class Quorvel : public Object {
 public:
  std::string TypeName() const override { return "Quorvel"; }
  const MemberTable& Members() const override;

  // Keeps the ClientObject and the folder for the property page; gives
  // nothing and raises nothing.
  void InitPage(const Variant& clientObject, const Variant& folder);
  const Variant& ClientObject() const { return clientObject_; }
  const Variant& Folder() const { return folder_; }

 private:
  Variant clientObject_ = Variant::Nothing();
  Variant folder_ = Variant::Nothing();
};

// What installing the property-page deliverable does: its component can be
// made by ProgID.
void RegisterPageComponent();

}  // namespace qv::property_page
