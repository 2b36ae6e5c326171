#pragma once
// The outside print component "QuorvelUtils.PrintServices": the add-in makes
// one each time it prints an item, sets its ClientObject (the session's) and
// its Selection (the item to print, one mail-client item) by reference, and
// calls QVPrint, reading nothing back.
//
// QVPrint prints the item on the default printer as its form shows it: the
// item's name, then for each visible page of its custom form that shows a
// field, the page's caption and the caption and value of each control bound
// to a field, in reading order (top to bottom, left to right); a caption is
// the control's own, else that of the label beside it on the left, else of
// the label above it, else of the frame it lies in, else the field's name.
// The body comes last, whole, after the last page (a control bound to it is
// not listed on its page). An item of a standard form, or of a form that
// shows no field, prints as the client's memo style prints it. The job is
// titled with the item's name as windows show it ("Ada Lovelace"). A
// mail-client Selection handed in instead prints each of its items so.
// Without a Selection, or with one that is neither, it prints nothing; with
// no default printer it raises the printer's error (482).
#include <string>

#include "platform/automation/object.h"
#include "platform/automation/variant.h"
#include "platform/windows/printers.h"

namespace qv::outlook {
class Item;
}

namespace qv::print_services {

inline constexpr const char* kPrintComponentProgId = "QuorvelUtils.PrintServices";

class PrintServices : public Object {
 public:
  std::string TypeName() const override { return "PrintServices"; }
  const MemberTable& Members() const override;

  const Variant& ClientObject() const { return clientObject_; }
  void SetClientObject(const Variant& v) { clientObject_ = v; }
  const Variant& Selection() const { return selection_; }
  void SetSelection(const Variant& v) { selection_ = v; }

  // Prints the Selection (see above): one job for the item, or one for each
  // item of a mail-client Selection; gives the number of jobs.
  int QVPrint();

 private:
  Variant clientObject_ = Variant::Nothing();
  Variant selection_ = Variant::Nothing();
};

// The job QVPrint prints for an item: its form's pages, then its body.
win::PrintJob FormPrintJob(outlook::Item& item);

// What installing the print component does: it can be made by ProgID.
void RegisterPrintComponent();

}  // namespace qv::print_services
