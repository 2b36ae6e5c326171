// The print component as the add-in reaches it: made by ProgID once
// installed, handed ClientObject and Selection by name, then QVPrint; and
// the job it lays out from the item's form.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/selection.h"
#include "platform/outlook/session.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/windows/printers.h"
#include "platform/windows/test_support/pdf_reading.h"
#include "print-services/print_component.h"
#include "testing/source_tree.h"

namespace qv::print_services {
namespace {

using win::PrintLine;

// Labels beside, above and nowhere; a check box with its own caption; a
// frame's contents; a page that shows no field; one that is hidden; a
// control bound to the body.
constexpr const char* kPrintedForm = R"(<form messageClass="IPM.Contact.Printed" name="Printed">
  <page name="General" caption="General">
    <control kind="Label" name="lblCompany" caption="Company" left="8" top="40" width="90" height="18"/>
    <control kind="TextBox" name="txtCompany" field="CompanyName" left="100" top="40" width="200" height="18"/>
    <control kind="Label" name="lblName" caption="Name" left="8" top="8" width="90" height="18"/>
    <control kind="TextBox" name="txtName" field="FullName" left="100" top="8" width="200" height="18"/>
    <control kind="Label" name="lblMail" caption="Address above" left="8" top="70" width="200" height="14"/>
    <control kind="TextBox" name="txtMail" field="Email1Address" left="8" top="86" width="200" height="18"/>
    <control kind="CheckBox" name="chkVip" caption="Important" field="qvVip" left="8" top="120" width="90" height="18"/>
    <control kind="Frame" name="fraStatus" caption="Status" left="8" top="150" width="300" height="60">
      <control kind="ComboBox" name="cboStatus" field="qvStatus" left="8" top="16" width="140" height="18"/>
    </control>
  </page>
  <page name="Empty" caption="Activities">
    <control kind="Label" name="lblNothing" caption="Nothing bound" left="8" top="8" width="90" height="18"/>
  </page>
  <page name="Hidden" caption="Hidden" visible="false">
    <control kind="TextBox" name="txtJob" field="JobTitle" left="8" top="8" width="90" height="18"/>
  </page>
  <page name="More" caption="">
    <control kind="TextBox" name="txtNotes" field="Body" left="8" top="8" width="300" height="100"/>
    <control kind="TextBox" name="txtCode" field="qvCode" left="8" top="120" width="90" height="18"/>
  </page>
  <userProperty name="qvVip" type="6"/>
  <userProperty name="qvStatus" type="1"/>
  <userProperty name="qvCode" type="1"/>
</form>)";

// Runs each test with one PDF printer, whose folder lies under the environment's root, and with
// the component registered. The tests reach it by ProgID through PrintByName, or call FormPrintJob
// directly when only the layout matters.
class PrintComponentTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    Start("11.0");
    env.Printers().AddPdfPrinter("Quorvel PDF", (env.Root() / "printed").string());
    // The guard has to exist before the registration: it clears the ProgID now and puts back what
    // was there when it goes, so the component does not stay registered for later tests.
    installed_ = std::make_unique<ScopedProgId>(kPrintComponentProgId, nullptr);
    RegisterPrintComponent();
  }
  void TearDown() override {
    installed_.reset();
    ClientTest::TearDown();
  }

  // Message class selects the form: FormPrintJob looks the definition up by it. The item comes
  // back unfilled, and the callers set its fields and save it.
  std::shared_ptr<outlook::Item> NewOfClass(const std::string& cls) {
    return ItemsOf(Folder(outlook::olFolderContacts))->Add(Variant(cls));
  }

  std::shared_ptr<outlook::Item> PrintedContact() {
    // The form is published before the item is made, because the item must already carry qvVip and
    // qvStatus, which the form declares: the results of Find below are dereferenced unchecked.
    session->Forms().Publish(outlook::ParseFormDefinition(kPrintedForm), outlook::olPersonalRegistry);
    auto ada = NewOfClass("IPM.Contact.Printed");
    ada->SetField("FullName", "Ada Lovelace");
    ada->SetField("CompanyName", "Analytical Engines");
    ada->SetField("Email1Address", "ada@example.com");
    // JobTitle is bound only on the hidden page, so its value would show up in the job if that
    // page were not skipped. qvCode is left unset on purpose of the empty field line expected
    // below.
    ada->SetField("JobTitle", "Countess");
    ada->SetField("Body", "Notes on the engine.");
    ada->UserProps()->Find("qvVip")->SetValue(Variant(true));
    ada->UserProps()->Find("qvStatus")->SetValue(Variant("Active"));
    ada->Save();
    return ada;
  }

  // The add-in's three steps, by name, as it late-binds the component.
  Variant PrintByName(const Variant& selection, const Variant& clientObject = Variant::Nothing()) {
    Variant component(CreateObject(kPrintComponentProgId));
    Target(component).Set("ClientObject", clientObject);
    Target(component).Set("Selection", selection);
    return CallMember(component, "QVPrint");
  }

  // The list grows over the whole test, so a test that prints more than once compares against the
  // size it had before.
  const std::vector<win::PrintedJob>& Jobs() { return env.Printers().Jobs(); }

 private:
  std::unique_ptr<ScopedProgId> installed_;
};

