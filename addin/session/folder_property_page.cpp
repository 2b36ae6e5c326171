/*
 * Walks a chain of checks, from the kind of store to the page component and the folder's root, and
 * adds the page when all of them pass. Calls to the neighbours go through Try, Test or ValueOr, so
 * a raised error becomes a fallback answer instead of leaving the hook. Without a component or a
 * root the hook returns at once; past that point the renaming of the setup caption runs whether or
 * not a page was added.
 */
#include "addin/session/folder_property_page.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

void FolderPropertyPageHook::OptionsPagesAdd(const Variant& pages, const Variant& folder) {
  modQVL::TraceScope trace(tracer_, "ThisOutlookSession", "oNameSpace_OptionsPagesAdd");
  // A failed read counts as offline, which still lets a folder in a personal folders file through,
  // because PageAllowed tests the store first.
  const bool online = ValueOr([&] { return n_.OnLine(); }, false);
  if (!PageAllowed(folder, online)) return;
  const Variant component = ValueOr([&] { return n_.CreatePageComponent(); }, Variant::Nothing());
  if (!component.HoldsObject()) return;
  const Variant root = ValueOr([&] { return n_.QvRootFromSubFolder(folder); }, Variant::Nothing());
  if (!root.HoldsObject()) return;

  if (Test([&] { return n_.IsSessionRoot(root); }) == Tri::True && PageShown(folder)) {
    // A component that did not take the session would show a page that
    // cannot write the folder class back: no page then.
    const Variant client = ClientObject();
    if (Try([&] { CallMember(component, "InitPage", Args{client, folder}); })) {
      Try([&] { CallMember(pages, "Add", Args{Variant(kPropertyPageProgId), Variant(kPropertyPageTitle)}); });
    }
  }
  RenameSetupPage(pages);
}

bool FolderPropertyPageHook::PageAllowed(const Variant& folder, bool online) {
  if (Test([&] { return n_.IsPSTstore(folder); }) == Tri::True) return true;
  return Test([&] {
           // Lower-casing makes the comparison ignore case, so "Exch-Offline" and "EXCH-OFFLINE"
           // both refuse the page. An error in any operand fails the whole test.
           return vb::LCase(n_.StoreLocation()) != "exch-offline" && online && n_.UseFolderPropertyPage() &&
                  n_.PropertyPageFound();
         }) == Tri::True;
}

bool FolderPropertyPageHook::PageShown(const Variant& folder) {
  const Variant store = ValueOr([&] { return n_.InfoStoreOf(folder); }, Variant::Nothing());
  // A folder whose store cannot be told still gets the page.
  if (!store.HoldsObject()) return true;
  // Compared with False rather than "not True", so a test that fails hides the page just as a
  // mailbox store does.
  return Test([&] { return n_.IsMailboxStore(store); }) == Tri::False;
}

void FolderPropertyPageHook::RenameSetupPage(const Variant& pages) {
  const std::string setupCaption = translator_.Translate(kPropertyPageSetupCaption);
  const long count = ValueOr([&] { return static_cast<long>(GetMember(pages, "Count").ToLong()); }, 0L);
  // The collection counts from 1: a Count of 3 reads items 1, 2 and 3, and an unreadable Count
  // becomes 0 and skips the loop.
  for (long i = 1; i <= count; ++i) {
    const Variant page = ValueOr([&] { return CallMember(pages, "Item", Args{Variant::Long(i)}); }, Variant());
    if (!page.HoldsObject()) continue;
    if (ValueOr([&] { return GetMember(page, "Caption").ToString(); }, std::string()) != setupCaption) continue;
    Try([&] { LetMember(page, "Caption", Variant(translator_.Translate(kPropertyPageTitle))); });
    // Stops at the first matching caption, even if writing the new one failed.
    return;
  }
}

Variant FolderPropertyPageHook::ClientObject() {
  return ValueOr([&] { return n_.GlobalClientObject(); }, Variant::Nothing());
}

Variant FolderPropertyPageHook::RunScripts(const Variant&, const Variant&, const Variant&) { return Variant(); }

}  // namespace qv::session
