/*
 * A click in the search window hands the selected items back to whatever asked for them. Click
 * first restores the asking control if it was lost, then SearchLinkPathOf picks one of three
 * routes from that control's tag and name: linking contacts, returning one item's values, or
 * creating associations. The session's general state carries the asking control and its window
 * between the windows involved. Unless a route returns false, ClosingSteps then settles which
 * window is active and whether the search window closes. Automation calls are mostly wrapped one
 * by one, so a failing step does not undo or stop the others.
 */
#include "addin/commands/search_link_buttons.h"

#include <vector>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

// Outlook's olDiscard: Close drops unsaved changes without asking.
constexpr std::int32_t kSearchLinkCloseDiscard = 1;

// Only the text is folded, so patterns passed in must be written in lower case.
bool SearchLinkLike(const std::string& text, const char* pattern) { return vb::Like(vb::LCase(text), pattern); }

// A member that cannot be read gives the same empty text as one that is empty. Callers rely on
// this when they test for a missing EntryID.
std::string SearchLinkText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).Text(); }, std::string());
}

// A failed read or a missing list counts as 0, so loops over it do not run.
std::int32_t SearchLinkCount(const Variant& list) {
  return ValueOr([&] { return GetMember(list, "Count").ToLong(); }, std::int32_t{0});
}

Variant SearchLinkItem(const Variant& list, std::int32_t index) {
  return ValueOr([&] { return CallMember(list, "Item", {Variant::Long(index)}); }, Variant::Nothing());
}

Variant SearchLinkAssociated(const Variant& owner) {
  return ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).Associated(); },
                 Variant::Nothing());
}

}  // namespace

// The tag is tested first and wins over the name: "QV Link to Contacts" links contacts whatever
// the control is called. Otherwise a name such as "cmdAssociateEntity" leads to Associate, and
// anything left returns an item.
SearchLinkPath SearchLinkPathOf(const Variant& control) {
  const std::string tag = SearchLinkText(control, "Tag");
  if (SearchLinkLike(tag, "qv link to*") || SearchLinkLike(tag, "qv clink to*")) return SearchLinkPath::LinkContacts;
  bool associates = false;
  const auto failed = CaughtError([&] {
    std::string name;
    if (HasMember(control, "Name")) {
      name = GetMember(control, "Name").Text();
    } else if (HasMember(control, "Caption")) {
      name = GetMember(control, "Caption").Text();
    } else {
      // Without a Name or a Caption the tag is not tested either, and the control takes the
      // ReturnItem route.
      return;
    }
    associates = SearchLinkLike(name, "cmdassociat*entity") || SearchLinkLike(tag, "quorvel search*");
  });
  // A test that cannot be made counts as met.
  if (failed || associates) return SearchLinkPath::Associate;
  return SearchLinkPath::ReturnItem;
}

// Copying is the default for a control whose tag does not mention the setting; a control without a
// Tag member copies nothing. Spaces and case are removed first, so "Common Fields = True" is read
// as "commonfields=true".
bool SearchLinkCopiesCommonFields(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& control) {
  if (!HasMember(control, "Tag")) return false;
  const std::string tag = SearchLinkText(control, "Tag");
  const std::string squeezed = vb::LCase(vb::Replace(tag, " ", ""));
  if (squeezed.find("commonfields=") == std::string::npos) return true;
  return modQVL::GetValueFromDelim(tracer, boxes, squeezed, "commonfields").Text() == "true";
}

