#include "addin/links/safe_items.h"

#include <initializer_list>
#include <vector>

#include "addin/parameters/client_object.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::links {

namespace {

// olMSG: a message file.
constexpr std::int32_t kSafeItemsMessageFile = 3;

// The mail client's own item of that kind: what answers the kind's
// interface, as opposed to an object that only reports the type name.
bool SafeItemsIsClientItem(const Variant& object, outlook::ItemKind kind) {
  if (!object.HoldsObject()) return false;
  const auto* item = dynamic_cast<const outlook::Item*>(object.AsObject().get());
  return item != nullptr && item->Kind() == kind;
}

bool SafeItemsIsClientFolder(const Variant& object) {
  return object.HoldsObject() && dynamic_cast<const outlook::MAPIFolder*>(object.AsObject().get()) != nullptr;
}

// Puts " " into each named field that is empty, runs `commit`, and empties
// those fields again.
template <class Commit>
void SafeItemsWithBlanksFilled(const Variant& item, std::initializer_list<const char*> names, Commit commit) {
  std::vector<const char*> filled;
  for (const char* name : names) {
    Try([&] {
      if (GetMember(item, name).ToString().empty()) {
        LetMember(item, name, Variant(std::string(" ")));
        filled.push_back(name);
      }
    });
  }
  Try(commit);
  for (const char* name : filled) Try([&] { LetMember(item, name, Variant(std::string())); });
}

// Writes the item through its safe item into a message file of a folder of
// its own, which goes again at once: no other process can read the item's
// data there, or plant a file or link under the name for the write to
// follow.
void SafeItemsCommitThroughFile(const Variant& safe) {
  Try([&] {
    const win::PrivateTempFolder folder("quorvel-safeitem-");
    Try([&] {
      CallMember(safe, "SaveAs", {Variant(folder.File("item.msg")), Variant(kSafeItemsMessageFile)});
    });
  });
}

}  // namespace

std::string SafeItemClassFor(const Variant& object) {
  if (!object.HoldsObject()) return {};
  const std::string type = object.AsObject()->TypeName();
  using K = outlook::ItemKind;
  const struct {
    const char* typeName;
    K kind;
    const char* safeClass;
  } rows[] = {
      {"MailItem", K::Mail, "SafeMailItem"},
      {"ContactItem", K::Contact, "SafeContactItem"},
      {"PostItem", K::Post, "SafePostItem"},
      {"JournalItem", K::Journal, "SafeJournalItem"},
      {"TaskItem", K::Task, "SafeTaskItem"},
      {"AppointmentItem", K::Appointment, "SafeAppointmentItem"},
      // Meetings are known by their interface only.
      {nullptr, K::Meeting, "SafeMeetingItem"},
  };
  for (const auto& row : rows) {
    if ((row.typeName && type == row.typeName) || SafeItemsIsClientItem(object, row.kind)) return row.safeClass;
  }
  if (SafeItemsIsClientFolder(object)) return "MAPIFolder";
  if (SafeItemsIsClientItem(object, K::Document)) return "SafeDocumentItem";
  return {};
}

Variant SafeItem(modQVL::ExecutionLog& tracer, const Variant& item, bool& save) {
  modQVL::TraceScope trace(tracer, kClientObjectModule, "SafeItem", item);
  const std::string safeClass = SafeItemClassFor(item);
  if (safeClass.empty()) return Variant::Nothing();
  Variant safe = Variant::Nothing();
  Try([&] {
    Variant made(CreateObject("Redemption." + safeClass));
    LetMember(made, "Item", item);
    safe = made;
  });
  if (!save || !safe.HoldsObject()) return safe;
  if (SafeItemsIsClientItem(item, outlook::ItemKind::Mail)) {
    // The forward makes the client write the item's pending edits into the
    // message; the forward itself is of no use.
    SafeItemsWithBlanksFilled(item, {"Subject"}, [&] { CallMember(item, "Forward"); });
  } else if (SafeItemsIsClientItem(item, outlook::ItemKind::Contact)) {
    SafeItemsWithBlanksFilled(item, {"Subject", "FileAs"}, [] {});
  } else {
    SafeItemsCommitThroughFile(safe);
  }
  return safe;
}

}  // namespace qv::links
