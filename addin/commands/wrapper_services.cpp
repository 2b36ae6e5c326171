/*
 * Unlinks an item from a parent, links an explorer selection to an item, and finds the item behind
 * a tab page's selection. In the unlinking and tab-page paths the port calls are guarded one by
 * one, so a failure becomes an empty text, False or Nothing and the later steps still run. Linking
 * a selection instead stops at its first error and shows it. The tab-page path settles the page's
 * alias, opens through the capture, and turns to the active window only when the capture gave no
 * ID. Once a view control was found, that path also empties General's CommandBarOpenAssociated
 * before it returns.
 */
#include "addin/commands/wrapper_services.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

// A failed read gives an empty text, which lets PageAlias move on to its next source.
std::string ServiceTextOf(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).Text(); }, std::string());
}

}  // namespace

void ButtonWrapperServices::ClearPrimaryKey(const Variant& item, const std::string& alias, const Variant& parent) {
  // When the key cannot be read it stays empty, and both blocks that compare keys are skipped;
  // otherwise an item with empty fields would seem to match.
  const std::string key = ValueOr([&] { return n_.ports.SearchKey(parent); }, std::string());
  const std::string singular = modQVL::Singular(n_.tracer, n_.boxes, alias);
  const std::string accounts = ValueOr([&] { return n_.ports.AccountsAlias(); }, std::string());
  // The test for empty keeps a failed alias lookup from matching an empty alias.
  const bool accountsAlias = !accounts.empty() && vb::LCase(alias) == vb::LCase(accounts);
  // If Singular gives "Company", the two fields are "qvPrimaryCompanySearchKey" and
  // "qvPrimaryCompanyEntryID".
  const std::string primaryKey = "qvPrimary" + singular + "SearchKey";
  const std::string primaryId = "qvPrimary" + singular + "EntryID";
  // Only this parent's key is cleared, so a primary link to another parent survives.
  if (!key.empty() && ValueOr([&] { return n_.ports.FieldText(item, primaryKey) == key; }, false)) {
    Try([&] { n_.ports.WriteUserProperty(item, primaryKey, ""); });
    if (Holds([&] { return n_.ports.FieldExists(item, primaryId); })) {
      Try([&] { n_.ports.WriteUserProperty(item, primaryId, ""); });
    }
    // This sits inside the key match: a contact keeps its CompanyName, even an equal one, unless
    // this parent was its primary one.
    if (accountsAlias && Holds([&] {
          return vb::Like(GetMember(item, "MessageClass").Text(), "IPM.Contact*") &&
                 GetMember(item, "CompanyName").Text() == GetMember(parent, "CompanyName").Text();
        })) {
      Try([&] { LetMember(item, "CompanyName", Variant("")); });
    }
  }
  // Tested apart from the primary key, because the item can name this parent here while its
  // primary is another.
  if (!key.empty() && ValueOr([&] { return n_.ports.FieldText(item, "qvParentSearchKey") == key; }, false)) {
    Try([&] { n_.ports.WriteUserProperty(item, "qvParentSearchKey", ""); });
    if (Holds([&] { return n_.ports.FieldExists(item, "qvParentFullName"); })) {
      Try([&] { n_.ports.WriteUserProperty(item, "qvParentFullName", ""); });
    }
  }
  // This step does not depend on the search key and runs even when that is empty. The whole text
  // must be equal: for the parent "North", Companies of "North" is emptied while "North; South"
  // stays as it is.
  if (accountsAlias && Holds([&] {
        return vb::Like(GetMember(item, "MessageClass").Text(), "IPM.Activity*") &&
               GetMember(item, "Companies").Text() == GetMember(parent, "CompanyName").Text();
      })) {
    Try([&] { LetMember(item, "Companies", Variant("")); });
  }
}

void ButtonWrapperServices::AddSelectionAsLinks(const Variant& wrapper, const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBarButton", "AddSelectionAsLinks", wrapper);
  if (auto error = CaughtError([&] {
        const Variant explorer = CallMember(n_.objects.Application, "ActiveExplorer");
        const Variant folder = GetMember(explorer, "CurrentFolder");
        // Leaving here, or at the folder check below, ends the command quietly; only a raised
        // error brings up a message.
        if (!folder.HoldsObject() || !item.HoldsObject()) return;
        const Variant selection = GetMember(explorer, "Selection");
        const std::int32_t count = GetMember(selection, "Count").ToLong();
        if (count < 1 || !vb::Like(GetMember(folder, "DefaultMessageClass").Text(), "IPM.Contact*")) return;
        // The selection is counted from 1. The first AddLink that raises ends the loop, so the
        // items after it are not linked.
        for (std::int32_t i = 1; i <= count; ++i) {
          n_.ports.AddLink(item, CallMember(selection, "Item", {Variant::Long(i)}));
        }
      })) {
    runtime::ShowStandardError(n_.boxes, "AddSelectionAsLinks", *error);
  }
}