// A search window opened from a mail's links bar has no asking control
// left: the mail's wrapper noted the link-to Tag, which finds the bar's
// entry again.
void SearchLinkButtons::RestoreAskingControl(const Variant& owner) {
  runtime::GeneralState* general = n_.objects.General.get();
  // A control that is still held is kept; the search through the bar is only for a lost one.
  if (!general || general->ActiveFormControl.HoldsObject()) return;
  const Variant mail = SearchLinkAssociated(owner);
  if (!mail.HoldsObject() || mail.AsObject()->TypeName() != "MailItem") return;
  const Variant wrapper = ValueOr([&] { return n_.ports.ItemWrapperOf(mail); }, Variant::Nothing());
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  if (!face) return;
  const std::string noted = ValueOr([&] { return face->EventManager(); }, std::string());
  if (!vb::Like(noted, "QV Link to *")) return;
  Try([&] {
    const Variant window = CallMember(mail, "GetInspector");
    const Variant bar = CallMember(GetMember(window, "CommandBars"), "Item", {Variant("Quorvel Links")});
    const Variant entries = GetMember(CallMember(GetMember(bar, "Controls"), "Item", {Variant::Long(4)}), "Controls");
    const std::int32_t count = GetMember(entries, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant entry = SearchLinkItem(entries, i);
      if (SearchLinkText(entry, "Tag") != noted) continue;
      general->ActiveFormControl = entry;
      general->SetActiveInspector(window);
      // The control and its window are already stored at this point, so a failing Activate loses
      // neither.
      Try([&] { CallMember(window, "Activate"); });
      n_.ports.DoEvents();
      break;
    }
  });
  // The note is cleared whether or not the entry was found, so it serves for one click only.
  Try([&] { face->SetEventManager(""); });
}

void SearchLinkButtons::LinkButtonClick(ButtonClick& click) {
  Click(click.Owner(), click.Tag(), click.cancelDefault);
}

// RestoreAskingControl must run before the control is read below, since it may be what fills
// ActiveFormControl. Without an asking control no route is taken and only the closing steps run.
void SearchLinkButtons::Click(const Variant& owner, const std::string& tag, bool& cancelDefault) {
  RestoreAskingControl(owner);
  runtime::GeneralState* general = n_.objects.General.get();
  const Variant control = general ? general->ActiveFormControl : Variant::Nothing();
  const Variant explorer = ValueOr(
      [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).GetExplorerObject(); }, Variant::Nothing());
  // Not const, because Associate empties it when it closes the window the selection belongs to.
  Variant selection = ValueOr([&] { return GetMember(explorer, "Selection"); }, Variant::Nothing());
  if (control.HoldsObject()) {
    switch (SearchLinkPathOf(control)) {
      case SearchLinkPath::LinkContacts:
        if (SearchLinkCount(selection) > 0) {
          LinkContacts(owner, explorer, selection);
          break;
        }
        // Nothing selected: the return finds nothing to copy.
        [[fallthrough]];
      case SearchLinkPath::ReturnItem:
        // False means several items were selected; skipping the closing steps leaves the search
        // window open for another choice.
        if (!ReturnSelectedItem(control, selection)) return;
        break;
      case SearchLinkPath::Associate:
        // False comes back only when the edited item had to be saved first and still has no
        // EntryID.
        if (!Associate(owner, explorer, control, tag, selection)) return;
        break;
    }
  }
  ClosingSteps(owner, explorer, tag, cancelDefault);
}

void SearchLinkButtons::ShowProgress(std::int32_t count, bool withCancel) {
  Try([&] {
    // SetWindowTopMost is given this same translated caption by the callers, so the two must stay
    // the same text.
    n_.status.SetCaption(n_.translator.Translate(kItemLinksCaption));
    n_.status.SetProgress(0, count);
    n_.status.SetStatusLine(n_.translator.Translate("Linking {" + std::to_string(count) + "} item(s)..."));
    if (withCancel) n_.cancel.ShowCancel();
    n_.status.ShowModeless();
  });
}

