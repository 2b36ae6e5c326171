#pragma once
// The ground of the list loaders' tests: a running mail client with a shown
// explorer, a contact window whose form page holds a list box and a combo
// box, folders made in the mailbox, and fakes for what the loaders ask of
// the subsystems below (the key-field search by subject and by key field,
// field values, folders by alias, the message boxes).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/controls/list_control_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/form_page.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::controls::test {

// A user property, else the item's own property; Empty when it has neither.
inline Variant LoaderFieldOf(const Variant& item, const std::string& name) {
  const Variant user = ValueOr([&] { return CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)}); },
                               Variant::Nothing());
  if (user.HoldsObject()) return GetMember(user, "Value");
  return ValueOr([&] { return GetMember(item, name); }, Variant());
}

class FixedPrefix : public runtime::FieldPrefix {
 public:
  std::string Prefix() override { return "qv"; }
};

// The key-field search: by subject the first item of the folder whose
// subject equals the value; every match by a key field.
class SubjectSearch : public stores::MessageSearch {
 public:
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& value, const Variant& folder,
                                bool asOutlookItem, bool hidden) override {
    asked.push_back(value);
    EXPECT_EQ(keyField, stores::kKeySubject);
    EXPECT_TRUE(asOutlookItem);
    EXPECT_FALSE(hidden);
    if (fails) throw AutomationError(5, "FindMessageByKeyField", "failed");
    const Variant items = GetMember(folder, "Items");
    for (long i = 1; i <= GetMember(items, "Count").ToLong(); ++i) {
      const Variant item = CallMember(items, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
      if (GetMember(item, "Subject").ToString() == value) return item;
    }
    return Variant::Nothing();
  }
  // Every item of the folder whose key field (a user property) equals the
  // value, among the normal items, as client items.
  Variant FindMessagesByKeyField(const std::string& keyField, const Variant& value, const Variant& folder,
                                 bool asOutlookItem, bool hidden) override {
    searches.push_back(keyField + "=" + value.ToString());
    EXPECT_TRUE(asOutlookItem);
    EXPECT_FALSE(hidden);
    std::vector<Variant> found;
    const Variant items = GetMember(folder, "Items");
    for (long i = 1; i <= GetMember(items, "Count").ToLong(); ++i) {
      const Variant item = CallMember(items, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
      const Variant v = LoaderFieldOf(item, keyField);
      if (!v.IsEmpty() && v.ToString() == value.ToString()) found.push_back(item);
    }
    if (found.empty()) return Variant::Nothing();
    return Variant(ObjectPtr(runtime::test::MakeList("Collection", found)));
  }
  std::vector<std::string> asked;
  std::vector<std::string> searches;
  bool fails = false;
};

class FakeListNeighbours : public ListLoaderNeighbours,
                           public links::EntryIds,
                           public inspectors::FolderClassesByAlias {
 public:
  bool ExplorerShown() override { return explorer; }
  std::string PickListFolderAlias() override {
    if (pickListAlias.empty()) throw AutomationError(5, "SystemFolderAliases", "No folder alias for PickLists.");
    return pickListAlias;
  }
  Variant FolderByAlias(const std::string& alias) override {
    const auto it = folders.find(vb::LCase(alias));
    return it == folders.end() ? Variant::Nothing() : it->second;
  }
  Variant FolderToWorkIn(const Variant& folder) override { return folder; }
  // A clsFolder with as many Associations as the test gives the alias.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    EXPECT_EQ(second, "");
    const auto it = associations.find(vb::LCase(alias));
    if (it == associations.end()) return Variant::Nothing();
    std::vector<Variant> joined;
    for (std::size_t i = 0; i < it->second; ++i) joined.emplace_back("Alias" + std::to_string(i + 1));
    auto folderClass = runtime::test::FakeFolderClass::Make();
    folderClass->With("Associations", Variant(ObjectPtr(runtime::test::MakeList("Collection", joined))));
    return Variant(ObjectPtr(folderClass));
  }
  std::string Language() override { return language; }
  std::string SafeEntryID(const Variant& item) override { return GetMember(item, "EntryID").ToString(); }
  std::string SearchKey(const Variant& item) override { return LoaderFieldOf(item, "qvSearchKey").ToString(); }
  Variant FieldValue(const Variant& item, const std::string& name) override {
    const auto it = arrayFields.find(name);
    return it != arrayFields.end() ? it->second : LoaderFieldOf(item, name);
  }
  void Pump() override {
    ++pumps;
    if (onPump) onPump();
  }
  std::optional<runtime::FolderContentsMark> ContentsMark(const Variant& folder) override {
    return marks ? runtime::ClientFolderContentsMark(folder) : std::nullopt;
  }

  bool explorer = true;
  std::string pickListAlias = "PickLists";
  std::map<std::string, Variant> folders;  // by alias in lower case
  std::map<std::string, std::size_t> associations;
  std::map<std::string, Variant> arrayFields;  // values of any item by field name
  std::string language = "English";
  // Whether the folders' contents are marked as the session marks them, so
  // that the pick lists read are kept.
  bool marks = false;
  int pumps = 0;
  std::function<void()> onPump;
};

class ListLoaderTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    OpenExplorer();
    mailbox = Variant(ObjectPtr(session->WrapFolder(Folder(outlook::olFolderInbox))));
    shown = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
    const Variant window = GetMember(shown, "GetInspector");
    const Variant pages = GetMember(window, "ModifiedFormPages");
    const Variant page = CallMember(pages, "Add", {Variant("General")});
    // A page added by code belongs to the window, as the form's own pages do.
    std::dynamic_pointer_cast<forms::FormPage>(page.AsObject())->SetParentObject(window.AsObject());
    list = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.ListBox.1"), Variant("lstColours")});
    combo = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.ComboBox.1"), Variant("cboCountry")});
    wrapper->With("GetClassItem", shown).With("Alias", Variant("Contacts"));
  }

  // A new folder of the mailbox, known to the loaders under its name.
  Variant MakeFolder(const std::string& name) {
    const Variant folder = CallMember(GetMember(mailbox, "Folders"), "Add", {Variant(name)});
    neighbours.folders[vb::LCase(name)] = folder;
    return folder;
  }

  // A saved item of the folder with the subject and user properties given.
  Variant AddItem(const Variant& folder, const std::string& subject,
                  const std::vector<std::pair<std::string, Variant>>& fields = {}) {
    const Variant item = CallMember(GetMember(folder, "Items"), "Add");
    LetMember(item, "Subject", Variant(subject));
    for (const auto& [name, value] : fields) {
      const Variant property =
          CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant::Long(outlook::olText)});
      LetMember(property, "Value", value);
    }
    CallMember(item, "Save");
    return item;
  }

  // The pick list of that name, in the folder "PickLists".
  void AddPickList(const std::string& name, const std::string& values) {
    if (!pickFolder.HoldsObject()) pickFolder = MakeFolder("PickLists");
    AddItem(pickFolder, name, {{"qvPickValues", Variant(values)}});
  }

  static std::vector<std::string> Rows(const Variant& control, long column = 0) {
    std::vector<std::string> rows;
    for (long r = 0; r < GetMember(control, "ListCount").ToLong(); ++r) {
      const Variant v = GetMember(control, "Column", {Variant::Long(static_cast<std::int32_t>(column)),
                                                      Variant::Long(static_cast<std::int32_t>(r))});
      rows.push_back(v.IsNull() || v.IsEmpty() ? std::string() : v.ToString());
    }
    return rows;
  }

  static std::vector<std::string> SelectedRows(const Variant& control) {
    std::vector<std::string> rows;
    for (long r = 0; r < GetMember(control, "ListCount").ToLong(); ++r) {
      const Variant row = Variant::Long(static_cast<std::int32_t>(r));
      if (GetMember(control, "Selected", {row}).ToBool()) rows.push_back(GetMember(control, "Column", {Variant::Long(0), row}).ToString());
    }
    return rows;
  }

  Variant WrapperVariant() { return Variant(ObjectPtr(wrapper)); }

  modQVL::ExecutionLog tracer;
  runtime::test::RecordingBoxes boxes;
  FixedPrefix prefix;
  runtime::test::FakeTranslator translator;
  SubjectSearch search;
  FakeListNeighbours neighbours;
  ListLoaders loaders{{tracer, boxes, prefix, translator, search, neighbours, neighbours, neighbours}};

  Variant mailbox;
  Variant pickFolder;
  Variant shown;
  Variant list;
  Variant combo;
  runtime::test::FakePtr wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
};

}  // namespace qv::controls::test
