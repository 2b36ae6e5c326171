/*
 * Finds, opens and reads items for the session state object, and registers these procedures in its
 * member table. Failures become results: False, an empty text, or for DisplayItem a message box
 * and False. MessageAuthor and CurrentUserName share one read through CDO, which finds the stored
 * message by the item's EntryID and its parent's StoreID. The registered members reach the helpers
 * through ItemHelpers, so calls by name and from C++ run the same code.
 */
#include "addin/shell/general_item_helpers.h"

#include <filesystem>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"

namespace qv::shell {

namespace {

constexpr const char* kGeneralItemModule = "clsGeneral";
// GetTempPathA is given a buffer of this many characters; a longer path
// does not fit and none is written.
constexpr std::size_t kGeneralTempPathBuffer = 255;

// The index is tested first because optional arguments may be absent from the list altogether as
// well as marked missing.
std::string GeneralItemArgText(const Args& a, std::size_t i) {
  return i < a.size() && !a[i].IsMissing() ? a[i].ToString() : std::string();
}

Variant GeneralItemArg(const Args& a, std::size_t i) {
  return i < a.size() && !a[i].IsMissing() ? a[i] : Variant::Nothing();
}

}  // namespace

// O'Brien becomes 'O''Brien'.
std::string QuotedFilterValue(const std::string& text) { return "'" + vb::Replace(text, "'", "''") + "'"; }

bool GeneralItemHelpers::ItemExists(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kGeneralItemModule, "ItemExists");
  // The value of Class is thrown away; only whether reading it raises matters.
  return Try([&] { GetMember(item, "Class"); });
}

bool GeneralItemHelpers::DisplayItem(const std::string& folderAlias, const std::string& field,
                                     const std::string& value) {
  if (value.empty()) return true;
  const std::string name = field.empty() ? kDisplayItemDefaultField : field;
  auto failed = CaughtError([&] {
    Variant folder = n_.folders.FolderOfAlias(folderAlias);
    // The field comes from a control's Tag: only a field the folder knows
    // goes into the filter, and the value only quoted.
    if (folder.HoldsObject() && !n_.folders.FolderKnowsField(folder, name)) {
      // Raised inside CaughtError, so it ends in the message box below and not at the caller.
      Raise(err::InvalidCall, "Quorvel", "\"" + name + "\" is not a field of the folder \"" + folderAlias + "\".");
    }
    // With no field named and the value O'Brien this gives [FileAs] = 'O''Brien'.
    const std::string filter = "[" + name + "] = " + QuotedFilterValue(value);
    Variant found = CallMember(GetMember(folder, "Items"), "Restrict", {Variant(filter)});
    // Leaves only the lambda, without an error, so DisplayItem still returns True.
    if (GetMember(found, "Count").ToLong() < 1) return;
    Variant item = CallMember(found, "Item", {Variant(1)});
    modQVL::DoEvents(n_.tracer);
    CallMember(item, "Display");
    // Released before events run again, so this variable no longer holds the item while handlers
    // work.
    item = Variant::Nothing();
    modQVL::DoEvents(n_.tracer);
  });
  if (!failed) return true;
  runtime::ShowStandardError(n_.boxes, "DisplayItem", *failed);
  return false;
}

std::string GeneralItemHelpers::StoredMessageField(const Variant& item, std::int32_t tag) {
  std::string text;
  Try([&] {
    // An EntryID that cannot be read is treated like that of an unsaved item: both end with an
    // empty text before CDO is asked.
    const std::string entryId = ValueOr([&] { return GetMember(item, "EntryID").ToString(); }, std::string());
    if (entryId.empty()) return;
    const std::string storeId = GetMember(GetMember(item, "Parent"), "StoreID").ToString();
    // The surrounding Try swallows this error; the caller just gets an empty text.
    if (!n_.objects.CDO) Raise(err::ObjectNotSet, kGeneralItemModule, "The CDO session wrapper is not made");
    Variant session = n_.objects.CDO->Session();
    Variant message = CallMember(session, "GetMessage", {Variant(entryId), Variant(storeId)});
    text = GetMember(GetMember(message, "Fields", {Variant::Long(tag)}), "Value").Text();
  });
  return text;
}

std::string GeneralItemHelpers::MessageAuthor(const Variant& item) {
  return StoredMessageField(item, kPrSentRepresentingName);
}

std::string GeneralItemHelpers::CurrentUserName(const Variant& item) {
  return StoredMessageField(item, kPrLastModifierName);
}

std::string GeneralItemHelpers::WindowsTempPath() {
  modQVL::TraceScope trace(n_.tracer, kGeneralItemModule, "WindowsTempPath");
  std::string path = win::GetSpecialFolder(win::SpecialFolder::Temporary).string();
  if (path.empty()) return path;
  if (path.back() != std::filesystem::path::preferred_separator) path += std::filesystem::path::preferred_separator;
  // The length is tested with the separator already added: 254 characters are returned, 255 give
  // an empty text, which leaves room for the terminating null in the buffer.
  return path.size() < kGeneralTempPathBuffer ? path : std::string();
}

bool GeneralItemHelpers::SearchFormItemOpen(const Variant&, const Variant&, const Variant&, const std::string&,
                                            const std::string&) {
  modQVL::TraceScope trace(n_.tracer, kGeneralItemModule, "SearchFormItemOpen");
  return false;
}

void AddGeneralItemMembers(MemberTable& t) {
  using G = clsGeneral;
  t.Method<G>("ItemExists", [](G& g, Args& a) {
    ArgCount(a, 1, 1, "ItemExists");
    return Variant(g.ItemHelpers().ItemExists(a[0]));
  });
  t.Method<G>("DisplayItem", [](G& g, Args& a) {
    ArgCount(a, 3, 3, "DisplayItem");
    // The result is dropped: a caller by name gets an empty Variant after a failure too, which the
    // user has already been shown.
    g.ItemHelpers().DisplayItem(a[0].ToString(), a[1].ToString(), a[2].ToString());
    return Variant();
  });
  t.Method<G>("MessageAuthor", [](G& g, Args& a) {
    ArgCount(a, 1, 1, "MessageAuthor");
    return Variant(g.ItemHelpers().MessageAuthor(a[0]));
  });
  t.Method<G>("CurrentUserName", [](G& g, Args& a) {
    ArgCount(a, 1, 1, "CurrentUserName");
    return Variant(g.ItemHelpers().CurrentUserName(a[0]));
  });
  t.Method<G>("WindowsTempPath", [](G& g, Args& a) {
    ArgCount(a, 0, 0, "WindowsTempPath");
    return Variant(g.ItemHelpers().WindowsTempPath());
  });
  // Only the first argument is required; absent objects become Nothing and absent aliases empty
  // texts.
  t.Method<G>("SearchFormItemOpen", [](G& g, Args& a) {
    ArgCount(a, 1, 5, "SearchFormItemOpen");
    return Variant(g.ItemHelpers().SearchFormItemOpen(a[0], GeneralItemArg(a, 1), GeneralItemArg(a, 2),
                                                       GeneralItemArgText(a, 3), GeneralItemArgText(a, 4)));
  });
}

}  // namespace qv::shell
