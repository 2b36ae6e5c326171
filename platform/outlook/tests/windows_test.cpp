// The windows' command bars (with platform/office), their built-in actions,
// captions, custom form pages, views and the folder picker.
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"

#include "platform/automation/vbruntime.h"
#include "platform/forms/control.h"
#include "platform/forms/form_page.h"
#include "platform/office/button.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/constants.h"
#include "platform/office/office.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/misc_objects.h"
#include "platform/outlook/views.h"

namespace qv::outlook::testing {
namespace {

class Windows : public ClientTest {
 protected:
  // Takes the bars through the window's automation object. The cast is not checked, so the window
  // must already have its command bars.
  static office::BarPtr Bar(ClientWindow& w, const char* name) {
    auto bars = std::dynamic_pointer_cast<office::CommandBars>(w.CommandBarsObject().ToObject());
    return bars->Item(Variant(name));
  }
  // Searches nested controls too and gives an empty pointer when no control has the tag, which the
  // tests use as a plain yes or no.
  static office::ControlPtr ByTag(ClientWindow& w, const std::string& tag) {
    office::FindCriteria c;
    c.tag = tag;
    c.recursive = true;
    return w.Bars()->Bars()->FindControl(c);
  }
};

TEST_F(Windows, TemporaryControlsEndWithTheirWindowPermanentOnesOutliveIt) {
  auto first = OpenExplorer();
  auto standard = Bar(*first, "Standard");
  // The last argument makes the control temporary. The second button differs from this one only in
  // that flag and its tag.
  auto temp = standard->Add(office::mso::ControlButton, 0, {}, 0, true);
  temp->SetTag("QV Temp");
  auto perm = standard->Add(office::mso::ControlButton, 0, {}, 0, false);
  perm->SetTag("QV Perm");
  // Opened while the first window is still up, so a temporary control that leaked between open
  // windows would be found here.
  auto second = OpenExplorer(olFolderContacts);
  EXPECT_FALSE(ByTag(*second, "QV Temp")) << "a temporary control stays on its window";
  first->Close();
  // The test still holds the pointer after the window has closed, so the object exists but must
  // report that its control is gone.
  EXPECT_FALSE(temp->Alive());
  // Opened after the first window closed, so the permanent button must come from something that
  // outlasts that window.
  auto third = OpenExplorer(olFolderTasks);
  EXPECT_TRUE(ByTag(*third, "QV Perm")) << "a permanent control outlives its window";
  EXPECT_FALSE(ByTag(*third, "QV Temp"));

  auto contact = SavedContact("Bar Test");
  auto insp = contact->Display();
  auto itemBar = Bar(*insp, "Standard");
  itemBar->Add(office::mso::ControlButton, 0, {}, 0, true)->SetTag("QV Item Temp");
  // The same item is closed and shown again, which shows that the temporary button belonged to the
  // window and not to the item.
  contact->Close(olDiscard);
  auto again = contact->Display();
  EXPECT_FALSE(ByTag(*again, "QV Item Temp"));
  EXPECT_EQ(std::dynamic_pointer_cast<Inspector>(Bar(*again, "Standard")->Parent().ToObject()), again)
      << "a window's bar has the window as its parent";
}

// Execute raises Click first and then runs the built-in action, unless a handler has set
// CancelDefault.
TEST_F(Windows, BuiltInButtonsRunTheirActionUnlessCancelled) {
  OpenExplorer(olFolderContacts);
  auto contact = NewItem(olContactItem);
  auto insp = contact->Display();
  contact->SetField("FullName", "Saved By Button");
  office::FindCriteria c;
  c.id = 3;  // Save
  c.recursive = true;
  auto save = std::dynamic_pointer_cast<office::CommandBarButton>(insp->Bars()->Bars()->FindControl(c));
  ASSERT_TRUE(save);
  int clicks = 0;
  // The arguments reach the handler by reference, so writing the second one tells the button to
  // skip its own action.
  auto veto = save->Events().On("Click", [&](Args& a) {
    ++clicks;
    a[1] = true;  // CancelDefault
  });
  save->Execute();
  EXPECT_EQ(clicks, 1);
  // The item started unsaved, so being still new after one counted click shows that the handler
  // ran and the save did not.
  EXPECT_TRUE(contact->IsNew()) << "CancelDefault suppressed the save";
  // The handler must go before the second Execute, or it would veto that save as well.
  veto.Disconnect();
  save->Execute();
  EXPECT_FALSE(contact->IsNew());
  // The caption is the contact's name followed by its kind, here "Saved By Button" and "Contact".
  EXPECT_EQ(insp->Caption(), "Saved By Button - Contact");

  c.id = 1975;  // Save and Close
  auto saveClose = std::dynamic_pointer_cast<office::CommandBarButton>(insp->Bars()->Bars()->FindControl(c));
  ASSERT_TRUE(saveClose);
  contact->SetField("JobTitle", "Clerk");
  // Both halves of the command are checked: the window is closed, and the job title changed just
  // before is saved with the item.
  saveClose->Execute();
  EXPECT_FALSE(insp->IsOpen());
  EXPECT_TRUE(contact->Saved());
}

// The client's "Add Sender to Contacts" of a read mail: a new, unsaved
// contact in the user's Contacts with the sender's name and address, shown;
// in every client version, the 2000 client's included (its scripts' mail
// item has no SenderEmailAddress, the command reads the message itself).
TEST_F(Windows, AddSenderToContactsShowsTheSendersNewContactInEveryVersion) {
  for (const char* version : {"9.0", "11.0"}) {
    SCOPED_TRACE(version);
    // Starts the client anew for the version of this round, so the session and folders used below
    // belong to it.
    Start(version);
    OpenExplorer();
    auto m = mapi::testing::AddMessage(*Folder(olFolderInbox), "Hello", "IPM.Note");
    // The sender is written to the message itself, below the item's script members, because that
    // is where the command must find it in both versions.
    m->Set(mapi::tags::PR_SENDER_NAME, mapi::PropValue::String("Una Known"));
    m->Set(mapi::tags::PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String("una@outside.example"));
    m->SaveChanges(true);
    // Counted in each round before the command runs, so the last check holds however many contacts
    // the folder already has.
    const long before = static_cast<long>(ItemsOf(Folder(olFolderContacts))->Count());
    auto mail = ItemsOf(Folder(olFolderInbox))->Item(Variant::Long(1));
    auto insp = mail->Display();
    office::FindCriteria c;
    c.id = 5574;
    c.recursive = true;
    auto add = std::dynamic_pointer_cast<office::CommandBarButton>(insp->Bars()->Bars()->FindControl(c));
    ASSERT_TRUE(add);
    add->Execute();
    // The mail's window stays open, so the contact's window is found as the last one in the list,
    // whose index equals the count.
    auto shown = session->InspectorList()->Item(session->InspectorList()->Count());
    ASSERT_TRUE(shown);
    auto contact = shown->CurrentItem();
    EXPECT_EQ(contact->MessageClass(), "IPM.Contact");
    EXPECT_TRUE(contact->IsNew());
    EXPECT_EQ(contact->Get("FullName").ToString(), "Una Known");
    EXPECT_EQ(contact->Get("Email1Address").ToString(), "una@outside.example");
    EXPECT_EQ(static_cast<long>(ItemsOf(Folder(olFolderContacts))->Count()), before) << "not saved";
  }
}

// The caption is made from the item's subject and the window's state, so it must change with
// either, without the window being shown again.
TEST_F(Windows, CaptionsShowReadOnlyAndDesignStates) {
  OpenExplorer();
  auto mail = NewItem(olMailItem);
  auto insp = mail->Display();
  EXPECT_EQ(insp->Caption(), "Untitled - Message");
  mail->SetField("Subject", "Lunch");
  EXPECT_EQ(insp->Caption(), "Lunch - Message");
  insp->SetReadOnly(true);
  EXPECT_TRUE(vb::Like(insp->Caption(), "*(Read-Only)"));
  // Read-only is taken off before design mode is put on, so each suffix is checked by itself.
  insp->SetReadOnly(false);
  insp->SetDesignMode(true);
  EXPECT_TRUE(vb::Like(insp->Caption(), "*(Design)"));
  // The title under which the window system knows the window must follow the caption too. The
  // lookup gives 0 when no window has that class and title.
  EXPECT_NE(env.Windows().FindWindow(std::string_view(kWindowClass), std::string_view("Lunch - Message (Design)")), 0);
}

TEST_F(Windows, DesignModeShowsTheFormDesignBar) {
  OpenExplorer();
  auto insp = NewItem(olContactItem)->Display();
  // The bar is already there before design mode is switched on. The mode changes only whether it
  // is visible.
  auto bar = insp->Bars()->Bars()->Find("Form Design");
  ASSERT_TRUE(bar);
  for (bool on : {true, false}) {
    insp->SetDesignMode(on);
    EXPECT_EQ(bar->Visible(), on);
    // The same state read through late-bound members, the way a script reaches it, so the typed
    // and the automation side must agree.
    EXPECT_EQ(GetMember(GetMember(GetMember(Variant(insp), "CommandBars"), "Item", {Variant("Form Design")}),
                        "Visible").ToBool(), on);
  }
}

TEST_F(Windows, CustomFormPagesFromADefinitionFile) {
  // The page has controls bound to a user property and to a built-in field, an unbound label, and
  // a check box nested in a frame. The nested one shows that lookups by name reach into
  // containers.
  const char* xml = R"(<form messageClass="IPM.Contact.Customer" name="Customer" displayName="Customer">
      <script><![CDATA[Function Item_Open()
End Function]]></script>
      <page name="Quorvel" caption="Quorvel">
        <control kind="TextBox" name="txtStatus" tag="Status" field="qvStatus" left="8" top="8" width="100" height="18"/>
        <control kind="Label" name="lblCompany" caption="Company:"/>
        <control kind="TextBox" name="txtCompany" field="CompanyName"/>
        <control kind="Frame" name="fraMore" caption="More">
          <control kind="CheckBox" name="chkActive" tag="Active"/>
        </control>
      </page>
    </form>)";
  auto path = env.Folder().Write("customer.qvform", xml);
  auto def = session->Forms().LoadFile(path.string());
  // Writing the definition out and parsing it again must not lose a control.
  EXPECT_EQ(ParseFormDefinition(WriteFormDefinition(def)).AllControls().size(), def.AllControls().size());

