/*
 * Answers what a combo box choice or a combo fill asks from maps and flags a test sets beforehand,
 * and records the effects in vectors and maps the test reads afterwards. One object plays all the
 * roles, so state set through one is seen by the others: a link recorded by AddLink is what
 * LinkExistsByID finds. Links, folder aliases and addresses go by the EntryID of the item. No
 * record is emptied between calls, so a test that runs several cases clears them itself.
 */
#pragma once
// Fakes of every neighbour of the command bars' combo boxes and control
// builder, each recording what it is asked; shared by their tests.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addin/commandbars/combo_builders.h"
#include "addin/commandbars/command_bar_combo.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/object.h"

namespace qv::modCommandBar::test {

// Every neighbour of a choice, recording what it is asked.
struct ComboFakes : ComboChoiceSources,
                    inspectors::ItemLinking,
                    inspectors::FolderClassesByAlias,
                    inspectors::SmtpAddresses,
                    RecipientEntry,
                    runtime::ItemLookup,
                    runtime::Translator,
                    runtime::MessageBoxes,
                    ViewsComboSources,
                    CommandBarPickLists {
  // ----- the client
  std::int32_t explorers = 1;
  Variant active = Variant::Nothing();
  std::int32_t ExplorerCount() override { return explorers; }
  Variant ActiveInspectorItem() override { return active; }
  // Reads EntryID straight off the object, so whatever is handed to the link, alias and address
  // fakes must carry one.
  std::string SafeEntryID(const Variant& object) override { return GetMember(object, "EntryID").ToString(); }
  std::string Prefix() override { return "qv"; }
  std::map<std::string, std::string> written;
  void WriteTextProperty(const Variant&, const std::string& name, const std::string& text) override {
    written[name] = text;
  }
  std::map<std::string, std::string> fieldValues;
  bool HasUserProperty(const Variant&, const std::string& name) override { return fieldValues.count(name) > 0; }
  // Indexing adds an empty entry for an unknown name, after which HasUserProperty answers true for
  // it.
  std::string FieldText(const Variant&, const std::string& name) override { return fieldValues[name]; }
  // ----- folders and items
  std::map<std::string, std::string> aliasOfItem;  // by EntryID
  std::string FolderAliasOfItem(const Variant& item) override { return aliasOfItem[SafeEntryID(item)]; }
  std::string AliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").ToString(); }
  std::map<std::string, Variant> recent;  // by shown text
  Variant RecentItem(const std::string& text) override {
    auto it = recent.find(text);
    return it == recent.end() ? Variant::Nothing() : it->second;
  }
  // One log shared by several fakes: a test that compares it whole also shows that no other logged
  // call was made.
  std::vector<std::string> steps;
  void UpdateQvLinks(const Variant& item) override { steps.push_back("UpdateQvLinks " + SafeEntryID(item)); }
  void CreateAssociationItem(const Variant& a, const Variant& b) override {
    steps.push_back("Associate " + SafeEntryID(a) + " " + SafeEntryID(b));
  }
  int pumps = 0;
  void DoEvents(const Variant&) override { ++pumps; }
  std::map<std::string, Variant> items;  // by EntryID
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    steps.push_back("GetItemFromID " + entryId + " " + storeId);
    auto it = items.find(entryId);
    return it == items.end() ? Variant::Nothing() : it->second;
  }
  // ----- links
  std::vector<std::string> links;  // "<from>-><to>"
  // The arrow runs from the first argument to the second: linking contact E2 to the open item OWN
  // is recorded as "OWN->E2".
  void AddLink(const Variant& target, const Variant& source) override {
    links.push_back(SafeEntryID(target) + "->" + SafeEntryID(source));
  }
  void AddPrimaryLinks(const Variant&, const Variant& source) override {
    steps.push_back("AddPrimaryLinks " + SafeEntryID(source));
  }
  // Only the recorded direction matches: with "OWN->E1" stored, asking about E1 and then OWN
  // answers false.
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    const std::string link = SafeEntryID(item) + "->" + SafeEntryID(linked);
    for (const auto& l : links) {
      if (l == link) return true;
    }
    return false;
  }
  // Folder classes: a pair of aliases joined by an association folder.
  std::map<std::string, Variant> classes;  // "<a>|<b>" or "<a>"
  // An empty second alias asks for the class of one folder. A pair is looked up in the order
  // given, so one stored as "Contacts|Companies" is not found as "Companies|Contacts".
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    auto it = classes.find(second.empty() ? alias : alias + "|" + second);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
  std::map<std::string, std::string> addresses;  // by EntryID
  std::string GetSMTPAddress(const Variant& item) override { return addresses[SafeEntryID(item)]; }
  std::vector<std::string> recipients;
  std::string eventManagerDuringAdd;
  Variant owner;
  void AddAttendee(const Variant&, const std::string& address, bool) override {
    recipients.push_back("attendee " + address);
  }
  void AddMailItemRecipient(const Variant&, const std::string& address, bool, const std::string& name) override {
    recipients.push_back("to " + address + " (" + name + ")");
    // Noted while the recipient is being added, because the wrapper's value may be put back before
    // the choice returns. The owner must be set by then.
    eventManagerDuringAdd = runtime::RequireAddinObject<runtime::WrapperFace>(owner).EventManager();
  }
  std::string Translate(const std::string& text) override { return text; }
  std::vector<std::string> prompts;
  // With 6 an appointment's question adds the attendee; with 7 it does not.
  std::int32_t answer = 6;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return answer;
  }
  // ----- views and pick lists
  Variant FolderToRead(const Variant& folder) override { return folder; }
  bool resetViews = true;
  bool ResetViews() override { return resetViews; }
  Variant hidden = Variant::Nothing();
  Variant HiddenItems(const Variant&) override { return hidden; }
  // Names kept from an earlier read: the hidden items are not read then.
  std::optional<std::vector<std::string>> namedViews;
  std::optional<std::vector<std::string>> NamedViews(const Variant&) override { return namedViews; }
  std::map<std::string, std::vector<std::string>> pickLists;
  std::vector<std::string> listReads;
  // Clears first, as the box may still show another list. Names are matched with their case, and
  // one without a pick list leaves the box empty.
  void LoadPickListFromItem(Variant& combo, const std::string& pickList) override {
    listReads.push_back(pickList);
    CallMember(combo, "Clear");
    for (const auto& entry : pickLists[pickList]) CallMember(combo, "AddItem", {Variant(entry)});
  }
};

}  // namespace qv::modCommandBar::test