// The first selected item decides for the whole selection: if it is not a contact, nothing is
// linked.
void SearchLinkButtons::LinkContacts(const Variant& owner, const Variant& explorer, const Variant& selection) {
  const Variant item = SearchLinkAssociated(owner);
  const bool contact =
      Holds([&] { return vb::Like(GetMember(SearchLinkItem(selection, 1), "MessageClass").Text(), "IPM.Contact*"); });
  if (!contact || !item.HoldsObject()) return;
  // Linking changes the item's link fields: its own handlers must not take
  // each change for the user's.
  const Variant wrapper = ValueOr([&] { return n_.ports.ItemWrapperOf(item); }, Variant::Nothing());
  // Read before the next step overwrites it, so that the loop can put it back.
  const std::string before = ValueOr(
      [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).EventManager(); }, std::string());
  Try([&] { n_.ports.SetItemEventManager(item, "no propertychange", false); });
  const std::int32_t count = SearchLinkCount(selection);
  ShowProgress(count, false);
  Try([&] { n_.ports.SetWindowTopMost(n_.translator.Translate(kItemLinksCaption)); });
  const bool appointment = Holds([&] { return vb::Like(GetMember(item, "MessageClass").Text(), "IPM.Appointment*"); });
  for (std::int32_t i = 1; i <= count; ++i) {
    // The earlier setting returns before the last contact is linked, not after it: with three
    // contacts, the first two are linked silently and the third with the item's handlers back at
    // work. With a single contact it is restored at once.
    if (i == count) Try([&] { n_.ports.SetItemEventManager(item, before, true); });
    const Variant linked = SearchLinkItem(selection, i);
    Try([&] { n_.linking.AddLink(item, linked); });
    Try([&] { n_.linking.AddPrimaryLinks(item, linked); });
    if (appointment) {
      Try([&] { LetMember(explorer, "WindowState", Variant::Long(1)); });
      const std::string address = ValueOr([&] { return n_.ports.SmtpAddress(linked); }, std::string());
      // The tests run from left to right, so the user is asked only when there is an address and
      // the recipients have been resolved. The second button, No, is the default.
      if (!address.empty() && ValueOr([&] { return n_.ports.ResolveRecipients(item); }, false) &&
          runtime::ShowMessage(n_.boxes, kRecipientQuestion,
                               win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2) == win::answer::Yes) {
        const bool hasSend = Holds([&] {
          return CallMember(GetMember(CallMember(item, "GetInspector"), "CommandBars"), "FindControl",
                            {Variant(), Variant::Long(1086)})
              .HoldsObject();
        });
        if (hasSend) {
          Try([&] { n_.ports.AddAttendee(item, address); });
          n_.ports.DoEvents();
        }
      }
    }
    LinkPrimaryCompany(explorer, item, linked);
    Try([&] { n_.status.SetProgress(i, count); });
    n_.ports.DoEvents();
  }
  Try([&] { n_.status.Unload(); });
}

// A contact of a folder paired with the companies brings its primary
// company along, unless the asking window's item links it already.
void SearchLinkButtons::LinkPrimaryCompany(const Variant& explorer, const Variant& item, const Variant& contact) {
  // One Try covers the whole chain of lookups: if any of them fails the company is left out, while
  // the contact's own links, added before, remain.
  Try([&] {
    const std::string alias = n_.ports.AliasByFolder(GetMember(explorer, "CurrentFolder"));
    const std::string accounts = n_.ports.AccountsAlias();
    // Contacts picked from the accounts folder itself have no company to bring along.
    if (alias.empty() || vb::LCase(alias) == vb::LCase(accounts)) return;
    if (!n_.folderClasses.FolderClassByAlias(alias, accounts).HoldsObject()) return;
    // With the prefix "qv" and "Account" as the singular, the field read is
    // "qvPrimaryAccountEntryID".
    const std::string field =
        n_.ports.Prefix() + "Primary" + modQVL::Singular(n_.tracer, n_.boxes, accounts) + "EntryID";
    const std::string entryId = n_.ports.FieldText(contact, field);
    if (entryId.empty()) return;
    const Variant company = n_.ports.ItemFromID(entryId);
    if (!company.HoldsObject()) return;
    const Variant asking =
        n_.objects.General ? GetMember(n_.objects.General->ActiveInspector(), "CurrentItem") : Variant::Nothing();
    if (n_.linking.LinkExistsByID(asking, company)) return;
    n_.linking.AddLink(item, company);
  });
}