// The page's folder names the items shown; without one the button's Tag
// ("Alias=...") does, else its caption from the sixth character on.
std::string ButtonWrapperServices::PageAlias(const Variant& buttonWrapper, const Variant& pages) {
  const Variant folder = ValueOr([&] { return GetMember(pages, "Folder"); }, Variant::Nothing());
  if (folder.HoldsObject()) {
    std::string alias = ValueOr([&] { return n_.ports.AliasByFolder(folder); }, std::string());
    if (!alias.empty()) return alias;
  }
  const Variant button = ValueOr(
      [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(buttonWrapper).ClassItem(); }, Variant::Nothing());
  // A Tag of "Alias=Contacts" gives "Contacts".
  std::string alias = modQVL::GetValueFromDelim(n_.tracer, n_.boxes, ServiceTextOf(button, "Tag"), "Alias").Text();
  if (!alias.empty()) return alias;
  const std::string caption = ServiceTextOf(button, "Caption");
  // Five characters are dropped, so "Open Contacts" gives "Contacts". A caption of five characters
  // or fewer gives an empty alias, and the caller then opens nothing.
  return caption.size() > 5 ? vb::Trim(caption.substr(5)) : std::string();
}

Variant ButtonWrapperServices::ActiveWindowItem() {
  return ValueOr([&] { return GetMember(CallMember(n_.objects.Application, "ActiveInspector"), "CurrentItem"); },
                 Variant::Nothing());
}

Variant ButtonWrapperServices::GetAssociatedItemFromViewControl(const Variant& buttonWrapper, const Variant& itemClass,
                                                          bool viewControlOpen) {
  Variant owner = itemClass;
  // A caller without an item wrapper gets the one that the button's own wrapper names as its
  // parent.
  if (!owner.HoldsObject()) {
    owner = ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(buttonWrapper).ParentItemClass(); },
                    Variant::Nothing());
  }
  const Variant pages = ValueOr([&] { return n_.ports.TabPages(owner); }, Variant::Nothing());
  // The page control only gives the view control's name; the control itself is looked up on the
  // owner.
  const Variant viewControl =
      pages.HoldsObject()
          ? ValueOr(
                [&] {
                  return n_.ports.ControlByName(owner,
                                                runtime::RequireAddinObject<runtime::WrapperFace>(pages).ViewControl());
                },
                Variant::Nothing())
          : Variant::Nothing();
  const std::string alias = viewControl.HoldsObject() ? PageAlias(buttonWrapper, pages) : std::string();
  if (alias.empty()) {
    // Nothing to open: the procedure's trace as the capture would give it.
    modQVL::TraceScope trace(n_.tracer, "clsCommandBarButton", "GetAssociatedItemFromViewControl");
    if (viewControl.HoldsObject()) {
      Try([&] { n_.ports.DoEvents(buttonWrapper); });
      if (n_.objects.General) n_.objects.General->CommandBarOpenAssociated.clear();
      Try([&] { n_.ports.DoEvents(buttonWrapper); });
    }
    return Variant::Nothing();
  }
  // Must be read before the open, which can change the active window; the fallback below compares
  // against it.
  const std::string before = ValueOr([&] { return n_.ports.SafeEntryID(ActiveWindowItem()); }, std::string());
  const std::string captured =
      ValueOr([&] { return n_.capture.OpenAndCapture(viewControl, alias, viewControlOpen); }, std::string());
  Try([&] { n_.ports.DoEvents(buttonWrapper); });
  Variant result = Variant::Nothing();
  if (!captured.empty()) {
    result = ValueOr([&] { return n_.ports.ItemFromID(captured); }, Variant::Nothing());
  } else {
    // The routing handed nothing back: the active window's item stands for
    // the opened one only when it is of the page's folder and not the item
    // the window showed before - else a delete or remove-link command would
    // act on the window's own item.
    const Variant item = ActiveWindowItem();
    const bool samePage =
        ValueOr([&] { return vb::LCase(n_.ports.FolderAliasByItem(item)) == vb::LCase(alias); }, false);
    // If both reads fail, both IDs are empty and compare equal, so an item that cannot be told
    // apart from the earlier one is refused.
    const std::string now = ValueOr([&] { return n_.ports.SafeEntryID(item); }, std::string());
    if (samePage && item.HoldsObject() && now != before) result = item;
  }
  Try([&] { n_.ports.DoEvents(buttonWrapper); });
  // Emptied on success and on failure alike, so that the next command does not find this one's
  // text. Code that runs during the pump before it still sees the old text, and code in the pump
  // after it sees none.
  if (n_.objects.General) n_.objects.General->CommandBarOpenAssociated.clear();
  Try([&] { n_.ports.DoEvents(buttonWrapper); });
  return result;
}

}  // namespace qv::commands
