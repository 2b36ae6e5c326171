// The new-item commands of item windows: whether the open item is saved
// first, what a failed save says, which folder the button names, where tasks
// and appointments go, the e-mail page, ALT-N, and New Association with and
// without an association folder.
#include "addin/commands/item_window_new_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// A folder whose Items.Add makes a new item of the message class asked,
// written down as "<folder> <class>" with what was done to it.
struct NewItemFolders {
  // Entries stand in the order things happen: one when Items.Add runs and "displayed" when that
  // item is shown, so comparing the whole list also checks that the item was made before it was
  // shown. The getters set up in Folder hold the address of this object, so it must outlive the
  // fakes and stay where it is once Folder has been called.
  std::vector<std::string> made;
  FakePtr Folder(const std::string& name) {
    auto folder = FakeObject::Make("MAPIFolder");
    auto items = FakeObject::Make("Items");
    items->WithGetter("Add", [this, name](Args& a) {
      // A call without an argument is still logged, as the folder's name and a space with no class
      // after it.
      const std::string messageClass = a.empty() ? std::string() : a[0].Text();
      made.push_back(name + " " + messageClass);
      auto item = FakeObject::Make("Item");
      // The item's Name repeats its log entry, so that a later service call can be matched to the
      // item it was given, as in "recipient Ada Lovelace to E-Mail IPM.Note".
      item->With("Name", Variant(name + " " + messageClass)).WithGetter("Display", [this](Args&) {
        made.push_back("displayed");
        return Variant();
      });
      return Variant(ObjectPtr(item));
    });
    folder->With("Items", Variant(ObjectPtr(items))).With("Name", Variant(name));
    return folder;
  }
};

