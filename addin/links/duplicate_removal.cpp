/*
 * Finds items with equal keys in one folder and moves, flags or counts all but the first of each
 * run. Remove opens a Redemption table over the folder, sorts it by the key and walks it once;
 * since sorting puts equal keys next to each other, remembering one key is enough. Treat handles a
 * single duplicate and records its failure instead of raising, so the walk goes on.
 * RemoveDuplicates wraps Remove, turning its outcome into message boxes and the returned count.
 */
#include "addin/links/duplicate_removal.h"

#include <cctype>
#include <cstdlib>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/windows/message_box.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// Nothing counts as not given as well, so a caller may pass it for an unused argument.
bool DuplicateGiven(const Variant& v) { return !v.IsMissing() && !v.IsEmpty() && !v.IsNothing(); }

// The key of a table row's cell: none for an error value (the item has no
// value for the key), a binary's hexadecimal text, else the value as text.
std::optional<std::string> DuplicateRowKey(const Variant& cell, const Variant& utils) {
  if (cell.Type() == VarType::Error || cell.IsEmpty() || cell.IsNull()) return std::nullopt;
  if (cell.IsArray()) return CallMember(utils, "HrArrToString", {cell}).ToString();
  return cell.ToString();
}

std::string DuplicateText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

}  // namespace

// Numbers pass through an unsigned 32-bit value so that tags above &H7FFFFFFF keep their bits:
// "&H8001001E" is 2147549214 and becomes the Long -2147418082.
std::optional<std::int32_t> DuplicateTagOf(const Variant& field) {
  if (field.IsNumeric()) return static_cast<std::int32_t>(static_cast<std::uint32_t>(field.ToLongLong()));
  if (!field.IsString()) return std::nullopt;
  const std::string text = vb::Trim(field.ToString());
  if (text.empty()) return std::nullopt;
  const bool hex = text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h');
  const std::string digits = hex ? text.substr(2) : text;
  // A sign is taken only before decimal digits. Eight hexadecimal digits fill 32 bits, so a longer
  // text is no tag. A lone "&H" or "+" is no number either and is left to be looked up as a
  // property name.
  std::size_t i = (!hex && (digits[0] == '-' || digits[0] == '+')) ? 1 : 0;
  if (i == digits.size() || digits.size() - i > (hex ? 8u : 10u)) return std::nullopt;
  for (std::size_t j = i; j < digits.size(); ++j) {
    const unsigned char c = static_cast<unsigned char>(digits[j]);
    if (hex ? !std::isxdigit(c) : !std::isdigit(c)) return std::nullopt;
  }
  const long long value = std::strtoll(digits.c_str(), nullptr, hex ? 16 : 10);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Settles the tag in three steps: the fallback when no field is given, the tag itself when the
// argument reads as a number, and otherwise a lookup of the user property's name.
std::int32_t DuplicateRemoval::KeyTag(const Variant& folder, const Variant& field, std::int32_t fallback) {
  if (!DuplicateGiven(field)) return fallback;
  if (std::optional<std::int32_t> tag = DuplicateTagOf(field)) return *tag;
  // A user property: its id in the public strings, asked of a safe item over
  // a new item of the folder that is never saved.
  const Variant helper = CallMember(GetMember(folder, "Items"), "Add");
  Variant safe(CreateObject("Redemption.SafePostItem"));
  LetMember(safe, "Item", helper);
  const std::int32_t id =
      CallMember(safe, "GetIDsFromNames", {Variant(std::string(kDuplicatePublicStrings)), field}).ToLong();
  // The id comes back without a property type in its low 16 bits, so the text type is added there:
  // &H80450000 becomes &H8045001E.
  return id | kDuplicateTextType;
}

void DuplicateRemoval::Treat(const DuplicateRemovalRequest& request, std::int32_t flagTag, const Variant& longTermId,
                             DuplicateRemovalOutcome& outcome) {
  const Variant utils = stores::MAPIUtils(n_.objects);
  DuplicateNotHandled missed;
  AutomationError failure(0, {}, {});
  const bool done = Try(
      [&] {
        // The ID is stored before anything can fail on the item, so a failed open can still be
        // listed by it.
        missed.entryId = CallMember(utils, "HrArrToString", {longTermId}).ToString();
        const Variant space = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
        const Variant item = CallMember(space, "GetItemFromID", {Variant(missed.entryId), Variant("")});
        if (!item.HoldsObject()) return;
        missed.subject = DuplicateText(item, "Subject");
        modQVL::DoEvents(n_.tracer);
        // Moving wins over flagging when both are given. With neither a target folder nor a
        // complete flag (value and tag), the duplicate is only counted.
        if (DuplicateGiven(request.moveTo)) {
          CallMember(item, "Move", {request.moveTo});
        } else if (DuplicateGiven(request.flagValue) && flagTag != 0) {
          CallMember(utils, "HrSetOneProp", {item, Variant::Long(flagTag), request.flagValue, Variant(true)});
        }
        // Comes last, so a move or flag that raises leaves the count as it was.
        outcome.handled += 1;
      },
      &failure);
  if (done) return;
  // This duplicate stays as it is; the others are still treated.
  missed.failure = failure.Description();
  outcome.notHandled.push_back(std::move(missed));
}

DuplicateRemovalOutcome DuplicateRemoval::Remove(const DuplicateRemovalRequest& request) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "RemoveDuplicates");
  DuplicateRemovalOutcome outcome;
  Variant table;
  std::int32_t flagTag = 0;
  std::int32_t rows = 0;
  // Whatever can fail for the folder as a whole runs here, before the first duplicate is touched;
  // on an error nothing has been moved or flagged.
  outcome.error = CaughtError([&] {
    table = Variant(CreateObject("Redemption.MAPITable"));
    LetMember(table, "Item", GetMember(request.folder, "Items"));
    const std::int32_t keyTag = KeyTag(request.folder, request.keyField, kDuplicateDefaultKeyTag);
    CallMember(table, "Sort", {Variant::Long(keyTag)});
    // The order of the columns fixes the cells read below: cell 0 is the long-term ID, cell 1 the
    // key.
    LetMember(table, "Columns",
              Variant::MakeArray({Variant::Long(kDuplicateLongTermIdTag), Variant::Long(keyTag)}));
    flagTag = KeyTag(request.folder, request.flagField, 0);
    // Taken once, so the loop stays bounded even if moving items out changes the table during the
    // walk.
    rows = GetMember(table, "RowCount").ToLong();
    CallMember(table, "GoToFirst");
  });
  if (outcome.error) return outcome;
  outcome.read = true;

  const Variant utils = stores::MAPIUtils(n_.objects);
  std::string groupKey;
  for (std::int32_t i = 0; i < rows; ++i) {
    Variant row;
    // A row that cannot be read is passed over like an empty one.
    Try([&] { row = CallMember(table, "GetRow"); });
    if (row.IsArray() && row.AsArray().data.size() >= 2) {
      const std::vector<Variant>& cells = row.AsArray().data;
      const std::optional<std::string> key =
          ValueOr([&] { return DuplicateRowKey(cells[1], utils); }, std::optional<std::string>());
      // With the keys A, A, none, A, B the second and fourth rows are treated: the row without a
      // key leaves the group as it is, and B starts a new one. An empty key text never forms a
      // group, so items with empty keys are not taken for duplicates of each other.
      if (!groupKey.empty() && key && *key == groupKey) {
        Treat(request, flagTag, cells[0], outcome);
      } else if (key) {
        groupKey = *key;
      }
    }
    modQVL::DoEvents(n_.tracer);
  }
  return outcome;
}

