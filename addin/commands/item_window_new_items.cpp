/*
 * Makes a new item or a new association item from a button on an open item's window, saving the
 * open item first where needed. The overloads taking a ButtonClick run the command on an
 * ItemWindowClick copy and then hand the results back. NewItem gets its folder from the button's
 * tag or caption, NewAssociation from the tab page shown and the owner's alias. Both clear
 * ActivateFromFolder on the shared General object and bring the open window forward before they
 * display what they made. Many steps pass over their errors, so a failed one leaves Nothing or an
 * empty string for the next test.
 */
#include "addin/commands/item_window_new_items.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kNewItemTasksFolder = 13;
constexpr std::int32_t kNewItemCalendarFolder = 9;

std::string NewItemTextOf(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).Text(); }, std::string());
}

runtime::WrapperFace* NewItemOwnerFace(const Variant& owner) {
  return runtime::AsAddinObject<runtime::WrapperFace>(owner);
}

}  // namespace

std::string NewItemAlias(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                         const std::string& caption) {
  std::string alias = modQVL::GetValueFromDelim(tracer, boxes, tag, "Alias").Text();
  if (!alias.empty()) return alias;
  // "New " goes in any case and before the "&": "&New Contact" becomes "&Contact", then "Contact",
  // and Plural makes the alias of it.
  std::string name = vb::Replace(caption, "New ", "", 1, -1, vb::CompareMode::Text);
  name = vb::Replace(vb::Replace(name, "&", ""), "-", "");
  return modQVL::Plural(tracer, name);
}

bool NewItemButtons::IsNewItem(const ItemWindowClick& click, Variant& standsFor) {
  // Set before any test, so the caller has the clicked control even when the answer is false.
  standsFor = click.control;
  const std::string tag = GetMember(click.control, "Tag").Text();
  if (tag == "ALTN") {
    if (!n_.services.SimulateAltN()) return false;
    const Variant bar = runtime::RequireAddinObject<runtime::WrapperFace>(click.owner).QVCommandBar();
    const Variant found = CallMember(bar, "FindControl", {Variant("QV New*")});
    if (!found.HoldsObject()) return false;
    standsFor = found;
    return true;
  }
  const std::string lower = vb::LCase(tag);
  // "QV New;Alias=Tasks" passes, while "QV New Association" is held back because it has a command
  // of its own.
  return vb::Like(lower, "qv new*") && !vb::Like(lower, "qv new asso*");
}

Variant NewItemButtons::OpenItem(const Variant& control) {
  // Goes from the control to its bar and on to the inspector. Errors are not caught here: NewItem
  // goes on with Nothing, NewAssociation lets them reach its caller.
  return GetMember(GetMember(GetMember(control, "Parent"), "Parent"), "CurrentItem");
}

// A contact that is unchanged and saved, or whose window's wrapper has no
// folder alias, is not saved again; any other open item is.
bool NewItemButtons::SaveFirst(const ItemWindowClick& click, const Variant& item) {
  // An item whose class cannot be read counts as no contact and is therefore saved.
  const bool contact = Holds([&] { return vb::Like(GetMember(item, "MessageClass").Text(), "IPM.Contact*"); });
  if (!contact) return true;
  runtime::WrapperFace* owner = NewItemOwnerFace(click.owner);
  const std::string alias = ValueOr([&] { return owner ? owner->Alias() : std::string(); }, std::string());
  if (alias.empty()) return false;
  // A flag that cannot be read counts as changed, so a doubtful contact is saved once more rather
  // than not at all.
  const bool changed = ValueOr([&] { return owner && owner->ItemChanged(); }, true);
  return changed || n_.services.SafeEntryID(item).empty();
}

void NewItemButtons::ActivateWindows(const Variant& control) {
  runtime::GeneralState* general = n_.objects.General.get();
  const Variant active =
      ValueOr([&] { return CallMember(n_.objects.Application, "ActiveInspector"); }, Variant::Nothing());
  if (active.HoldsObject()) {
    Try([&] { CallMember(active, "Activate"); });
    // Noted even when Activate failed, since the inspector itself was found.
    if (general) general->SetActiveInspector(active);
    return;
  }
  // Cleared first, so that a failure below leaves Nothing in General and not an inspector noted
  // earlier.
  if (general) general->SetActiveInspector(Variant::Nothing());
  Try([&] {
    const Variant window = CallMember(GetMember(GetMember(control, "Parent"), "Parent"), "GetInspector");
    CallMember(window, "Activate");
    if (general) general->SetActiveInspector(window);
  });
}