// Gives the number of the AutomationError f raises, or 0 when it raises none. An exception of
// another type passes through and fails the test.
std::int32_t ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

TEST(PrintComponentInstall, OnceInstalledItIsMadeByProgIdAFreshOneEachTime) {
  // With nullptr the ProgID counts as not registered for this scope, whatever was registered
  // earlier; without that the throw expected next would depend on test order.
  ScopedProgId notInstalled(kPrintComponentProgId, nullptr);
  EXPECT_THROW(CreateObject(kPrintComponentProgId), AutomationError) << "429 before it is installed";
  RegisterPrintComponent();
  ObjectPtr component = CreateObject(kPrintComponentProgId);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->TypeName(), "PrintServices");
  // The first component is still held here, so a second one cannot reuse its address and the
  // comparison does prove a new object.
  EXPECT_NE(CreateObject(kPrintComponentProgId), component);
  for (const char* member : {"ClientObject", "Selection", "QVPrint"}) EXPECT_TRUE(component->HasMember(member)) << member;
}

TEST_F(PrintComponentTest, AnItemPrintsAsItsFormShowsItThenItsBody) {
  auto ada = PrintedContact();
  win::PrintJob job = FormPrintJob(*ada);
  EXPECT_EQ(job.title, "Ada Lovelace");
  // Of the form's four pages, Empty holds only a label, so PrintedPage gives nothing for it, and
  // Hidden is skipped before its controls are looked at. General and More remain.
  ASSERT_EQ(job.pages.size(), 2u) << "a page that shows no field and a hidden page are left out";
  // The tops give the order: Name 8, Company 40, mail 86, check box 120, and the combo box 150 +
  // 16 = 166, as a frame's offset is added to its contents. The form lists Company before Name, so
  // the sort is tested too. The mail label ends at 70 + 14 = 84, 2 units above its field at 86 and
  // within the gap of 12, so it counts as the label above. The check box turns True into Yes, and
  // the combo box has no label inside its frame, so the frame's caption names it.
  EXPECT_EQ(job.pages[0].lines,
            (std::vector<PrintLine>{PrintLine::HeadingLine("Ada Lovelace"), PrintLine::HeadingLine("General"),
                                    PrintLine::FieldLine("Name", "Ada Lovelace"),
                                    PrintLine::FieldLine("Company", "Analytical Engines"),
                                    PrintLine::FieldLine("Address above", "ada@example.com"),
                                    PrintLine::FieldLine("Important", "Yes"), PrintLine::FieldLine("Status", "Active")}))
      << "reading order; the label beside, the label above, the control's own caption, the frame's";
  // The item's name heads the first page only, so this one starts with its own heading. The
  // control bound to Body is left out of the field lines; the empty text line separates the fields
  // from the body.
  EXPECT_EQ(job.pages[1].lines,
            (std::vector<PrintLine>{PrintLine::HeadingLine("More"), PrintLine::FieldLine("qvCode", ""),
                                    PrintLine::TextLine(""), PrintLine::TextLine("Notes on the engine.")}))
      << "a page without caption is named by its name, a control without any caption by its field; the body "
         "once, at the end";
}