Variant DuplicateRemoval::RemoveDuplicates(const DuplicateRemovalRequest& request) {
  const DuplicateRemovalOutcome outcome = Remove(request);
  if (!outcome.read) {
    if (outcome.error) runtime::ShowStandardError(n_.boxes, "RemoveDuplicates", *outcome.error);
    return Variant();
  }
  if (!outcome.notHandled.empty()) {
    const char* verb = DuplicateGiven(request.moveTo)                                 ? "moved"
                       : DuplicateGiven(request.flagValue) && DuplicateGiven(request.flagField) ? "flagged"
                                                                                           : "counted";
    // The count is a Double, which std::to_string would write as "3.000000"; the Variant gives it
    // as VB text.
    std::string text = "RemoveDuplicates - " + Variant(outcome.handled).ToString() + " duplicate(s) " + verb + "; " +
                       std::to_string(outcome.notHandled.size()) + " could not be " + verb + ":";
    for (const DuplicateNotHandled& missed : outcome.notHandled) {
      text += "\r\n" + (missed.subject.empty() ? missed.entryId : "\"" + missed.subject + "\"") + " - " +
              missed.failure;
    }
    runtime::ShowMessage(n_.boxes, text, win::mb::Exclamation);
  }
  return Variant(outcome.handled);
}

}  // namespace qv::links