struct NewItemFolderClasses : inspectors::FolderClassesByAlias {
  std::map<std::string, Variant> classes;
  Variant FolderClassByAlias(const std::string& alias, const std::string&) override {
    auto it = classes.find(alias);
    // An alias that is not in the map gives Nothing instead of an error; the tests with the alias
    // Invoices depend on this to reach the fallback. The second argument is ignored.
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
};

// Stands in for what the commands need from the rest of the product. Calls whose order matters go
// into one list, and the fake window and view control write to the same list, so a single
// comparison shows the order across all of them.
struct NewItemFakeServices : NewItemButtonServices {
  bool simulateAltN = false;
  // The key is the two aliases joined with "+" in the order asked, so "Projects+Contacts" does not
  // answer a question for Contacts and Projects.
  std::map<std::string, Variant> associationFolders;
  Variant tabPages = Variant::Nothing();
  Variant viewControl = Variant::Nothing();
  std::vector<std::string> calls;
  bool SimulateAltN() override { return simulateAltN; }
  std::string EmailAlias() override { return "E-Mail"; }
  Variant ResolveFolder(const Variant& folder) override { return folder; }
  // A folder's alias is simply its Name here, so a folder made as "Projects" supplies "Projects"
  // as one half of an association key.
  std::string AliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").Text(); }
  Variant AssociationFolder(const std::string& first, const std::string& second) override {
    calls.push_back("association folder " + first + "+" + second);
    auto it = associationFolders.find(first + "+" + second);
    return it == associationFolders.end() ? Variant::Nothing() : it->second;
  }
  // The message class is built from the Name of the folder asked about. An entry such as
  // "Companies IPM.Form.Companies" therefore shows that the form was looked up for the same folder
  // the item was made in.
  std::string DefaultForm(const Variant& folder) override { return "IPM.Form." + GetMember(folder, "Name").Text(); }
  std::string SafeEntryID(const Variant& item) override {
    // A failed read of EntryID becomes an empty string, the same value the tests use for an item
    // that has not been saved.
    return ValueOr([&] { return GetMember(item, "EntryID").Text(); }, std::string());
  }
  void AddContactRecipient(const Variant& item, const Variant& contact) override {
    calls.push_back("recipient " + GetMember(contact, "Subject").Text() + " to " + GetMember(item, "Name").Text());
  }
  void ClearItemChanged(const Variant& item) override { calls.push_back("unchanged " + GetMember(item, "Name").Text()); }
  Variant ControlByName(const Variant&, const std::string& name) override {
    calls.push_back("control " + name);
    return viewControl;
  }
  Variant TabPages(const Variant&) override { return tabPages; }
  void DoEvents(const Variant&) override { calls.push_back("pump"); }
};

class NewItemButtonsTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Starts as Nothing, so a test that finds the window here after its first click knows that the
    // command put it there.
    general->With("ActiveInspector", Variant::Nothing());
    objects.General = general;
    auto ns = FakeObject::Make("NameSpace");
    ns->WithGetter("GetDefaultFolder", [this](Args& a) {
      // The names differ from the folder set's "Tasks" and "Appointments", so the log tells
      // whether a folder came from GetDefaultFolder or from an alias. 13 gives "My Tasks" and
      // another number gives "My Calendar".
      return Variant(ObjectPtr(folders.Folder(a[0].ToLong() == 13 ? "My Tasks" : "My Calendar")));
    });
    // ActiveInspector reads activeWindow on each call, so a test can change or clear the active
    // window after SetUp has run.
    application->With("GetNamespace", Variant(ObjectPtr(ns)))
        .WithGetter("ActiveInspector", [this](Args&) { return activeWindow; });
    objects.Application = Variant(ObjectPtr(application));
    // These are the aliases the folder set knows. Invoices must stay out of this list, because the
    // folder test uses it as the alias that cannot be found.
    for (const char* alias : {"Contacts", "Companies", "Tasks", "Appointments", "E-Mail", "SubCompanies"}) {
      auto folderClass = FakeObject::Make("clsFolder");
      folderClass->With("Folder", Variant(ObjectPtr(folders.Folder(alias))));
      folderClasses.classes[alias] = Variant(ObjectPtr(folderClass));
    }
    open->With("MessageClass", Variant("IPM.Contact.QVContact"))
        .With("Subject", Variant("Ada Lovelace"))
        .With("EntryID", Variant("ADA"))
        .WithGetter("Save", [this](Args&) -> Variant {
          // Logged before the error is raised, so a refused save counts as an attempt too.
          saves.push_back("saved");
          if (!saveError.empty()) Raise(-2147467259, "Outlook", saveError);
          return Variant();
        });
    // Activate writes to the services' list and not to one of its own, which lets the tests check
    // that the window is activated before the other calls.
    window->With("CurrentItem", Variant(ObjectPtr(open)))
        .With("Caption", Variant("Ada Lovelace - Contact"))
        .WithGetter("Activate", [this](Args&) {
          services.calls.push_back("activate window");
          return Variant();
        });
    // With the Parent set in Button this gives the chain control, bar, window, which leads from a
    // button to its window without asking for the active one.
    bar->With("Parent", Variant(ObjectPtr(window)));
    // Together with the EntryID above, this is the state in which a click saves nothing: a contact
    // already saved and not changed. Tests that want a save have to alter one of these values.
    owner->With("Alias", Variant("Contacts")).With("ItemChanged", Variant(false));
    activeWindow = Variant(ObjectPtr(window));
  }

  // The default caption names no folder, so a test that leaves it out gets its folder from the Tag
  // or from the owner's alias.
  FakePtr Button(const std::string& tag, const std::string& caption = "New") {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Caption", Variant(caption)).With("Parent", Variant(ObjectPtr(bar)));
    return control;
  }
  ItemWindowClick ClickOf(const FakePtr& control) {
    ItemWindowClick click;
    click.control = Variant(ObjectPtr(control));
    click.owner = Variant(ObjectPtr(owner));
    click.buttonWrapper = Variant(ObjectPtr(FakeObject::Make("clsCommandBarButton")));
    return click;
  }
  // Runs the command when the control is a new-item command; false when not.
  bool NewItem(const FakePtr& control, bool* cancelDefault = nullptr) {
    ItemWindowClick click = ClickOf(control);
    Variant standsFor;
    // IsNewItem has to come first, with the same click: standsFor is handed on to NewItem as
    // IsNewItem left it. On false the helper returns at once, NewItem is not run and the caller's
    // cancelDefault keeps its value.
    if (!command.IsNewItem(click, standsFor)) return false;
    const ItemWindowOutcome outcome = command.NewItem(click, standsFor);
    EXPECT_TRUE(outcome.ends);
    // Read after NewItem, because the command reports through the click itself whether the
    // built-in action is to be cancelled.
    if (cancelDefault) *cancelDefault = click.cancelDefault;
    return true;
  }

  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  FakePtr application = FakeObject::Make("Application");
  FakePtr open = FakeObject::Make("ContactItem");
  FakePtr window = FakeObject::Make("Inspector");
  FakePtr bar = FakeObject::Make("CommandBar");
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  Variant activeWindow = Variant::Nothing();
  std::vector<std::string> saves;
  // Empty lets Save succeed; other text is raised as the description of the error.
  std::string saveError;
  NewItemFolders folders;
  NewItemFolderClasses folderClasses;
  NewItemFakeServices services;
  runtime::test::RecordingBoxes shown;
  // Built from the members above and from the base class's tracer, so it has to be declared after
  // them: members are initialised in the order of their declaration.
  NewItemButtons command{{tracer, shown, objects, folderClasses, services}};
};