TEST_F(PrintComponentTest, TheShippedContactFormPrintsItsGeneralPageAndTheNotes) {
  session->Forms().Publish(outlook::LoadFormDefinition(qv::testing::SourcePath("data/folder-set/forms/contact.xml")),
                           outlook::olPersonalRegistry);
  auto ada = NewOfClass("IPM.Contact.QVContact");
  ada->SetField("FullName", "Ada Lovelace");
  ada->SetField("CompanyName", "Analytical Engines");
  ada->SetField("Email1Address", "ada@example.com");
  ada->SetField("Body", "Met at the demonstration.");
  ada->UserProps()->Find("qvStatus")->SetValue(Variant("Active"));
  ada->Save();
  // QVPrint counts its jobs, but the member called by name drops the count and returns an empty
  // Variant.
  EXPECT_EQ(PrintByName(Variant(ObjectPtr(ada))).IsEmpty(), true) << "the add-in reads nothing back";
  ASSERT_EQ(Jobs().size(), 1u);
  const win::PrintedJob& job = Jobs()[0];
  EXPECT_EQ(std::filesystem::path(job.file).filename(), "1-Ada Lovelace.pdf");
  // The body goes after the last page that was kept, so with Details left out the notes end up on
  // General.
  ASSERT_EQ(job.pages.size(), 1u) << "Activities shows no field, Details only the body";
  const std::string text = win::test::PdfText(job.file);
  // Salutation and Business Phone are not set by this test: a bound control is listed with its
  // caption even when its value is empty.
  for (const char* shown : {"General", "Full Name", "Salutation", "Company", "Analytical Engines", "E-mail",
                            "ada@example.com", "Business Phone", "Status", "Active", "Met at the demonstration."}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  EXPECT_EQ(text.find("Phone Calls"), std::string::npos) << "no tab of the Activities page";
}

TEST_F(PrintComponentTest, AStandardFormPrintsInTheMemoStyle) {
  auto charles = SavedContact("Charles Babbage");
  // No page comes from a custom form here, so FormPrintJob returns the memo style job as it is,
  // without adding a heading or body of its own.
  win::PrintJob job = FormPrintJob(*charles);
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_EQ(job.pages[0].lines,
            (std::vector<PrintLine>{PrintLine::HeadingLine("Charles Babbage"),
                                    PrintLine::FieldLine("Full Name", "Charles Babbage")}));
}

TEST_F(PrintComponentTest, WhatTheSelectionHoldsDecidesWhatIsPrinted) {
  auto ada = PrintedContact();
  auto charles = SavedContact("Charles Babbage");
  struct Case {
    const char* what;
    Variant selection;
    std::vector<std::string> printed;
  };
  // The string is no object and the items collection is neither an Item nor a Selection, so
  // QVPrint's list stays empty and nothing is raised. The selection of two names Charles first
  // although Ada was made first, which shows that the jobs follow the selection's order.
  const std::vector<Case> cases = {
      {"nothing set", Variant::Nothing(), {}},
      {"no object", Variant("Ada Lovelace"), {}},
      {"an object that is no item", Variant(ObjectPtr(ItemsOf(Folder(outlook::olFolderContacts)))), {}},
      {"one item", Variant(ObjectPtr(ada)), {"Ada Lovelace"}},
      {"a selection of two",
       Variant(ObjectPtr(std::make_shared<outlook::Selection>(std::vector<outlook::ItemPtr>{charles, ada}))),
       {"Charles Babbage", "Ada Lovelace"}},
  };
  for (const auto& c : cases) {
    const std::size_t before = Jobs().size();
    PrintByName(c.selection);
    std::vector<std::string> printed;
    for (std::size_t i = before; i < Jobs().size(); ++i) printed.push_back(Jobs()[i].title);
    EXPECT_EQ(printed, c.printed) << c.what;
  }
  // Called directly, since the number of jobs cannot be seen through the call by name.
  auto component = std::make_shared<PrintServices>();
  EXPECT_EQ(component->QVPrint(), 0) << "without a Selection";
  component->SetSelection(Variant(ObjectPtr(ada)));
  EXPECT_EQ(component->QVPrint(), 1);
  EXPECT_EQ(component->Selection().AsObject(), ada) << "kept as handed in";
}

TEST_F(PrintComponentTest, ItPrintsOnTheDefaultPrinterAndFailsWithoutOne) {
  auto ada = PrintedContact();
  env.Printers().AddPdfPrinter("Archive", (env.Root() / "archive").string());
  env.Printers().SetDefaultPrinter("Archive");
  PrintByName(Variant(ObjectPtr(ada)));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].printer, "Archive");
  // The first printer's folder does not exist, so nothing was written for it.
  EXPECT_FALSE(std::filesystem::exists(env.Root() / "printed"));

  // Quorvel PDF is still installed, yet printing fails: removing the default printer does not make
  // another one the default.
  env.Printers().Remove("Archive");
  EXPECT_EQ(ErrorOf([&] { PrintByName(Variant(ObjectPtr(ada))); }), win::kPrinterError);
  EXPECT_EQ(Jobs().size(), 1u);

  // A default printer is set again first, so that the error below can only come from the deleted
  // item. QVPrint checks that the item is live before it lays out or prints anything, hence no
  // further job.
  env.Printers().SetDefaultPrinter("Quorvel PDF");
  ada->Delete();
  EXPECT_NE(ErrorOf([&] { PrintByName(Variant(ObjectPtr(ada))); }), 0) << "a deleted item is the client's error";
  EXPECT_EQ(Jobs().size(), 1u);
}

}  // namespace
}  // namespace qv::print_services
