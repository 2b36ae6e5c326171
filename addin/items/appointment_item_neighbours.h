#pragma once
// What the appointment wrappers (clsAppointmentItem, clsPublicAppointments)
// ask of the rest of the add-in beyond the common road: the links, item
// fields and the folder model, the stores, the parameters and language, and
// the timers of the user-interface thread. The session answers each.
#include <string>

#include "addin/inspectors/item_linking.h"
#include "addin/items/association_wrapper_neighbours.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/timer_registry.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::items {

// The links between items.
class AppointmentLinks {
 public:
  virtual ~AppointmentLinks() = default;
  // The item's recipients linked to their contacts and users (the wrapper).
  virtual void LinkRecipients(const Variant& wrapper) = 0;
  // The item linked to the users' entries (a wrapper or an item).
  virtual void LinkUsers(const Variant& wrapperOrItem, bool forceLink) = 0;
  // The item's link fields rebuilt; with noSave False the item is saved.
  virtual bool UpdateQvLinks(const Variant& item, bool noSave, bool force) = 0;
  // The item's search key as hexadecimal text ("" when none).
  virtual std::string SearchKey(const Variant& item) = 0;
};

// Item fields as the runtime reads and writes them, and the folder model's
// naming field.
class AppointmentFields {
 public:
  virtual ~AppointmentFields() = default;
  // FormFieldValue as text (guarded fields through the safe item).
  virtual std::string FieldValue(const Variant& item, const std::string& name) = 0;
  // A text user property written (the item is not saved).
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
  // The value of the field that names the items of the alias's folder
  // (ClientObject.GetDefaultFieldValue); "" when the alias has no class.
  virtual std::string DefaultFieldValue(const Variant& item, const std::string& alias) = 0;
};

// The stores of the user's profile.
class AppointmentStores {
 public:
  virtual ~AppointmentStores() = default;
  // The item a link tag in an appointment's body names by EntryID: opened
  // only in the stores of this profile, and only when the current user may
  // read the folder it lies in; Nothing otherwise (no error).
  virtual Variant TaggedItem(const std::string& entryId) = 0;
  // A new, unsaved item of the default form of the user's own Calendar,
  // added to that folder's items.
  virtual Variant NewPersonalAppointment() = 0;
};

// Parameters and the language.
class AppointmentSettings {
 public:
  virtual ~AppointmentSettings() = default;
  // The parameter "Appointment Subject Default as Name", as loaded.
  virtual bool SubjectDefaultAsName() = 0;
  // The name of the language whose translation table is in use.
  virtual std::string CurrentLanguage() = 0;
};

struct AppointmentItemNeighbours {
  AppointmentLinks& links;
  // The contact the item was made from linked into it.
  inspectors::ItemLinking& linking;
  AppointmentFields& fields;
  AppointmentStores& stores;
  AppointmentSettings& settings;
  // The body's "E-mail:" label in the user's language.
  runtime::Translator& translator;
  // ClientObject.FormInDesignMode.
  FormDesignMode& designMode;
  // The attendee timer's: the session's timer module and what a clsTimer
  // is made with.
  modTimer::TimerModule& timers;
  const runtime::DeferredActionNeighbours& timerActions;
};

}  // namespace qv::items