// Each row sets the item and its wrapper, clicks once and counts the saves. The change flag
// matters only with an alias: a changed contact is saved under "Contacts" but not under an empty
// alias. A contact without an EntryID, a task and a mail are saved although nothing changed.
TEST_F(NewItemButtonsTest, TheOpenItemIsSavedFirstUnlessItIsASavedUnchangedContact) {
  struct SaveRow {
    const char* messageClass;
    const char* alias;  // the owner's
    bool changed;
    const char* entryId;
    bool saved;
  };
  const std::vector<SaveRow> rows = {
      {"IPM.Contact.QVContact", "Contacts", false, "ADA", false},
      {"IPM.Contact.QVContact", "Contacts", true, "ADA", true},
      {"IPM.Contact.QVContact", "", true, "ADA", false},
      {"IPM.Contact", "Contacts", false, "", true},
      {"IPM.Task", "Tasks", false, "T1", true},
      {"IPM.Note", "E-Mail", false, "M1", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.messageClass) + " " + row.alias + (row.changed ? " changed" : ""));
    saves.clear();
    folders.made.clear();
    open->With("MessageClass", Variant(row.messageClass)).With("EntryID", Variant(row.entryId));
    owner->With("Alias", Variant(row.alias)).With("ItemChanged", Variant(row.changed));
    bool cancel = false;
    // The Tag names Companies, so the folder does not depend on the owner's alias, which is empty
    // in one of the rows.
    ASSERT_TRUE(NewItem(Button("QV New;Alias=Companies"), &cancel));
    // The fake Save writes no EntryID. The row that starts with an empty one is thus still unsaved
    // after its one save, and the two checks below expect that row to differ from the others.
    EXPECT_EQ(saves.size(), row.saved ? 1u : 0u);
    // An item that is still not saved makes nothing and leaves the
    // built-in action alone.
    EXPECT_EQ(cancel, !std::string(row.entryId).empty());
    EXPECT_EQ(folders.made.empty(), std::string(row.entryId).empty());
  }
}

// The refusal is recognised by its text. The second row differs from the first in letter case and
// in what follows "item", yet counts as the same refusal. A Subject is put in braces into the
// message; with an empty Subject the fixed text kUnableToSaveItem is shown.
TEST_F(NewItemButtonsTest, ASaveRefusedForARequiredFieldSaysSoAndMakesNothing) {
  struct FailureRow {
    const char* error;
    const char* subject;
    std::vector<std::string> shown;
    bool made;
  };
  const std::vector<FailureRow> rows = {
      {"Unable to save this item.", "Ada Lovelace",
       {"Unable to save item {Ada Lovelace}. Please check that all required fields have been filled in!"}, false},
      {"UNABLE TO SAVE THIS ITEM: FullName", "", {kUnableToSaveItem}, false},
      // Another failure is passed over: the item saved before stays.
      {"The item has been changed by another user.", "Ada Lovelace", {}, true},
  };
  // Without this the contact from SetUp would not be saved at all and saveError would never be
  // raised.
  owner->With("ItemChanged", Variant(true));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.error);
    shown.prompts.clear();
    folders.made.clear();
    saveError = row.error;
    open->With("Subject", Variant(row.subject));
    bool cancel = false;
    ASSERT_TRUE(NewItem(Button("QV New;Alias=Companies"), &cancel));
    EXPECT_EQ(shown.prompts, row.shown);
    EXPECT_EQ(!folders.made.empty(), row.made);
    // The item keeps its EntryID "ADA" in each row, so the built-in action is cancelled even where
    // the refusal stops the new item.
    EXPECT_TRUE(cancel);
  }
}