  auto contacts = ItemsOf(Folder(olFolderContacts));
  // The definition has to be loaded before this, since the message class given here is what ties
  // the new item to its form.
  auto item = contacts->Add(Variant("IPM.Contact.Customer"));
  // Set before the window is shown, so the bound text box must take its first value from the item
  // when the page is made.
  item->SetField("CompanyName", "Acme");
  auto insp = item->Display();
  auto pages = insp->ModifiedFormPages();
  ASSERT_EQ(pages->Count(), 1);
  auto page = pages->Item(Variant("Quorvel"));
  auto company = page->FindControl("txtCompany");
  ASSERT_TRUE(company);
  EXPECT_EQ(company->GetValue().Text(), "Acme") << "a bound control shows its field";
  EXPECT_EQ(page->FindControl("chkActive")->Tag(), "Active");
  EXPECT_EQ(page->FindControl("txtStatus")->Tag(), "Status");
  std::vector<std::string> custom;
  // Hooked after the item is displayed, and the log must hold exactly one entry after the edit:
  // filling the controls is not a change, and one edit raises one event.
  auto c = item->Events().On("CustomPropertyChange", [&](Args& a) { custom.push_back(a[0].Text()); });
  page->FindControl("txtStatus")->SetValue("Open");
  EXPECT_EQ(item->UserProps()->Find("qvStatus")->Value().ToString(), "Open") << "edits go back to the field";
  EXPECT_EQ(custom, (std::vector<std::string>{"qvStatus"}));
  EXPECT_EQ(item->Get("FormDescription").ToObject()->Get("ScriptText").ToString(), "Function Item_Open()\nEnd Function");