// The user's own Tasks and Calendar take the new tasks and appointments,
// not the folder set's shared folders.
Variant NewItemButtons::TargetFolder(const std::string& alias, const Variant& folderClass) {
  const std::string lower = vb::LCase(alias);
  if (lower == "tasks" || lower == "appointments") {
    const Variant ns = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
    return CallMember(ns, "GetDefaultFolder",
                      {Variant::Long(lower == "tasks" ? kNewItemTasksFolder : kNewItemCalendarFolder)});
  }
  return n_.services.ResolveFolder(GetMember(folderClass, "Folder"));
}

ItemWindowOutcome NewItemButtons::NewItem(ItemWindowClick& click, const Variant& standsFor) {
  // Every return from here ends the click and asks for step-by-step error handling in what
  // follows.
  ItemWindowOutcome outcome{true, true};
  Variant item = Variant::Nothing();
  Try([&] { item = OpenItem(click.control); });
  if (SaveFirst(click, item)) {
    const auto failed = CaughtError([&] { CallMember(item, "Save"); });
    // Only this description stops the command with a prompt. After another save error the entry id
    // decides: an item saved at some earlier time goes on, one without an id returns below with
    // cancelDefault as it came.
    if (failed && vb::Like(vb::LCase(failed->Description()), "unable to save this item*")) {
      const std::string subject = NewItemTextOf(item, "Subject");
      const std::string prompt = subject.empty()
                                     ? std::string(kUnableToSaveItem)
                                     : "Unable to save item {" + subject + "}. " + kRequiredFieldsHint;
      runtime::ShowMessage(n_.boxes, prompt, win::mb::Exclamation);
      click.cancelDefault = true;
      return outcome;
    }
  }
  if (ValueOr([&] { return n_.services.SafeEntryID(item); }, std::string()).empty()) return outcome;

  const Variant& named = standsFor.HoldsObject() ? standsFor : click.control;
  std::string alias = NewItemAlias(n_.tracer, n_.boxes, NewItemTextOf(named, "Tag"), NewItemTextOf(named, "Caption"));
  Variant folderClass = n_.folderClasses.FolderClassByAlias(alias);
  runtime::WrapperFace* owner = NewItemOwnerFace(click.owner);
  // A name that fits no folder falls back on the open item's own alias: "New &Gizmo" on a
  // contact's window looks for "Gizmos" and, failing that, makes another item of the contact's
  // folder.
  if (!folderClass.HoldsObject() && owner && owner->Answers(runtime::WrapperMember::Alias)) {
    alias = ValueOr([&] { return owner->Alias(); }, std::string());
    folderClass = n_.folderClasses.FolderClassByAlias(alias);
  }
  if (folderClass.HoldsObject()) {
    Variant folder = Variant::Nothing();
    Try([&] { folder = TargetFolder(alias, folderClass); });
    const bool email = ValueOr([&] { return vb::LCase(alias) == vb::LCase(n_.services.EmailAlias()); }, false);
    Variant created = Variant::Nothing();
    Try([&] {
      // Mail gets the standard message class, whatever default form its folder has.
      const std::string form = email ? std::string("IPM.Note") : n_.services.DefaultForm(folder);
      created = CallMember(GetMember(folder, "Items"), "Add", {Variant(form)});
    });
    if (email) {
      Try([&] {
        // Reads the inspector General holds before ActivateWindows below sets it anew; without a
        // General the mail opens with no recipient added.
        const Variant contact = GetMember(runtime::RequireGeneral(n_.objects).ActiveInspector(), "CurrentItem");
        if (contact.HoldsObject()) n_.services.AddContactRecipient(created, contact);
      });
    }
    // Must come before Display, because the new window goes by it when it takes the open item as
    // its associated item.
    if (n_.objects.General) n_.objects.General->ActivateFromFolder = false;
    ActivateWindows(click.control);
    Try([&] { CallMember(created, "Display"); });
    // Display comes first, so that changes made while the window opens do not count as the user's.
    Try([&] { n_.services.ClearItemChanged(created); });
    created = Variant::Nothing();
    Try([&] { n_.services.DoEvents(click.buttonWrapper); });
  }
  // Set even when no folder was found and nothing was made.
  click.cancelDefault = true;
  return outcome;
}