// Only a selection of more than one item gives false. With nothing selected, or no target to write
// to, nothing is copied and the caller still goes on to the closing steps.
bool SearchLinkButtons::ReturnSelectedItem(const Variant& control, const Variant& selection) {
  const std::int32_t count = SearchLinkCount(selection);
  if (count > 1) {
    runtime::ShowMessage(n_.boxes, kSingleSelectionPrompt, win::mb::Exclamation);
    return false;
  }
  if (count < 1) return true;
  const Variant chosen = SearchLinkItem(selection, 1);
  const Variant target = ReturnTarget(control);
  if (!chosen.HoldsObject() || !target.HoldsObject()) return true;
  Try([&] { n_.services.ReturnValueFromTag(chosen, target); });
  // The value named by the tag is returned in any case; this setting governs only the common and
  // custom fields.
  if (SearchLinkCopiesCommonFields(n_.tracer, n_.boxes, control)) {
    Try([&] { n_.services.WriteCommonContactFields(chosen, target); });
    Try([&] { n_.services.ReturnCustomFields(chosen, target); });
  }
  return true;
}

// The item of the window that asked: clsGeneral's active item window's, else,
// with more than one explorer open, the item of the window that holds the
// asking control.
Variant SearchLinkButtons::ReturnTarget(const Variant& control) {
  if (runtime::GeneralState* general = n_.objects.General.get()) {
    const Variant item = ValueOr([&] { return GetMember(general->ActiveInspector(), "CurrentItem"); },
                                 Variant::Nothing());
    if (item.HoldsObject()) return item;
  }
  const std::int32_t explorers = SearchLinkCount(ValueOr(
      [&] { return GetMember(n_.objects.Application, "Explorers"); }, Variant::Nothing()));
  if (explorers <= 1 || !control.HoldsObject()) return Variant::Nothing();
  // Two steps up from the control must reach the window, since CurrentItem is read from what the
  // second Parent returns.
  return ValueOr([&] { return GetMember(GetMember(GetMember(control, "Parent"), "Parent"), "CurrentItem"); },
                 Variant::Nothing());
}