  // A definition that cannot be used is refused with an error the caller can catch, instead of
  // giving a form with parts left out.
  EXPECT_THROW(ParseFormDefinition("<form messageClass='X'/>"), AutomationError);
  EXPECT_THROW(ParseFormDefinition("<form messageClass='IPM.Note.X'><page name='p'><control kind='TextBox'/></page></form>"),
               AutomationError);
  EXPECT_THROW(ParseFormDefinition("not xml"), AutomationError);
}

// An open window shows what its item holds now, whoever changed it: a
// built-in field, one that follows another (FullName's parts), a user
// property; what it shows is not written back as the user's change.
TEST_F(Windows, BoundControlsShowTheItemsNewValuesWhileTheWindowIsOpen) {
  // Two controls are bound to CompanyName, so that a change to the field, or an edit in one of
  // them, can be seen in the other.
  const char* xml = R"(<form messageClass="IPM.Contact.Shown" name="Shown" displayName="Shown">
      <page name="General">
        <control kind="TextBox" name="txtCompany" field="CompanyName"/>
        <control kind="TextBox" name="txtLast" field="LastName"/>
        <control kind="TextBox" name="txtStatus" field="qvStatus"/>
        <control kind="TextBox" name="txtImportance" field="Importance"/>
        <control kind="ComboBox" name="cboCompany" field="CompanyName"/>
      </page>
    </form>)";
  session->Forms().LoadFile(env.Folder().Write("shown.qvform", xml).string());
  auto item = ItemsOf(Folder(olFolderContacts))->Add(Variant("IPM.Contact.Shown"));
  auto page = item->Display()->ModifiedFormPages()->Item(Variant("General"));
  std::vector<std::string> changed;
  // Both kinds of change event go into one list, so an extra event of either kind makes the case
  // fail.
  auto c1 = item->Events().On("PropertyChange", [&](Args& a) { changed.push_back(a[0].Text()); });
  auto c2 = item->Events().On("CustomPropertyChange", [&](Args& a) { changed.push_back(a[0].Text()); });

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* control;
    const char* shown;
    std::vector<std::string> events;  // the item's change events: only the change itself
  };
  // The cases share one item and run in order. "The same text again" relies on the earlier case
  // that added qvStatus with the value "Open", and so expects no event.
  const std::vector<Case> cases = {
      {"a built-in field set by a program", [&] { item->SetField("CompanyName", "Bolt Ltd"); }, "txtCompany",
       "Bolt Ltd", {"CompanyName"}},
      {"every control bound to it", [&] { item->SetField("CompanyName", "Acme Ltd"); }, "cboCompany", "Acme Ltd",
       {"CompanyName"}},
      {"a field that follows another", [&] { item->SetField("FullName", "Ann Lee"); }, "txtLast", "Lee",
       {"FullName"}},
      {"a user property", [&] { item->UserProps()->Add("qvStatus", olText, false, 0)->SetValue("Open"); },
       "txtStatus", "Open", {"qvStatus"}},
      {"a number, shown as its text", [&] { item->SetField("Importance", Variant::Long(2)); }, "txtImportance", "2",
       {"Importance"}},
      {"the same text again, no change", [&] { item->UserProps()->Find("qvStatus")->SetValue("Open"); }, "txtStatus",
       "Open", {}},
      {"another number", [&] { item->SetField("Importance", Variant::Long(0)); }, "txtImportance", "0",
       {"Importance"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    changed.clear();
    c.change();
    // Nothing asks the page to refresh between the change and this read, so the control must
    // follow the item by itself.
    EXPECT_EQ(page->FindControl(c.control)->GetValue().Text(), c.shown);
    // Setting FullName to "Ann Lee" also changes LastName to "Lee", yet just FullName is expected.
    // An event for LastName would mean that the control had written its new text back as an edit.
    EXPECT_EQ(changed, c.events);
  }
  // The person's edit still goes to the item.
  page->FindControl("txtCompany")->SetValue("Cole Ltd");
  EXPECT_EQ(item->GetField("CompanyName").Text(), "Cole Ltd");
  // The edit made in the text box has to come back out of the item into the combo box bound to the
  // same field.
  EXPECT_EQ(page->FindControl("cboCompany")->GetValue().Text(), "Cole Ltd");
}

// Properties given in the definition are kept as name and text pairs, and are applied to the
// control when the page is built.
TEST_F(Windows, AControlsPropertiesFromTheDefinitionAreSetWhenItsPageIsMade) {
  const char* xml = R"(<form messageClass="IPM.Contact.Lists" name="Lists" displayName="Lists">
      <page name="General">
        <control kind="ComboBox" name="cboStage" field="qvStage">
          <property name="Style" value="2"/>
          <property name="ColumnCount" value="3"/>
          <item>Lead</item>
        </control>
        <control kind="ComboBox" name="cboFree" field="qvFree"/>
      </page>
    </form>)";
  auto path = env.Folder().Write("lists.qvform", xml);
  auto def = session->Forms().LoadFile(path.string());
  // Kept in a local because the controls are looked at through pointers below, while the parsed
  // definition they belong to is still alive.
  const FormDefinition again = ParseFormDefinition(WriteFormDefinition(def));
  const auto kept = again.AllControls();
  ASSERT_EQ(kept.size(), 2u);
  // The pairs keep their order and stay text here. They are read as numbers only from the live
  // control.
  EXPECT_EQ(kept[0]->properties, (std::vector<std::pair<std::string, std::string>>{{"Style", "2"}, {"ColumnCount", "3"}}));
  EXPECT_TRUE(kept[1]->properties.empty());

  auto page = ItemsOf(Folder(olFolderContacts))->Add(Variant("IPM.Contact.Lists"))->Display()->ModifiedFormPages()->Item(
      Variant("General"));
  auto stage = Variant(ObjectPtr(page->FindControl("cboStage")));
  // The text "2" from the definition has become the number 2 on the control, and the single item
  // element gives a list count of 1.
  EXPECT_EQ(GetMember(stage, "Style").ToLong(), 2);
  EXPECT_EQ(GetMember(stage, "ColumnCount").ToLong(), 3);
  EXPECT_EQ(GetMember(stage, "ListCount").ToLong(), 1);
  // The combo box without properties keeps its default style, so the 2 above came from the
  // definition.
  EXPECT_EQ(GetMember(Variant(ObjectPtr(page->FindControl("cboFree"))), "Style").ToLong(), 0);

  // Here the property has a value but no name, and parsing is expected to fail.
  EXPECT_THROW(ParseFormDefinition("<form messageClass='IPM.Note.X'><page name='p'><control kind='ComboBox' name='c'>"
                                   "<property value='2'/></control></page></form>"),
               AutomationError);
}

