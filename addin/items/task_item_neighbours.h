#pragma once
// What the task wrappers (clsTaskItem, clsPublicTaskItem) ask of the rest of
// the add-in beyond the common handlers: the store an item lies in, the
// form's design mode, the link fields and the users' links, the subject
// made from a contact's name, and the personal task that takes a public
// one's place. The session answers them (addin/session/task_item_services.h).
#include <string>

#include "platform/automation/variant.h"

namespace qv::items {

class TaskItemNeighbours {
 public:
  virtual ~TaskItemNeighbours() = default;
  // IsMailboxStore: whether the item lies in a mailbox store (in a
  // personal-folders set-up, in one of the user's own default folders).
  virtual bool IsMailboxStore(const Variant& item) = 0;
  // ClientObject.FormInDesignMode: the item's window shows the form in
  // design.
  virtual bool FormInDesignMode(const Variant& item) = 0;
  // A user property's text, and writing one (the item is not saved).
  virtual std::string UserProperty(const Variant& item, const std::string& name) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
  // ClientObject.LinkUsers with the wrapper.
  virtual void LinkUsers(const Variant& wrapper, bool forceLink) = 0;
  // UpdateQvLinks(wrapper, noSave, force): the link fields rebuilt.
  virtual bool UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) = 0;
  // The system parameter "Task Subject Default as Name", as the last
  // parameter load read it.
  virtual bool SubjectDefaultAsName() = 0;
  // ClientObject.GetDefaultFieldValue: the value on the item of the field
  // that names the items of the folder of that alias (FullName for
  // contacts); empty when there is none.
  virtual std::string DefaultFieldValue(const Variant& item, const std::string& alias) = 0;
  // Puts the cursor after the subject's text ("{END}"), only while the
  // item's own window is the one the keys go to.
  virtual void CursorToEnd(const Variant& item) = 0;
};

class PublicTaskNeighbours {
 public:
  virtual ~PublicTaskNeighbours() = default;
  // A new, unsaved task in the user's own Tasks folder, with that folder's
  // form (its default form's message class, else the folder's default
  // message class).
  virtual Variant NewPersonalTask() = 0;
};

}  // namespace qv::items
