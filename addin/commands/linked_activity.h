#pragma once
// The activity bar's "Linked Journal", "Linked Task" and "Linked
// Appointment" (Tags "linked *"): a new activity of that kind that carries
// the window's item's links to contact items, has the window's item
// attached and, for a journal made from an appointment or a task, takes
// over that activity's subject, times, text and classification when the
// user agrees. The new item opens unsaved for the user to complete.
#include <cstdint>
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"

namespace qv::commands {

// What the linked activity asks of the session.
class LinkedActivitySession {
 public:
  virtual ~LinkedActivitySession() = default;
  // GetFolderByAlias(alias, ""): Nothing when the set has no such folder.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  virtual std::string SafeEntryID(const Variant& item) = 0;
  // The session NameSpace's default folder of that number.
  virtual Variant DefaultFolder(std::int32_t which) = 0;
  // Whether the item has the property (PropertyExists).
  virtual bool PropertyExists(const Variant& item, const std::string& name) = 0;
  // FormFieldValue as text ("" when the item lacks it).
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  // WriteUserProperty as text: the property is added when missing.
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
  // The item's body read through its safe item (SafeFieldValue).
  virtual Variant SafeBody(const Variant& item) = 0;
  // The user-property prefix ("qv" by default).
  virtual std::string Prefix() = 0;
  // AddLink(item, linked): only contact items are linked, once.
  virtual void AddLink(const Variant& item, const Variant& linked) = 0;
  virtual std::string FolderAliasByItem(const Variant& item) = 0;
  // The new item's window's link displays refreshed: its wrapper's "Links"
  // property change (the item itself when it has no wrapper).
  virtual void LinksChanged(const Variant& item) = 0;
  virtual void ClearItemChanged(const Variant& item) = 0;
  virtual void DoEvents() = 0;
};

struct LinkedActivityNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  LinkedActivitySession& session;
};

inline constexpr const char* kJournalFromAppointmentPrompt = "Set Journal Fields from Appointment?";
inline constexpr const char* kJournalFromTaskPrompt = "Set Journal Fields from Task?";

// The target alias of a "Linked ..." Tag: its second word made plural
// ("Linked Journal": "Journals"); "" when the Tag has no second word.
std::string LinkedActivityAlias(modQVL::ExecutionLog& tracer, const std::string& tag);

// Row 12 of the chain. The chain goes on after it.
class LinkedActivity final : public ChainCommand {
 public:
  explicit LinkedActivity(const LinkedActivityNeighbours& neighbours) : n_(neighbours) {}
  void Run(DispatchClick& dispatch) override;

 private:
  Variant NewItem(const std::string& alias, const Variant& source);
  // The journal fields from an appointment or a task; False when none were
  // asked for or the user said No.
  bool JournalFields(const Variant& journal, const Variant& source, const std::string& sourceAlias);
  void StartAndEnd(const Variant& item, const Variant& source);
  void CarryLinks(const Variant& item, const Variant& source, bool journal);

  LinkedActivityNeighbours n_;
};

}  // namespace qv::commands