TEST_F(Windows, AMessageThatCarriesAFormOfItsOwnDescribesItAsOneOff) {
  auto contact = SavedContact("Ann Carried");
  // Fetches the description anew at each use, so what is read after the script is stored reflects
  // the message as it is then.
  auto description = [&] { return contact->Get("FormDescription").ToObject(); };
  EXPECT_FALSE(description()->Get("OneOff").ToBool()) << "the standard form";
  EXPECT_EQ(description()->Get("ScriptText").ToString(), "");

  const std::string script = "Function After_Item_Close(a, b, c, d)\r\nEnd Function";
  // The last argument lets the named property be created if the store does not have it yet. The
  // same set and ID are what the script is looked up by.
  const mapi::PropTag tag =
      contact->Message()->NamedTag(mapi::NamedProp::Id(mapi::psets::PSETID_Common, kScriptStreamLid), mapi::PT_BINARY, true);
  // The script is stored as its plain bytes with no terminator, and the message is not saved
  // afterwards: the description must read the open message.
  contact->Message()->Set(tag, mapi::PropValue::Binary(mapi::Bytes(script.begin(), script.end())));
  EXPECT_TRUE(description()->Get("OneOff").ToBool());
  EXPECT_EQ(description()->Get("ScriptText").ToString(), script);
  // Checked with an assertion because the next line dereferences the optional, which must not be
  // done when it is empty.
  ASSERT_TRUE(CarriedFormScript(*contact->Message()).has_value());
  EXPECT_EQ(*CarriedFormScript(*contact->Message()), script);
}