// An alias in the Tag wins over the caption: "New &Task" with Alias=Companies makes a company.
// Without one the caption decides, and its ampersand and hyphen do not count, so "New
// Sub-Compan&y" finds SubCompanies.
TEST_F(NewItemButtonsTest, TheButtonNamesTheFolderAndTheItemOpensFromTheWindow) {
  struct FolderRow {
    const char* tag;
    const char* caption;
    std::vector<std::string> made;
  };
  const std::vector<FolderRow> rows = {
      {"QV New;Alias=Companies", "New", {"Companies IPM.Form.Companies", "displayed"}},
      {"qv new;alias=Companies", "New &Task", {"Companies IPM.Form.Companies", "displayed"}},
      {"QV New", "New &Contact", {"Contacts IPM.Form.Contacts", "displayed"}},
      {"QV New", "New Sub-Compan&y", {"SubCompanies IPM.Form.SubCompanies", "displayed"}},
      // The user's own Tasks and Calendar, not the folder set's.
      {"QV New;Alias=Tasks", "New", {"My Tasks IPM.Form.My Tasks", "displayed"}},
      {"QV New;Alias=Appointments", "New", {"My Calendar IPM.Form.My Calendar", "displayed"}},
      // A folder the set does not have: the open item's own.
      {"QV New;Alias=Invoices", "New", {"Contacts IPM.Form.Contacts", "displayed"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.tag) + " " + row.caption);
    folders.made.clear();
    services.calls.clear();
    // Set back to true for each row, so that the false found below comes from this click and not
    // from the one before.
    general->ActivateFromFolder = true;
    ASSERT_TRUE(NewItem(Button(row.tag, row.caption)));
    EXPECT_EQ(folders.made, row.made);
    EXPECT_FALSE(general->ActivateFromFolder) << "the new item counts as opened from an item";
    EXPECT_EQ(services.calls.front(), "activate window");
    EXPECT_EQ(general->ActiveInspector().AsObject(), ObjectPtr(window));
    EXPECT_EQ(services.calls.back(), "pump");
  }
  // No folder at all: nothing, but the built-in action is still cancelled.
  owner->With("Alias", Variant("Invoices"));
  folders.made.clear();
  bool cancel = false;
  // Neither the Tag's alias nor the owner's is in the folder set now, so the fallback that served
  // the last row of the table fails as well.
  ASSERT_TRUE(NewItem(Button("QV New;Alias=Invoices"), &cancel));
  EXPECT_TRUE(folders.made.empty());
  EXPECT_TRUE(cancel);
}

TEST_F(NewItemButtonsTest, WithoutAnActiveItemWindowTheButtonsWindowIsActivated) {
  activeWindow = Variant::Nothing();
  // The window answers GetInspector with itself, so asking it for its inspector leads back to the
  // same object that the checks below expect.
  window->WithGetter("GetInspector", [this](Args&) { return Variant(ObjectPtr(window)); });
  ASSERT_TRUE(NewItem(Button("QV New;Alias=Companies")));
  EXPECT_EQ(general->ActiveInspector().AsObject(), ObjectPtr(window));
  EXPECT_EQ(services.calls.front(), "activate window");
}

TEST_F(NewItemButtonsTest, TheEmailPageMakesAMessageToTheContactShown) {
  general->SetActiveInspector(Variant(ObjectPtr(window)));
  ASSERT_TRUE(NewItem(Button("QV New;Alias=E-Mail")));
  // The class is the plain IPM.Note. Had DefaultForm been used, the entry would read "E-Mail
  // IPM.Form.E-Mail".
  EXPECT_EQ(folders.made, (std::vector<std::string>{"E-Mail IPM.Note", "displayed"}));
  // Only the presence of the recipient call is checked, not its place among the others.
  EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "recipient Ada Lovelace to E-Mail IPM.Note"),
            services.calls.end());
}

