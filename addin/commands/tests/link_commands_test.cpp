// The item window's link commands on the client's own items: the link
// recordset changed, then the link fields rebuilt.
#include "addin/commands/link_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/link_list_rebuild.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::modCommandBar {
namespace {

// The rebuild, noted; it raises when the test says so.
struct NotedRebuild : LinkFieldsRebuild {
  // An entry is the type name of the item, followed by the flags that were set; "clsContactItem"
  // alone means that noSave and force were both false.
  std::vector<std::string> calls;
  bool fail = false;
  bool UpdateQvLinks(const Variant& item, bool noSave, bool force) override {
    calls.push_back(item.AsObject()->TypeName() + (noSave ? " nosave" : "") + (force ? " force" : ""));
    // Raised after the call is noted. The source name given here turns up again in the message
    // that the failed-rebuild test expects.
    if (fail) Raise(err::ObjectNotSet, "modQuorvel", "no rebuild");
    return true;
  }
};

// The box, noted.
struct NotedCommandBoxes : runtime::MessageBoxes {
  std::vector<std::string> shown;
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override {
    // title is passed by reference, so the caller also gets back the product title that replaces
    // an empty one.
    if (title.empty()) title = runtime::kProductTitle;
    shown.push_back(prompt + " [" + std::to_string(buttons) + " " + title + "]");
    return 1;
  }
};

class LinkCommandsTest : public links::test::LinkPartsTest {
 protected:
  std::string IdOf(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  NotedRebuild rebuild;
  NotedCommandBoxes commandBoxes;
  // Holds on to the rebuild and the boxes above, so it is declared after them.
  LinkCommands commands{{records, rebuild, commandBoxes, tracer}};
};

TEST_F(LinkCommandsTest, TheChosenLinkLeavesTheRecordsetAndTheLinkFieldsAreRebuilt) {
  const Variant acme = Of(SavedContact("Acme"));
  const Variant bolt = Of(SavedContact("Bolt Ltd"));
  const Variant contact = Of(SavedContact("Ann Lee"));
  // The command is given the wrapper, while the links are read back from the contact that
  // GetClassItem returns.
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("GetClassItem", contact);

  // Two of the four items count: the second acme is a duplicate, and the last item is new and was
  // not made with SavedContact like the others.
  EXPECT_EQ(commands.AddLinks(Variant(ObjectPtr(wrapper)), {acme, bolt, acme, Of(NewItem(outlook::olContactItem))}), 2);
  EXPECT_EQ(records.LinkedEntryIDs(contact), (std::vector<std::string>{IdOf(acme), IdOf(bolt)}));

  EXPECT_EQ(commands.RemoveLink(Variant(ObjectPtr(wrapper)), IdOf(acme)), links::LinkUpdate::Changed);
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(bolt)});

  // The rebuild receives the wrapper and not the contact inside it, and runs once for each
  // command: two links added together give one entry.
  EXPECT_EQ(rebuild.calls, (std::vector<std::string>{"clsContactItem", "clsContactItem"}));
  EXPECT_TRUE(commandBoxes.shown.empty());
}

TEST_F(LinkCommandsTest, UnreadableStoredLinksAreNeitherChangedNorRebuiltAndTheUserIsTold) {
  const Variant acme = Of(SavedContact("Acme"));
  const Variant contact = Of(SavedContact("Ann Lee"));
  // The text is broken off and cannot be read as a recordset. Both fields get a value, so that the
  // checks below can show that neither was overwritten.
  fields.WriteUserProperty(contact, links::kLinksRecordsetField, Variant("<xml>cut"));
  fields.WriteUserProperty(contact, links::kLinkListField, Variant("KEY1;"));

  EXPECT_EQ(commands.AddLinks(contact, {acme}), 0);
  EXPECT_EQ(commands.RemoveLink(contact, IdOf(acme)), links::LinkUpdate::StoredLinksUnreadable);

  EXPECT_TRUE(rebuild.calls.empty());
  EXPECT_EQ(Text(contact, links::kLinksRecordsetField), "<xml>cut");
  EXPECT_EQ(Text(contact, links::kLinkListField), "KEY1;");
  // The number in brackets is the buttons value and the word after it the title. Each of the two
  // commands shows the prompt once.
  const std::string told = std::string(kUnreadableLinksPrompt) + " [48 Quorvel]";
  EXPECT_EQ(commandBoxes.shown, (std::vector<std::string>{told, told}));
}