// The script read in place is the one the item's FormDescription shows: the
// standard form's none, a published form's own, a form published again
// its new one, and none for a message that carries a form of its own.
TEST_F(Windows, AnItemsPublishedFormScriptIsWhatItsDescriptionReads) {
  // Publishes under one fixed message class, so a second call replaces the form and does not add
  // another.
  auto publish = [&](const std::string& script) {
    FormDefinition def;
    def.messageClass = "IPM.Contact.Scripted";
    def.name = "Scripted";
    def.scriptText = script;
    session->Forms().Publish(def, olPersonalRegistry);
  };
  // Created before a form of this class is published, so the script has to be looked up when it is
  // asked for and not fixed when the item is made.
  auto custom = ItemsOf(Folder(olFolderContacts))->Add(Variant("IPM.Contact.Scripted"));
  auto standard = SavedContact("Ann Standard");
  auto carrying = SavedContact("Ann Carrying");
  const std::string carried = "Function Item_Open()\r\nEnd Function";
  const mapi::PropTag tag = carrying->Message()->NamedTag(
      mapi::NamedProp::Id(mapi::psets::PSETID_Common, kScriptStreamLid), mapi::PT_BINARY, true);
  carrying->Message()->Set(tag, mapi::PropValue::Binary(mapi::Bytes(carried.begin(), carried.end())));

  // The order matters: the first two cases use the same item, and the second fails if the script
  // read in the first is still handed out after the form is published again. An empty "published"
  // skips publishing.
  const struct {
    const char* what;
    std::string published;
    ItemPtr item;
    std::string expected;
  } cases[] = {
      {"a published form", "Function After_Item_Close(a, b, c, d)\r\nEnd Function", custom,
       "Function After_Item_Close(a, b, c, d)\r\nEnd Function"},
      {"the same form published again", "Function Item_Write()\r\nEnd Function", custom,
       "Function Item_Write()\r\nEnd Function"},
      {"the standard form", "", standard, ""},
      {"a one-off form the message carries", "", carrying, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.published.empty()) publish(c.published);
    const ObjectPtr description = c.item->Get("FormDescription").ToObject();
    // A one-off form counts as no script here, because its description shows the script the
    // message carries and not a published one.
    const std::string read = description->Get("OneOff").ToBool() ? "" : description->Get("ScriptText").ToString();
    EXPECT_EQ(read, c.expected);
    // The direct read is held to the same expected text as the description, so the two ways cannot
    // drift apart unnoticed.
    EXPECT_EQ(c.item->PublishedFormScript(), c.expected);
  }
}