// Works in two stages: first it settles the target, the association item and the save flag from
// the number of associations and selected items, then it creates one association per selected
// item. The selected items are carried between the stages as ID texts, because the window that
// owns the selection may be closed in between.
bool SearchLinkButtons::Associate(const Variant& owner, const Variant& explorer, const Variant& control,
                                  const std::string& tag, Variant& selection) {
  const Variant edited = SearchLinkAssociated(owner);
  const Variant folderClass = ValueOr([&] { return n_.ports.FolderClassByItem(edited); }, Variant::Nothing());
  // An item whose folder has no class cannot be associated, but the closing steps still follow.
  if (!folderClass.HoldsObject()) return true;
  const std::int32_t associations = ValueOr([&] { return inspectors::AssociationCount(folderClass); }, 0);
  const auto entryIdOf = [](const Variant& item) { return SearchLinkText(item, "EntryID"); };
  // An item that was never saved has no EntryID, so it is saved here; if it still has none, the
  // click ends.
  if (associations == 1 && entryIdOf(edited).empty()) {
    Try([&] { CallMember(edited, "Save"); });
    if (entryIdOf(edited).empty()) return false;
  }
  Variant target = Variant::Nothing();
  Variant associationItem = Variant::Nothing();
  bool save = false;
  const std::int32_t selected = SearchLinkCount(selection);
  if (associations > 0) {
    // An association form: its first link is the item it associates; one
    // selected item fills the open form, several get one saved item each.
    const std::string first = ValueOr([&] { return n_.ports.FirstLinkedEntryID(edited); }, std::string());
    // The target is looked up before the form can be closed below, because its ID is read from the
    // form's own first link.
    if (!first.empty()) target = ValueOr([&] { return n_.ports.ItemFromID(first); }, Variant::Nothing());
    if (selected == 1) {
      associationItem = edited;
    } else {
      save = true;
      Try([&] { CallMember(edited, "Close", {Variant::Long(kSearchLinkCloseDiscard)}); });
    }
  } else {
    target = edited;
    save = Holds([&] { return vb::Like(GetMember(edited, "MessageClass").Text(), "IPM.Contact*"); });
  }
  if (!target.HoldsObject()) return true;

  std::vector<std::string> entries;
  if (selected > 0) {
    ShowProgress(selected, true);
    for (std::int32_t i = 1; i <= selected; ++i) {
      const Variant item = SearchLinkItem(selection, i);
      // Each text is "EntryID;StoreID", for example "A1;S1", which the loop below splits again. An
      // unreadable StoreID leaves the second part empty.
      entries.push_back(SearchLinkText(item, "EntryID") + ";" +
                        ValueOr([&] { return GetMember(GetMember(item, "Parent"), "StoreID").Text(); }, std::string()));
    }
    Try([&] {
      const std::string tagText = GetMember(control, "Tag").Text();
      const std::string targetField = vb::Trim(modQVL::GetValueFromDelim(n_.tracer, n_.boxes, tagText, "TargetField").Text());
      const std::string sourceField = vb::Trim(modQVL::GetValueFromDelim(n_.tracer, n_.boxes, tagText, "SourceField").Text());
      // Both field names are needed. Only the first selected item supplies the value, however many
      // are selected.
      if (targetField.empty() || sourceField.empty()) return;
      n_.ports.WriteUserProperty(target, targetField, n_.ports.FieldText(SearchLinkItem(selection, 1), sourceField));
    });
    if (tag == "QV CLink") {
      CloseSearchWindow(owner, explorer);
      // This empties the caller's variable too, so no reference to the closed window's selection
      // is kept.
      selection = Variant::Nothing();
    }
    n_.ports.DoEvents();
    Try([&] { n_.ports.SetWindowTopMost(n_.translator.Translate(kItemLinksCaption)); });
    n_.ports.DoEvents();
  }

  const Variant wrapper = ValueOr([&] { return n_.ports.ItemWrapperOf(target); }, Variant::Nothing());
  // Used only in the trace line of an item that is not found.
  const std::string rootStore = ValueOr(
      [&] { return GetMember(runtime::RequireGeneral(n_.objects).QuorvelFolder(), "StoreID").Text(); }, std::string());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::vector<std::string> ids = vb::Split(entries[i], ";");
    Variant found = Variant::Nothing();
    auto missing =
        CaughtError([&] { found = n_.ports.NamespaceItem(ids[0], ids.size() > 1 ? ids[1] : std::string()); });
    if (missing || !found.HoldsObject()) {
      // A lookup that answers Nothing without raising is given an error of its own, so both cases
      // are reported and traced the same way.
      if (!missing) missing = AutomationError(err::ObjectNotSet, "clsCommandBarButton", "The item was not found.");
      runtime::ShowStandardError(n_.boxes, "oCommandBarButton_Click", *missing);
      const std::string procedure = "oCommandBarButton_Click - " + entries[i] + " | " + rootStore;
      modQVL::TraceExecution(n_.tracer, "clsCommandBarButton", procedure, modQVL::kInitialize);
      modQVL::TraceExecution(n_.tracer, "clsCommandBarButton", procedure, modQVL::kTerminate);
      continue;
    }
    bool skipped = false;
    const std::string messageClass = SearchLinkText(found, "MessageClass");
    if (vb::Like(messageClass, "IPM.Appointment*") || vb::Like(messageClass, "IPM.Task*")) {
      const Variant mailbox = ValueOr([&] { return n_.ports.MailboxItemFromPublic(found); }, Variant::Nothing());
      // The mailbox's item takes the place of the public one when there is one; otherwise the item
      // found is used as it is.
      if (mailbox.HoldsObject()) found = mailbox;
    } else if (SearchLinkText(found, "EntryID") == SearchLinkText(target, "EntryID")) {
      runtime::ShowMessage(n_.boxes, kLinkedToItselfPrompt, win::mb::Exclamation);
      skipped = true;
    }
    if (!skipped) {
      n_.ports.DoEvents();
      // The target needs an EntryID before it can be associated. If saving does not give it one,
      // the remaining items would meet the same obstacle, so the loop ends, but the finishing
      // steps below still run.
      if (SearchLinkText(target, "EntryID").empty()) {
        Try([&] { CallMember(target, "Save"); });
        if (SearchLinkText(target, "EntryID").empty()) break;
      }
      Try([&] { n_.ports.CreateAssociationItem(target, found, associationItem, save); });
    }
    Try([&] { n_.status.SetProgress(static_cast<int>(i + 1), static_cast<int>(entries.size())); });
    // Cancel takes effect between two items: associations already made stay. The request is
    // cleared so that it does not stop the next run as well.
    if (n_.cancel.CancelRequested()) {
      n_.cancel.ClearCancel();
      break;
    }
  }
  // A target without a wrapper skips these steps. The event manager is reset before the link
  // displays are refreshed, and the item is saved last.
  if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper)) {
    n_.ports.DoEvents();
    Try([&] { face->SetEventManager(""); });
    Try([&] { n_.ports.LinksChanged(wrapper, target); });
    Try([&] { CallMember(face->ClassItem(), "Save"); });
  }
  Try([&] { n_.status.Unload(); });
  return true;
}