ItemWindowOutcome NewItemButtons::NewAssociation(ItemWindowClick& click) {
  ItemWindowOutcome outcome{true, false};
  const Variant item = OpenItem(click.control);
  if (n_.services.SafeEntryID(item).empty()) {
    // An item that had to be saved first switches the rest of the command to passing over errors.
    outcome.stepwise = true;
    Try([&] { CallMember(item, "Save"); });
    if (ValueOr([&] { return n_.services.SafeEntryID(item); }, std::string()).empty()) return outcome;
  }
  // With stepwise off, an error leaves the method and reaches the caller; with it on, the variable
  // keeps its Nothing or "" and the test after the step deals with it.
  const auto step = [&](auto&& body) {
    if (outcome.stepwise) {
      Try(body);
    } else {
      body();
    }
  };
  Variant pages = Variant::Nothing();
  step([&] { pages = n_.services.TabPages(click.owner); });
  if (!pages.HoldsObject()) return outcome;

  Variant folder = Variant::Nothing();
  step([&] { folder = GetMember(pages, "Folder"); });
  if (folder.HoldsObject()) {
    std::string tabAlias;
    step([&] { tabAlias = n_.services.AliasByFolder(folder); });
    if (!tabAlias.empty()) {
      Variant associations = Variant::Nothing();
      step([&] {
        associations =
            n_.services.AssociationFolder(tabAlias, runtime::RequireAddinObject<runtime::WrapperFace>(click.owner).Alias());
      });
      if (associations.HoldsObject()) {
        Variant created = Variant::Nothing();
        step([&] {
          created = CallMember(GetMember(associations, "Items"), "Add",
                               {Variant(n_.services.DefaultForm(associations))});
        });
        if (n_.objects.General) n_.objects.General->ActivateFromFolder = false;
        ActivateWindows(click.control);
        step([&] { CallMember(created, "Display"); });
        return outcome;
      }
    }
  }
  // No association folder for the pair: the tab's view control makes a new
  // item of its own folder.
  Variant viewControl = Variant::Nothing();
  step([&] {
    viewControl = n_.services.ControlByName(click.owner,
                                            runtime::RequireAddinObject<runtime::WrapperFace>(pages).ViewControl());
  });
  if (viewControl.HoldsObject()) {
    // From here errors are passed over even for an item that was already saved.
    outcome.stepwise = true;
    Try([&] { CallMember(viewControl, "NewContact"); });
    // Events run between the making of the item and ForceUpdate, and once more below whether or
    // not there is a view control.
    Try([&] { n_.services.DoEvents(click.buttonWrapper); });
    Try([&] { CallMember(viewControl, "ForceUpdate"); });
  }
  Try([&] { n_.services.DoEvents(click.buttonWrapper); });
  return outcome;
}

Variant NewItemButtons::AltNControl(ButtonClick& click) {
  const ItemWindowClick own = ItemWindowClickOf(click);
  Variant standsFor;
  // An "ALTN" click gives the bar's button and a "QV New*" button gives itself; Nothing means the
  // click is no new-item command.
  if (!IsNewItem(own, standsFor)) return Variant::Nothing();
  return standsFor;
}

void NewItemButtons::NewItem(ButtonClick& click, const Variant& source) {
  ItemWindowClick own = ItemWindowClickOf(click);
  NewItem(own, source);
  GiveBack(own, click);
}

void NewItemButtons::NewAssociation(ButtonClick& click) {
  ItemWindowClick own = ItemWindowClickOf(click);
  // If this raises, GiveBack is skipped and the click keeps the control and cancelDefault it came
  // with.
  NewAssociation(own);
  GiveBack(own, click);
}

}  // namespace qv::commands