TEST_F(Windows, APageAddedToAnItemWindowHasTheWindowAsItsParent) {
  auto contact = NewItem(olContactItem);
  auto insp = contact->Display();
  // Page and control are added through late-bound calls, the way a script adds them to an open
  // window.
  const Variant page = CallMember(Variant(ObjectPtr(insp->ModifiedFormPages())), "Add", {Variant("Extra")});
  const Variant box = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.TextBox.1"), Variant("txtExtra")});
  EXPECT_EQ(GetMember(page, "Parent").AsObject(), ObjectPtr(insp));
  // Goes up two parents from the text box to reach the window and from there the item, a path that
  // breaks if either parent link is missing.
  EXPECT_EQ(GetMember(GetMember(GetMember(box, "Parent"), "Parent"), "CurrentItem").AsObject(), ObjectPtr(contact));
}

TEST_F(Windows, PublishFormToAFolderLeavesItsDescription) {
  auto contact = NewItem(olContactItem);
  auto fd = std::dynamic_pointer_cast<FormDescription>(contact->Get("FormDescription").ToObject());
  ASSERT_TRUE(fd);
  // The name becomes the last part of the message class: a contact form named "Prospect" is
  // published as IPM.Contact.Prospect.
  fd->Let("Name", Variant("Prospect"));
  fd->Call("PublishForm", Args{Variant::Long(olFolderRegistry), Variant(session->WrapFolder(Folder(olFolderContacts)))});
  EXPECT_TRUE(session->Forms().Find("IPM.Contact.Prospect"));
  bool found = false;
  // Publishing to a folder must also leave a hidden message there that names the form's class,
  // besides making the form known to the session.
  for (const auto& m : Folder(olFolderContacts)->Messages(true)) {
    if (m->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS) == "IPM.Contact.Prospect") found = true;
  }
  EXPECT_TRUE(found);
  // The folder registry needs a folder to publish to, so leaving out the second argument is an
  // error.
  EXPECT_THROW(fd->Call("PublishForm", Args{Variant::Long(olFolderRegistry)}), AutomationError);
}

TEST_F(Windows, ViewsAddApplyAndSwitchTheExplorer) {
  auto ex = OpenExplorer(olFolderContacts);
  auto folder = session->WrapFolder(Folder(olFolderContacts));
  auto views = folder->GetViews();
  // Taken before the new view is added, so the check below does not depend on how many standard
  // views the folder type has.
  auto standardCount = views->List().size();
  auto v = views->Add("Quorvel List", olTableView, olViewSaveOptionThisFolderEveryone);
  v->SetXml("<view type=\"table\"><viewname>Quorvel List</viewname></view>");
  v->Save();
  EXPECT_EQ(views->List().size(), standardCount + 1);
  // View names are compared without regard to case, so this counts as a duplicate.
  EXPECT_THROW(views->Add("quorvel list", olTableView, 0), AutomationError);
  EventLog log;
  // Hooked just before Apply, so the log holds the events of the switch alone: the one that
  // announces it with the view's name, then the one that follows it.
  log.Hook("Explorer", ex->Events());
  views->Item(Variant("Quorvel List"))->Apply();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Explorer.BeforeViewSwitch(Quorvel List)", "Explorer.ViewSwitch"}));
  EXPECT_EQ(ex->CurrentView(), "Quorvel List");
  EXPECT_EQ(views->Current()->Data().xml, "<view type=\"table\"><viewname>Quorvel List</viewname></view>");
  // Standard views come first in the list, so index 1 is one of them and must refuse to be
  // deleted.
  EXPECT_THROW(views->Item(Variant::Long(1))->Delete(), AutomationError) << "standard views stay";
}

