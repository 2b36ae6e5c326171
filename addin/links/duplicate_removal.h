#pragma once
// Duplicates of one folder (ClientObject.RemoveDuplicates): the items that
// share the value of a key property - by default the MAPI search key, so
// copies of one item - read once through a table sorted by the key. The
// first item of each run of equal keys stays; every later one is moved to
// another folder, or gets a flag property written, or is only counted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::links {

inline constexpr std::int32_t kDuplicateDefaultKeyTag = 0x300B0102;      // PR_SEARCH_KEY
inline constexpr std::int32_t kDuplicateLongTermIdTag = 0x66700102;      // PR_LONGTERM_ENTRYID_FROM_TABLE
inline constexpr std::int32_t kDuplicateTextType = 0x001E;               // PT_STRING8
inline constexpr const char* kDuplicatePublicStrings = "{00020329-0000-0000-C000-000000000046}";

// The arguments as ClientObject takes them; a Missing (or Empty) optional
// argument is not given.
struct DuplicateRemovalRequest {
  Variant folder;
  Variant moveTo = Variant::Missing();
  Variant keyField = Variant::Missing();
  Variant flagField = Variant::Missing();
  Variant flagValue = Variant::Missing();
};

// A duplicate that could not be opened, moved or flagged.
struct DuplicateNotHandled {
  // Its long-term EntryID (hexadecimal).
  std::string entryId;
  // Its Subject, when it could be opened.
  std::string subject;
  std::string failure;
};

struct DuplicateRemovalOutcome {
  // The folder was read (a failure before the first row leaves it False).
  bool read = false;
  // The failure that kept the folder from being read.
  std::optional<AutomationError> error;
  // Duplicates moved, flagged, or - in the counting mode - counted.
  double handled = 0;
  std::vector<DuplicateNotHandled> notHandled;
};

// The tag a field argument names: a number, or a text that reads as one
// (decimal, or hexadecimal after "&H"), is the tag itself; nullopt for any
// other text (a user property's name).
std::optional<std::int32_t> DuplicateTagOf(const Variant& field);

struct DuplicateRemovalNeighbours {
  // The client's NameSpace and the program-wide MAPIUtils.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class DuplicateRemoval {
 public:
  explicit DuplicateRemoval(const DuplicateRemovalNeighbours& neighbours) : n_(neighbours) {}

  // Reads the folder and treats its duplicates. A duplicate that cannot be
  // opened, moved or flagged stays where it is, is listed, and the run goes
  // on with the next one. Shows nothing.
  DuplicateRemovalOutcome Remove(const DuplicateRemovalRequest& request);

  // RemoveDuplicates as ClientObject answers it: the number of duplicates
  // handled (a Double); Empty when the folder could not be read, shown as
  // the standard error ("RemoveDuplicates - ..."). When some duplicates
  // could not be handled one box tells how many were and lists those that
  // were not.
  Variant RemoveDuplicates(const DuplicateRemovalRequest& request);

 private:
  std::int32_t KeyTag(const Variant& folder, const Variant& field, std::int32_t fallback);
  void Treat(const DuplicateRemovalRequest& request, std::int32_t flagTag, const Variant& longTermId,
             DuplicateRemovalOutcome& outcome);

  DuplicateRemovalNeighbours n_;
};

}  // namespace qv::links
