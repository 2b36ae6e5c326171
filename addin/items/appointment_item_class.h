#pragma once
// clsAppointmentItem's own behaviour on the wrappers' common road: the link
// tags of a new appointment's body, the attendee timer, the Location of a
// new appointment, the first save's links, the Send that closes the
// wrapper, SetSubject, and the marks that keep its events apart (see
// docs/addin/items.md, "The appointment wrappers").
#include <string>

#include "addin/items/appointment_item_neighbours.h"
#include "addin/items/item_class_behaviour.h"
#include "addin/items/item_wrapper.h"

namespace qv::items {

class AppointmentItemClass : public ItemClassBehaviour {
 public:
  explicit AppointmentItemClass(const AppointmentItemNeighbours& neighbours) : n_(neighbours) {}

  // The body's link tag or "E-mail:" line.
  void PrepareOpen(ItemWrapper& wrapper) const override;
  // An appointment's form controls are bound wherever it lies, and its
  // window gets no tab pages.
  bool BindsControlsOutsideSystemFolders(const ItemWrapper&) const override { return true; }
  bool BuildsTabPages(const ItemWrapper&) const override { return false; }
  // The last Outlook link of a new appointment linked in, its Location
  // emptied, the tagged attendee added, the marks set.
  void OpenDone(ItemWrapper& wrapper) const override;
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  bool LogsChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  bool HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const override;
  void ChangeDone(ItemWrapper& wrapper, const std::string& name) const override;
  WriteGate GateWrite(ItemWrapper& wrapper) const override;
  void BeforeSharedWrite(ItemWrapper& wrapper) const override;
  void Send(ItemWrapper& wrapper) const override;
  // While a property change is under way, or before the opening has
  // finished, the appointment is neither sent nor closed.
  bool HoldsBack(ItemWrapper& wrapper) const override { return !wrapper.readyMark; }
  void SetSubject(ItemWrapper& wrapper) const override;

  // One tick of the wrapper's attendee timer: the recipients are linked
  // once the window's Insert File command is enabled again, and the timer
  // stops then, or when the command can no longer be reached.
  void AttendeeTimerTick(ItemWrapper& wrapper) const;

 private:
  void StartAttendeeTimer(ItemWrapper& wrapper) const;
  void AddAttendee(ItemWrapper& wrapper) const;

  AppointmentItemNeighbours n_;
};

// The attendee address an outside party wrote into a body, as it may be
// handed to the recipients: trimmed, one address, no control characters.
// Empty when the text is no usable address.
std::string UsableAttendeeAddress(const std::string& text);

}  // namespace qv::items