TEST_F(Windows, AFolderOpensOnItsDefaultViewUntilAnotherIsApplied) {
  auto folder = session->WrapFolder(Folder(olFolderTasks));
  auto views = folder->GetViews();
  EXPECT_EQ(views->Current()->Data().name, "Simple List");
  views->Add("Quorvel", olTableView, olViewSaveOptionThisFolderEveryone);
  mapi::MessagePtr named;
  // Finds the hidden message behind the new view, whose entry ID is needed below. Add alone has
  // already written it, as Save is not called here.
  for (const auto& m : Folder(olFolderTasks)->Messages(true)) {
    if (m->GetString(mapi::tags::PR_SUBJECT) == "Quorvel") named = m;
  }
  ASSERT_TRUE(named);
  // The folder property set here takes the entry ID of the view to open on. Three bytes that match
  // no view must fall back to the standard one and not fail.
  Folder(olFolderTasks)->Set(0x36160102, mapi::PropValue::Binary(mapi::Bytes{1, 2, 3}));
  EXPECT_EQ(views->Current()->Data().name, "Simple List") << "an ID of no view of the folder";
  Folder(olFolderTasks)->Set(0x36160102, mapi::PropValue::Binary(named->EntryId()));
  EXPECT_EQ(views->Current()->Data().name, "Quorvel");
  auto ex = OpenExplorer(olFolderTasks);
  EXPECT_EQ(ex->CurrentView(), "Quorvel") << "an explorer opening the folder shows it";
  // The folder property still points to "Quorvel" at this point, so the result shows that an
  // applied view wins over it.
  views->Item(Variant("Detailed List"))->Apply();
  EXPECT_EQ(views->Current()->Data().name, "Detailed List") << "an applied view comes first";
}

TEST_F(Windows, PickFolderAsksThroughThePresenter) {
  OpenExplorer();
  auto tasks = session->WrapFolder(Folder(olFolderTasks));
  // The expected dialog and its answer have to be set up before PickFolder is called, because the
  // call asks at once and waits for the result.
  env.User().ExpectFolderPicker("Select Folder").ChooseFolder(tasks->FolderPath());
  auto picked = AsFolder(session->Namespace()->PickFolder());
  ASSERT_TRUE(picked);
  // Compared by entry ID, which identifies the folder whatever wrapper object the picker returns.
  EXPECT_EQ(picked->EntryId(), tasks->EntryId());
  env.User().ExpectFolderPicker().Cancel();
  // Cancelling gives Nothing and not an error, so callers have to test the result before using it.
  EXPECT_TRUE(session->Namespace()->PickFolder().IsNothing());
}

TEST_F(Windows, PromptOnCloseAsksAndObeys) {
  OpenExplorer();
  auto contact = SavedContact("Prompted");
  contact->Display();
  contact->SetField("JobTitle", "Changed");
  // Cancel must leave both the window and the edit in place. That is why the second Close has
  // something to ask about again.
  env.User().ExpectBox("Do you want to save changes?").Answer(win::BoxResult::Cancel);
  contact->Close(olPromptForSave);
  EXPECT_TRUE(contact->OpenInspector()->IsOpen());
  env.User().ExpectBox("Do you want to save changes?").Answer(win::BoxResult::No);
  contact->Close(olPromptForSave);
  EXPECT_FALSE(contact->OpenInspector());
  // The contact was saved without a job title, so going back to the saved state gives an empty
  // one.
  EXPECT_EQ(contact->GetField("JobTitle").ToString(), "") << "No drops the edit";
}

TEST_F(Windows, ClosingTheActiveWindowActivatesTheNextInZOrder) {
  auto ex = OpenExplorer();
  auto first = SavedContact("First");
  auto second = SavedContact("Second");
  first->Display();
  second->Display();
  // Kept in a variable because the item no longer gives its window once that is closed, and its
  // events are still checked after that.
  auto firstWindow = first->OpenInspector();
  EventLog log;
  // Hooked after both windows are shown, so the log starts with the first close. The second window
  // is not hooked, and its own events do not appear in it.
  log.Hook("Explorer", ex->Events());
  log.Hook("First", firstWindow->Events());
  ASSERT_TRUE(second->OpenInspector()->IsActive());

  second->OpenInspector()->Close(olDiscard);
  EXPECT_TRUE(firstWindow->IsActive()) << "the window below the closed one comes up";
  firstWindow->Close(olDiscard);
  EXPECT_TRUE(ex->IsActive());
  // Closing the second window activates the first. Closing the first then deactivates it, closes
  // it and activates the explorer, which was at the bottom.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"First.Activate", "First.Deactivate", "First.Close", "Explorer.Activate"}));

  // A window that was not the active one leaves the active one as it is.
  first->Display();
  // Shown after the first, so it is the active window when the one below it is closed.
  second->Display();
  first->OpenInspector()->Close(olDiscard);
  EXPECT_TRUE(second->OpenInspector()->IsActive());
}