TEST_F(NewItemButtonsTest, AltNStandsForTheBarsNewButtonOnlyWhileTheParameterIsOn) {
  auto commandBar = FakeObject::Make("clsCommandBar");
  FakePtr barNew = Button("QV New;Alias=Companies", "New &Company");
  commandBar->WithGetter("FindControl", [&](Args& a) {
    return a[0].Text() == "QV New*" ? Variant(ObjectPtr(barNew)) : Variant::Nothing();
  });
  owner->With("QVCommandBar", Variant(ObjectPtr(commandBar)));
  struct AltNRow {
    bool on;
    bool barHasNew;
    const char* tag;
    bool isNewItem;
  };
  // ALTN has to match in exact case and needs both the parameter and a New button on the bar. The
  // "QV New" Tag matches in any case and with the parameter off, but "QV New Association" is left
  // to its own command although it begins the same way.
  const std::vector<AltNRow> rows = {
      {true, true, "ALTN", true},   {false, true, "ALTN", false}, {true, false, "ALTN", false},
      {true, true, "altn", false},  {true, true, "QV New Association", false},
      {false, false, "qv new;alias=Contacts", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.tag) + (row.on ? " on" : " off") + (row.barHasNew ? " with" : " without"));
    services.simulateAltN = row.on;
    // The getter is installed anew for each row with its own copy of the row's flag; barNew is
    // used by reference and lives until the test ends.
    commandBar->WithGetter("FindControl", [&, has = row.barHasNew](Args&) {
      return has ? Variant(ObjectPtr(barNew)) : Variant::Nothing();
    });
    folders.made.clear();
    EXPECT_EQ(NewItem(Button(row.tag, "Alt+N")), row.isNewItem);
  }
  services.simulateAltN = true;
  commandBar->WithGetter("FindControl", [&](Args&) { return Variant(ObjectPtr(barNew)); });
  folders.made.clear();
  // The pressed button has neither an alias nor a folder in its caption, and the owner's alias is
  // Contacts, so Companies can only have come from barNew.
  ASSERT_TRUE(NewItem(Button("ALTN", "Alt+N")));
  EXPECT_EQ(folders.made.front(), "Companies IPM.Form.Companies") << "the bar's button names the folder";
}

TEST_F(NewItemButtonsTest, NewAssociationUsesTheAssociationFolderElseTheTabsViewControl) {
  auto pages = FakeWrapper::Make("clsMultiPage");
  // The folder's Name becomes the first half of the association key and the owner's alias the
  // second. ViewControl is only a name; the control itself is fetched through ControlByName.
  pages->With("Folder", Variant(ObjectPtr(folders.Folder("Projects")))).With("ViewControl", Variant("vcProjects"));
  services.tabPages = Variant(ObjectPtr(pages));
  auto viewControl = FakeObject::Make("ViewCtl");
  viewControl->WithGetter("NewContact", [this](Args&) {
    services.calls.push_back("view control new");
    return Variant();
  });
  viewControl->WithGetter("ForceUpdate", [this](Args&) {
    services.calls.push_back("view control refreshed");
    return Variant();
  });
  services.viewControl = Variant(ObjectPtr(viewControl));

  // With an association folder for the pair.
  services.associationFolders["Projects+Contacts"] = Variant(ObjectPtr(folders.Folder("Project Contacts")));
  ItemWindowClick click = ClickOf(Button("QV New Association"));
  // Set beforehand, so that the check after the call shows that the command did not cancel the
  // built-in action.
  click.cancelDefault = false;
  EXPECT_TRUE(command.NewAssociation(click).ends);
  EXPECT_EQ(folders.made, (std::vector<std::string>{"Project Contacts IPM.Form.Project Contacts", "displayed"}));
  EXPECT_FALSE(click.cancelDefault);
  // The whole list is compared, so it also shows that this path neither looks up the view control
  // nor pumps messages.
  EXPECT_EQ(services.calls, (std::vector<std::string>{"association folder Projects+Contacts", "activate window"}));

  // Without one: the tab's view control makes the item.
  services.associationFolders.clear();
  services.calls.clear();
  folders.made.clear();
  click = ClickOf(Button("QV New Association"));
  EXPECT_TRUE(command.NewAssociation(click).ends);
  EXPECT_TRUE(folders.made.empty());
  // The order counts: messages are pumped after the new item is made and before the view is
  // refreshed, then once more.
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"association folder Projects+Contacts", "control vcProjects", "view control new",
                                      "pump", "view control refreshed", "pump"}));

  // Without tab pages nothing happens.
  services.tabPages = Variant::Nothing();
  services.calls.clear();
  click = ClickOf(Button("QV New Association"));
  EXPECT_TRUE(command.NewAssociation(click).ends);
  // Not even the association folder is looked up, since without the tab pages there is no folder
  // for the first half of the key.
  EXPECT_TRUE(services.calls.empty());

  // An open item that cannot be saved makes nothing.
  services.tabPages = Variant(ObjectPtr(pages));
  open->With("EntryID", Variant(""));
  saves.clear();
  click = ClickOf(Button("QV New Association"));
  const ItemWindowOutcome outcome = command.NewAssociation(click);
  EXPECT_TRUE(outcome.ends);
  EXPECT_TRUE(outcome.stepwise);
  EXPECT_EQ(saves.size(), 1u);
  // The item was saved once and still has no EntryID, so the command stopped before the
  // association folder was looked up.
  EXPECT_TRUE(services.calls.empty());
}

}  // namespace
}  // namespace qv::commands