void SearchLinkButtons::CloseSearchWindow(const Variant& owner, const Variant& explorer) {
  // For "QV CLink" Associate may already have closed this window before the closing steps do so
  // again; Try absorbs an error from the second Close.
  Try([&] { CallMember(explorer, "Close"); });
  // The shell's reference is dropped only if it is this very object, so another search window
  // stays registered.
  if (n_.shell.SearchWindow.HoldsObject() && n_.shell.SearchWindow.AsObject() == owner.AsObject()) {
    n_.shell.SearchWindow = Variant::Nothing();
  }
}

void SearchLinkButtons::ClosingSteps(const Variant& owner, const Variant& explorer, const std::string& tag,
                                     bool& cancelDefault) {
  runtime::GeneralState* general = n_.objects.General.get();
  if (general && general->ActiveInspector().HoldsObject()) {
    const Variant asking = general->ActiveInspector();
    const std::string caption = SearchLinkText(asking, "Caption");
    const std::string active = ValueOr(
        [&] { return GetMember(CallMember(n_.objects.Application, "ActiveInspector"), "Caption").Text(); },
        std::string());
    // The asking window is recognised by its caption: if it is still Outlook's active inspector it
    // is brought forward and kept, otherwise it is forgotten. The test for an empty caption keeps
    // two failed reads from passing as a match.
    if (!caption.empty() && caption == active) {
      Try([&] { CallMember(asking, "Activate"); });
    } else {
      general->SetActiveInspector(Variant::Nothing());
    }
  }
  // A tag ending in " CLink" closes the search window and cancels the button's default action,
  // while exactly "QV Link" keeps the window open and in front for further linking.
  if (vb::Like(tag, "* CLink")) {
    n_.ports.DoEvents();
    CloseSearchWindow(owner, explorer);
    n_.ports.DoEvents();
    n_.ports.DoEvents();
    cancelDefault = true;
  } else if (tag == "QV Link") {
    Try([&] { CallMember(explorer, "Activate"); });
  }
  n_.ports.DoEvents();
}

}  // namespace qv::commands