TEST_F(Windows, QuittingAsAPersonAsksForEachUnsavedItemNewestFirst) {
  OpenExplorer();
  auto unchanged = SavedContact("Unchanged");
  auto older = SavedContact("Older");
  auto newer = SavedContact("Newer");
  // The order of display sets the order of the questions: newest first means that "Newer" is asked
  // about before "Older".
  for (const auto& c : {unchanged, older, newer}) c->Display();
  older->SetField("JobTitle", "Kept");
  newer->SetField("JobTitle", "Dropped");

  // Cancel at the first question stops the quit altogether, so the second changed item is not
  // asked about and the three windows stay open.
  env.User().ExpectBox("Do you want to save changes?").WithTitle(kClientTitle).Answer(win::BoxResult::Cancel);
  EXPECT_FALSE(session->QuitAsking()) << "Cancel keeps the client running";
  EXPECT_FALSE(session->HasQuit());
  EXPECT_EQ(session->InspectorList()->Count(), 3);

  // The answers are used in order: No goes to "Newer" and Yes to "Older". Swapping these two lines
  // would swap which edit is kept.
  env.User().ExpectBox("Do you want to save changes?").Answer(win::BoxResult::No);
  env.User().ExpectBox("Do you want to save changes?").Answer(win::BoxResult::Yes);
  EXPECT_TRUE(session->QuitAsking());
  EXPECT_TRUE(session->HasQuit());
  // One box from the cancelled attempt and two from the completed one. The unchanged contact would
  // have made it four or more.
  EXPECT_EQ(env.User().Boxes().size(), 3u) << "the unchanged item does not ask";
  EXPECT_EQ(older->GetField("JobTitle").ToString(), "Kept");
  EXPECT_TRUE(older->Saved());
  EXPECT_EQ(newer->GetField("JobTitle").ToString(), "") << "No drops the edit";
}

TEST_F(Windows, OptionsPagesAddLetsHandlersAddPages) {
  auto ex = OpenExplorer(olFolderContacts);
  std::string folderSeen;
  // The handler gets the page collection first and the folder second. The folder's text value is
  // its name, which is what the test records.
  auto add = session->Namespace()->Events().On("OptionsPagesAdd", [&](Args& a) {
    folderSeen = a[1].Text();
    // Adds the page by program ID and title through a late-bound call, as an add-in would. The
    // page must then be in the collection that ShowFolderProperties returns.
    a[0].ToObject()->Call("Add", Args{Variant("QuorvelPP.Quorvel"), Variant("Quorvel")});
  });
  auto pages = session->Namespace()->ShowFolderProperties(ex->CurrentFolder());
  EXPECT_EQ(folderSeen, "Contacts");
  ASSERT_EQ(pages->Pages().size(), 1u);
  EXPECT_EQ(pages->Pages()[0].title, "Quorvel");
  // A page needs a program ID, so an empty one is refused.
  EXPECT_THROW(pages->Add(Variant(""), "empty"), AutomationError);
}

TEST_F(Windows, ExplorerClipboardCommandsAskFirstFromVersion10) {
  for (std::string version : {"9.0", "11.0"}) {
    Start(version);
    auto ex = OpenExplorer();
    // A new log for each version, so events from the first round cannot count in the second.
    EventLog log;
    log.Hook("Explorer", ex->Events());
    office::FindCriteria c;
    c.id = 19;  // Copy
    c.recursive = true;
    auto copy = std::dynamic_pointer_cast<office::CommandBarButton>(ex->Bars()->Bars()->FindControl(c));
    ASSERT_TRUE(copy);
    copy->Execute();
    // With 9.0 the copy runs without an event, so the log must stay empty. With 11.0 exactly one
    // BeforeItemCopy is expected.
    EXPECT_EQ(log.entries, version == "9.0" ? std::vector<std::string>{} : std::vector<std::string>{"Explorer.BeforeItemCopy"})
        << version;
  }
}

}  // namespace
}  // namespace qv::outlook::testing
