// RemoveMessageForm: a one-off form definition is stripped from a message,
// and the message takes its folder's published form again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/client_item_identity.h"
#include "addin/links/tests/item_identity_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/stores/cls_cdo.h"

namespace qv::links::test {
namespace {

// Saves items in a test store, gives them one-off form properties, calls RemoveMessageForm and
// compares what is then stored. CarryForm writes through the MAPI utilities, while StoredForm and
// StoredClass open the message again by its entry ID, so a change left unsaved on the item in hand
// does not count. That reading needs an item that has been saved. Two shared tables steer the
// outcome: conversionStores.formByFolderName names the form of a folder, and
// itemClasses.classByFolderId says whether the folder belongs to the folder set. Both have to be
// filled before the call.
class MessageFormsTest : public ItemIdentityPartsTest {
 protected:
  Variant Utils() { return stores::MAPIUtils(objects); }
  Variant Contacts() { return DefaultFolder(outlook::olFolderContacts); }
  // The tag a one-off form property has in the store, mapping it when new.
  std::int32_t FormTag(const Variant& item, std::int32_t id) {
    // A named property has no fixed tag: the store hands out an ID for the pair of property set
    // and number, so the tag has to be asked for and cannot be written as a constant.
    const std::int32_t named =
        CallMember(Utils(), "GetIDsFromNames", {item, Variant(std::string(kPSETID_Common)), Variant(id), Variant(true)})
            .ToLong();
    // The low 16 bits of a MAPI tag are its type, and 0x0102 is binary. A named ID of 0x80010000
    // becomes the tag 0x80010102.
    return named | 0x0102;
  }
  // Saves the item with those one-off form properties.
  void CarryForm(const Variant& item, const std::vector<std::int32_t>& ids) {
    for (std::int32_t id : ids) {
      // The bytes themselves play no part in these tests, which look at whether a property is
      // there and not at its content.
      CallMember(Utils(), "HrSetOneProp",
                 {item, Variant(FormTag(item, id)), CallMember(Utils(), "HrStringToArr", {Variant(std::string("0A0B0C"))}),
                  Variant(true)});
    }
  }
  // What another session reading the store sees.
  std::vector<std::int32_t> StoredForm(const Variant& item) {
    auto message = store.profile->OpenMessage(mapi::FromHexId(runtime::EntryIDOf(item)));
    std::vector<std::int32_t> ids;
    // The result follows this order whatever order the properties were written in. Expected lists
    // are compared as vectors, so they have to name the properties in the same order.
    for (std::int32_t id : {kFormPropStream, kFormStorage, kPageDirStream, kPropertyDefinitionStream, kScriptStream}) {
      if (message->Get(static_cast<mapi::PropTag>(FormTag(item, id)))) ids.push_back(id);
    }
    return ids;
  }
  // Reads the class from a freshly opened message, so a class set on the item but not saved would
  // not be seen.
  std::string StoredClass(const Variant& item) {
    auto message = store.profile->OpenMessage(mapi::FromHexId(runtime::EntryIDOf(item)));
    return message->GetString(mapi::tags::PR_MESSAGE_CLASS);
  }
  const std::vector<std::int32_t> wholeForm{kFormPropStream, kFormStorage, kPageDirStream, kPropertyDefinitionStream,
                                            kScriptStream};
};

TEST_F(MessageFormsTest, TheCases) {
  // Read the table as carried before and left after. Each case that carries two or more properties
  // ends with none, and each that carries a single one keeps it. The class is settled apart from
  // that: the lone kFormStorage stays although the class changes to IPM.Contact.Customer.
  const struct {
    const char* name;
    std::vector<std::int32_t> carried;
    const char* itemClass;
    const char* target;  // nullptr: the class of the folder's default form
    // False leaves the folder without a folder class. With no target given the item then keeps its
    // class, as IPM.Contact.Odd does, even though its form properties go.
    bool inFolderSet;
    std::vector<std::int32_t> left;
    const char* finalClass;
  } cases[] = {
      {"only the property definitions, already of the target class", {kPropertyDefinitionStream},
       "IPM.Contact.Customer", "IPM.Contact.Customer", true, {kPropertyDefinitionStream}, "IPM.Contact.Customer"},
      {"a one-off form of the target class", wholeForm, "IPM.Contact.Customer", "IPM.Contact.Customer", true, {},
       "IPM.Contact.Customer"},
      {"a one-off form, the class of the folder's form", wholeForm, "IPM.Contact", nullptr, true, {},
       "IPM.Contact.Customer"},
      {"outside the folder set no class is written", {kFormStorage, kPageDirStream}, "IPM.Contact.Odd", nullptr,
       false, {}, "IPM.Contact.Odd"},
      {"two properties and another class", {kFormPropStream, kScriptStream}, "IPM.Contact", "IPM.Contact.Customer",
       true, {}, "IPM.Contact.Customer"},
      {"a single property stays, the class is written", {kFormStorage}, "IPM.Contact", "IPM.Contact.Customer", true,
       {kFormStorage}, "IPM.Contact.Customer"},
      {"the script alone counts only beside another class", {kScriptStream}, "IPM.Contact", "IPM.Contact", true,
       {kScriptStream}, "IPM.Contact"},
      {"a journal class is written as an activity", {kFormPropStream, kFormStorage}, "IPM.Contact",
       "IPM.Journal.Call", true, {}, "IPM.Activity.Call"},
  };
  // Used by the cases whose target is nullptr: the item saved as IPM.Contact becomes
  // IPM.Contact.Customer through this entry.
  conversionStores.formByFolderName["Contacts"] = "IPM.Contact.Customer";
  auto contactsClass = runtime::test::FakeFolderClass::Make();
  contactsClass->With("Folder", Contacts());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Variant item = SavedIn(Contacts(), c.itemClass, c.name);
    // Without the clearing, the case outside the folder set would still find the class registered
    // by the case before it.
    itemClasses.classByFolderId.clear();
    if (c.inFolderSet) itemClasses.classByFolderId[runtime::EntryIDOf(Contacts())] = Variant(ObjectPtr(contactsClass));
    CarryForm(item, c.carried);
    // Makes sure the properties really reached the store; otherwise an empty result after the call
    // would prove nothing.
    ASSERT_EQ(StoredForm(item), c.carried);
    // An empty class name stands for "none given" and leaves the choice to the folder's form.
    forms.RemoveMessageForm(item, c.target ? c.target : "");
    EXPECT_EQ(StoredForm(item), c.left);
    EXPECT_EQ(StoredClass(item), c.finalClass);
  }
}

TEST_F(MessageFormsTest, AFolderFormOfAnotherKindLeavesTheItemItsKind) {
  // A folder of posts without a form of its own names the standard mail
  // form: a post closed there stays a post.
  conversionStores.formByFolderName["Contacts"] = "IPM.Note";
  auto folderClass = runtime::test::FakeFolderClass::Make();
  folderClass->With("Folder", Contacts());
  // The folder is put into the folder set on purpose, so that the post keeps its class because the
  // form is of another kind and not because the folder is unknown.
  itemClasses.classByFolderId[runtime::EntryIDOf(Contacts())] = Variant(ObjectPtr(folderClass));
  const Variant post = SavedIn(Contacts(), "IPM.Post", "Parameter post");
  forms.RemoveMessageForm(post, "");
  EXPECT_EQ(StoredClass(post), "IPM.Post");
  // The first call had no form properties to remove. This round adds two, to show that removing
  // them does not depend on the folder's form fitting the item.
  CarryForm(post, {kFormPropStream, kFormStorage});
  forms.RemoveMessageForm(post, "");
  EXPECT_EQ(StoredForm(post), std::vector<std::int32_t>{}) << "its one-off form goes all the same";
  EXPECT_EQ(StoredClass(post), "IPM.Post");

  // The item is IPM.Post and the form IPM.post.Parameter: the kinds match with case ignored, and
  // the class is then stored in the folder form's own spelling.
  conversionStores.formByFolderName["Contacts"] = "IPM.post.Parameter";
  forms.RemoveMessageForm(post, "");
  EXPECT_EQ(StoredClass(post), "IPM.post.Parameter") << "a form of its own kind, in any case";
  // The kind is compared for a folder's form but not for a class passed in, so here a post does
  // become a note.
  forms.RemoveMessageForm(post, "IPM.Note.Given");
  EXPECT_EQ(StoredClass(post), "IPM.Note.Given") << "a class the caller names is taken as it is";
}

TEST_F(MessageFormsTest, AFormOfTheTargetClassIsRemovedAndSavedOnce) {
  const Variant item = SavedIn(Contacts(), "IPM.Contact", "Saved once");
  CarryForm(item, wholeForm);
  auto message = store.profile->OpenMessage(mapi::FromHexId(runtime::EntryIDOf(item)));
  // A store gives a message a new change key when it is saved, so a different key afterwards
  // proves a save. The item already has the target class, which leaves the removed form as the
  // reason for that save.
  const auto before = message->Get(mapi::tags::PR_CHANGE_KEY)->Bin();
  forms.RemoveMessageForm(item, "IPM.Contact");
  auto after = store.profile->OpenMessage(mapi::FromHexId(runtime::EntryIDOf(item)));
  EXPECT_NE(after->Get(mapi::tags::PR_CHANGE_KEY)->Bin(), before) << "saved";
  EXPECT_EQ(StoredForm(item), std::vector<std::int32_t>{});
  EXPECT_EQ(after->GetString(mapi::tags::PR_SUBJECT), "Saved once") << "the subject written back as it was";
}

TEST_F(MessageFormsTest, AMessageWithoutASubjectKeepsItsRemovals) {
  const Variant item = SavedIn(Contacts(), "IPM.Contact", "Subject goes");
  // Writing an empty value takes the property away altogether, which is not the same as an empty
  // subject; the assertion below checks that it is gone.
  CallMember(Utils(), "HrSetOneProp", {item, Variant(kPR_SUBJECT), Variant(), Variant(true)});
  ASSERT_FALSE(store.profile->OpenMessage(mapi::FromHexId(runtime::EntryIDOf(item)))->Get(mapi::tags::PR_SUBJECT));
  CarryForm(item, {kFormPropStream, kFormStorage});
  forms.RemoveMessageForm(item, "IPM.Contact.Customer");
  EXPECT_EQ(StoredForm(item), std::vector<std::int32_t>{}) << "the removals are saved all the same";
  EXPECT_EQ(StoredClass(item), "IPM.Contact.Customer");
}

TEST_F(MessageFormsTest, ACdoMessageANeverSavedItemAndNothing) {
  const Variant item = SavedIn(Contacts(), "IPM.Contact", "Through CDO");
  CarryForm(item, {kFormPropStream, kFormStorage, kPageDirStream});
  // The form was put on through the client item and is removed through a CDO message opened on the
  // same entry ID, so both kinds of object have to lead to the same stored message.
  forms.RemoveMessageForm(CdoMessage(runtime::EntryIDOf(item)), "IPM.Contact");
  EXPECT_EQ(StoredForm(item), std::vector<std::int32_t>{});

  // Add without Save gives an item that has no entry ID yet. The ID still being empty after the
  // call shows that RemoveMessageForm did not save it along the way.
  const Variant unsaved = CallMember(GetMember(Contacts(), "Items"), "Add", {});
  forms.RemoveMessageForm(unsaved, "IPM.Contact.Customer");
  EXPECT_EQ(GetMember(unsaved, "MessageClass").ToString(), "IPM.Contact") << "an item never saved is left alone";
  EXPECT_EQ(GetMember(unsaved, "EntryID").ToString(), "");
  forms.RemoveMessageForm(Variant::Nothing(), "IPM.Contact");  // passed over
}

TEST_F(MessageFormsTest, AsClientObjectMember) {
  const Variant item = SavedIn(Contacts(), "IPM.Contact", "Scripted form");
  CarryForm(item, {kFormPropStream, kFormStorage});
  const Variant caller(ClientObject::Create(clientSession));
  // Once handed over, these members are reached by name through the client object, so this has to
  // happen before the CallMember below.
  ClientItemIdentity members{conversions, values, forms};
  HandMembers(members);
  // The member returns no value to a script, which sees Empty.
  EXPECT_TRUE(CallMember(caller, "RemoveMessageForm", {item, Variant(std::string("IPM.Contact.Customer"))}).IsEmpty());
  EXPECT_EQ(StoredForm(item), std::vector<std::int32_t>{});
  EXPECT_EQ(StoredClass(item), "IPM.Contact.Customer");
  // The end of an item asks it without a class: the folder's form decides.
  CarryForm(item, {kFormPropStream, kFormStorage});
  // Called through the interface type, which lets the class be left out. This test puts no folder
  // class in place, so the form goes and the class stays as the call before left it.
  inspectors::MessageForms& asked = forms;
  asked.RemoveMessageForm(item);
  EXPECT_EQ(StoredForm(item), std::vector<std::int32_t>{});
  EXPECT_EQ(StoredClass(item), "IPM.Contact.Customer") << "outside the folder set the class stays";
}

}  // namespace
}  // namespace qv::links::test