TEST_F(LinkCommandsTest, AFailedRebuildIsShownInTheStandardForm) {
  const Variant acme = Of(SavedContact("Acme"));
  const Variant contact = Of(SavedContact("Ann Lee"));
  rebuild.fail = true;

  // The error does not leave AddLinks: the count of links added is returned although the rebuild
  // failed.
  EXPECT_EQ(commands.AddLinks(contact, {acme}), 1);

  ASSERT_EQ(commandBoxes.shown.size(), 1u);
  // rfind from position 0 tests for a prefix, so only the start of the message is fixed and the
  // rest may vary.
  EXPECT_EQ(commandBoxes.shown[0].rfind("AddLinks - modQuorvel", 0), 0u) << commandBoxes.shown[0];
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(acme)}) << "the link stays added";
}

// The links' own rebuild, saving the item it rebuilds.
struct CommandsMessageItems : links::MessageItems {
  Variant MapiMessage2OutlookItem(const Variant&) override { return Variant::Nothing(); }
};
struct CommandsSaves : inspectors::SaveHandler {
  int saves = 0;
  bool CommonSaveEventHandler(const Variant& item, bool&) override {
    ++saves;
    // The item is really saved as well as counted, so the rebuilt fields are stored on it.
    CallMember(item, "Save");
    return true;
  }
};

struct CommandsListFolders : links::LinkListFolders {
  bool IsChildOfSystemRoot(const Variant&) override { return false; }
  Variant FolderClassByFolder(const Variant&) override { return Variant::Nothing(); }
  std::string CompaniesAlias() override { return "Companies"; }
};

// Runs the commands with the real rebuild in place of the noted one. The commands and the link
// lists share the same records, so the rebuild reads the recordset that the command has just
// changed.
class LinkCommandsRebuildTest : public links::test::LinkPartsTest {
 protected:
  CommandsMessageItems messages;
  CommandsSaves saves;
  CommandsListFolders listFolders;
  links::LinkLists lists{
      {records, lookup, fields, identity, entryIds, keyFolders, keyFolders, listFolders, messages, pump, tracer}};
  links::LinkListRebuild linkFields{{lists, fields, identity, messages, openItems, pump, saves, prefix, tracer}};
  // Fits the links' rebuild to the interface the commands expect. It keeps only a reference, so
  // linkFields must be declared before it and outlive it.
  struct Rebuild : LinkFieldsRebuild {
    explicit Rebuild(links::LinkListRebuild& r) : rebuild(r) {}
    bool UpdateQvLinks(const Variant& item, bool noSave, bool force) override {
      return rebuild.UpdateQvLinks(item, noSave, force);
    }
    links::LinkListRebuild& rebuild;
  } rebuild{linkFields};
  NotedCommandBoxes commandBoxes;
  LinkCommands commands{{records, rebuild, commandBoxes, tracer}};
};

TEST_F(LinkCommandsRebuildTest, TheLinkListIsMadeAgainFromTheRecordsetAndTheItemSaved) {
  const Variant acme = Of(SavedContact("Acme"));
  const Variant bolt = Of(SavedContact("Bolt Ltd"));
  const Variant contact = Of(SavedContact("Ann Lee"));
  // The list begins with the contact's own key, followed by the linked items in the order they
  // were added, each key ending in ";". Removing acme leaves own and bolt.
  const std::string own = identity.SearchKey(contact);

  commands.AddLinks(contact, {acme, bolt});
  EXPECT_EQ(Text(contact, links::kLinkListField), own + ";" + identity.SearchKey(acme) + ";" + identity.SearchKey(bolt) + ";");

  commands.RemoveLink(contact, GetMember(acme, "EntryID").ToString());

  EXPECT_EQ(Text(contact, links::kLinkListField), own + ";" + identity.SearchKey(bolt) + ";");
  // One save for each command, not for each link: adding two links and removing one makes two.
  EXPECT_EQ(saves.saves, 2);
  EXPECT_TRUE(commandBoxes.shown.empty());
}

}  // namespace
}  // namespace qv::modCommandBar
