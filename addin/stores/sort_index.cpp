/*
 * Makes the mail client sort a folder's items field by field while a status window offers Cancel.
 * SortFolderBy decides whether sorting is allowed and owns the clean-up; SortUnderStatus does the
 * sorting, restores the window and asks the question after a Cancel. They share the SortBusy flag,
 * which blocks nested calls and, when left set, also serves as the session's off switch.
 */
#include "addin/stores/sort_index.h"

#include <algorithm>
#include <string>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::stores {

namespace {

constexpr const char* kSortModule = "modQVL";
constexpr const char* kSortProcedure = "SortFolderBy";

// The second test recognises an array by its type name, such as "String()".
bool SortIsArray(const Variant& fields) { return fields.IsArray() || vb::Like(TypeNameOf(fields), "*()"); }

}  // namespace

void FolderSorting::Pump() { modQVL::DoEvents(tracer_); }

void FolderSorting::SortFolderBy(const Variant& folder, const Variant& sortFields) {
  if (values_.SortBusy) return;
  modQVL::TraceExecution(tracer_, kSortModule, kSortProcedure, modQVL::kInitialize);
  // Must be read before any sorting, because later a Cancel of this sort could not be told from
  // one that was already pending.
  const bool cancelAtEntry = ValueOr([&] { return cancel_.CancelRequested(); }, false);

  const Tri exchange = Test([&] {
    Variant nameSpace = CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")});
    return HasMember(nameSpace, "ExchangeConnectionMode");
  });
  bool indexable = objects_.SessionStarted && exchange == Tri::True;
  if (indexable) {
    // An alias that cannot be read becomes empty text, which is not "System", so the folder is
    // still sorted.
    std::string parentAlias = ValueOr([&] { return folders_.GetParentFolderAlias(folder); }, std::string());
    if (parentAlias == "System") {
      std::string alias = ValueOr([&] { return folders_.GetAliasByFolder(folder); }, std::string());
      indexable = alias == "Users";
    }
  }
  if (indexable && SortUnderStatus(folder, sortFields, cancelAtEntry)) {
    // The user cancelled all sorting: the busy flag stays set for the session.
    modQVL::TraceExecution(tracer_, kSortModule, kSortProcedure, modQVL::kTerminate);
    return;
  }

  modQVL::TraceExecution(tracer_, kSortModule, kSortProcedure, modQVL::kTerminate);
  // Only a Cancel of this sort is cleared; one that was pending before
  // belongs to the operation around this call.
  if (!cancelAtEntry) Try([&] { cancel_.ClearCancel(); });
  values_.SortBusy = false;
}

bool FolderSorting::SortUnderStatus(const Variant& folder, const Variant& sortFields, bool cancelAtEntry) {
  // Set before the first Pump: dispatched messages can call SortFolderBy again, and the flag turns
  // that call away.
  values_.SortBusy = true;
  // Read before the window is shown, since it decides whether the old texts are restored or the
  // window is unloaded at the end.
  const bool wasLoaded = ValueOr([&] { return status_.Loaded(); }, false);
  std::string oldCaption, oldLine;
  if (wasLoaded) {
    Try([&] { oldCaption = cancel_.Caption(); });
    Try([&] { oldLine = cancel_.StatusLine(); });
  }
  const auto cancelled = [&] { return ValueOr([&] { return cancel_.CancelRequested(); }, false); };

  Try([&] { status_.SetCaption(translator_.Translate("Quorvel Indexing")); });
  std::string name;
  Try([&] { name = GetMember(folder, "Name").ToString(); });
  modLanguage::SetStatusText(status_, translator_, "Indexing " + name + " Folder... ");
  Try([&] { cancel_.ShowCancel(); });
  Try([&] { status_.ShowModeless(); });
  Pump();

  Variant items = Variant::Nothing();
  Try([&] { items = GetMember(folder, "Items"); });
  if (sortFields.IsString()) {
    Try([&] { CallMember(items, "Sort", {sortFields, Variant(false)}); });
  } else if (SortIsArray(sortFields)) {
    const SafeArray& fields = sortFields.AsArray();
    // From position 0 (or the lower bound, when it is above 0) to the upper bound.
    for (long i = std::max(0L, fields.LBound()); i <= fields.UBound(); ++i) {
      // Positions are shifted by the lower bound: with bounds 1 to 3, i = 1 reads data[0]; with
      // bounds -1 to 2 the loop starts at 0 and reads data[1].
      const Variant& field = fields.data[static_cast<std::size_t>(i - fields.LBound())];
      Try([&] { CallMember(items, "Sort", {field, Variant(false)}); });
      Pump();
      // A cancel pending from before the call also ends the loop here, after the first field.
      if (cancelled()) break;
    }
  }

  if (wasLoaded) {
    Try([&] { status_.SetCaption(oldCaption); });
    Try([&] { status_.SetStatusLine(oldLine); });
  } else {
    Try([&] { status_.Unload(); });
    Pump();
  }

  if (!cancelled() || cancelAtEntry) return false;
  if (wasLoaded) Try([&] { status_.Hide(); });
  std::string title = runtime::kProductTitle;
  const std::int32_t answer = boxes_.Show(kCancelAllSortingPrompt, kCancelAllSortingButtons, title);
  // Cleared here on Yes because SortFolderBy then returns before its own ClearCancel; after any
  // other answer it is cleared there.
  if (answer == win::answer::Yes) Try([&] { cancel_.ClearCancel(); });
  if (wasLoaded) {
    Try([&] { status_.ShowModeless(); });
    Pump();
  }
  return answer == win::answer::Yes;
}

}  // namespace qv::stores
