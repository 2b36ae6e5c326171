// The Tags of form controls, read the two ways the wrappers read them (by
// whole key and by a part's first characters) and by the texts a Tag
// contains: one table of Tags with what each reader gets from them, and the
// shipped forms of the default folder set, whose controls together carry
// every key, each checked with the reader that acts on it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/controls/button_tag_actions.h"
#include "addin/controls/check_box_wrapper.h"
#include "addin/controls/combo_box_wrapper.h"
#include "addin/controls/control_binding.h"
#include "addin/controls/control_tags.h"
#include "addin/controls/control_wrapper.h"
#include "addin/controls/form_control_lookup.h"
#include "addin/controls/list_control_tag.h"
#include "addin/controls/pick_list_loader.h"
#include "addin/controls/tag_prefix_keys.h"
#include "addin/controls/text_box_wrapper.h"
#include "addin/controls/view_controls.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/dao.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/forms/multipage.h"
#include "platform/forms/text_controls.h"
#include "platform/outlook/folder_tree_file.h"
#include "testing/source_tree.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Who reads a Tag, as the Tag table names them.
enum class Reader {
  List,               // list box, combo box: the list keys by prefix
  Button,             // command button: the command keys by prefix
  Defaults,           // every wrapped control: DEFAULT, WIDTH, HEIGHT by prefix
  Journal,            // text box, check box: a part beginning "JOURNAL"
  TabControl,         // tab control: "viewcontrol" contained
  ChoiceField,        // list box, combo box: the rest of the Tag after "FieldName"
  ComboAtOpen,        // combo box at binding: "Preload" and "FieldName", whole keys
  ComboDropDown,      // combo box's first drop-down: "Folder" and "Preload", whole keys
  ComboBoundField,    // combo box's change: "BoundField", contained and whole key
  FolderListForm,     // combo box's key-down: the "Folder:alias" form
  PickValuesList,     // list box of pick-list forms: the whole Tag
  Stage,              // check box: the first seven characters
  Hyperlink,          // text box: "Hyperlink" contained, whole key "HyperLink"
  FullNameCopy,       // text box on the users form: the whole Tag "To"
  TypingRefused,      // text box: "confirmphone" contained
  HyperlinkAction,    // text box: whole key "Action" = "HYPERLINK"
  ButtonFallback,     // command button: whole key "Action" (open, delete)
  ViewControl,        // Outlook View Control: Alias, Folder, Restriction, Restrict
  ReturnFields,       // control that opened a search window: the field copy
  SearchReturn,       // the same: Link and LinkKey
  LinkedItem,         // combo box, command button, hyperlink text box
};

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out.empty() ? "(nothing)" : out;
}

void Named(std::vector<std::string>& parts, const std::string& name, const std::string& value) {
  if (!value.empty()) parts.push_back(name + "=" + value);
}

std::string SourceName(ListSourceKind kind) {
  switch (kind) {
    case ListSourceKind::ItemField: return "item field";
    case ListSourceKind::PickList: return "pick list";
    case ListSourceKind::Database: return "database";
    case ListSourceKind::Folder: return "folder";
    case ListSourceKind::None: break;
  }
  return "no list";
}

class TagTableWrappers : public ControlWrapperFactory {
 public:
  std::shared_ptr<ControlWrapper> NewWrapper(ControlKind) override { return nullptr; }
};

class TagTableBinding : public ControlBindingNeighbours, public runtime::Translator {
 public:
  bool TranslateForms() override { return false; }
  bool PreloadPickLists() override { return false; }
  std::string Translate(const std::string& text) override { return text; }
  void LoadListControl(const Variant&, const Variant&, const Variant&) override {}
  void LoadViewControl(const Variant&, const Variant&) override {}
  std::string MessageAuthor(const Variant&) override { return {}; }
  Variant FormFieldValue(const Variant&, const std::string&) override { return Variant(); }
};

class TagTableTest : public runtime::test::RuntimeTest {
 protected:
  // What `reader` gets from `tag`, written out so that a table can say it.
  std::string What(Reader reader, const std::string& tag) {
    std::vector<std::string> parts;
    switch (reader) {
      case Reader::List: {
        const ListControlTag t = ReadListControlTag(tag);
        Named(parts, "pickList", t.pickList);
        Named(parts, "field", t.field);
        Named(parts, "connection", t.connectionSource);
        Named(parts, "records", t.recordSource);
        Named(parts, "bound", t.boundColumn);
        Named(parts, "folder", t.folder);
        Named(parts, "restriction", t.restriction);
        if (t.sorted) parts.push_back("sorted");
        if (t.journal) parts.push_back("journal");
        parts.push_back("-> " + SourceName(ListSourceOf(t)));
        break;
      }
      case Reader::Button: {
        const ButtonTag t = ReadButtonTag(tag);
        Named(parts, "action", t.action);
        Named(parts, "mergeData", t.mergeData);
        Named(parts, "vbForm", t.vbForm);
        Named(parts, "search", t.search);
        Named(parts, "folder", t.folder);
        Named(parts, "item", t.item);
        Named(parts, "filter", t.filter);
        Named(parts, "field", t.field);
        break;
      }
      case Reader::Defaults: {
        auto box = std::make_shared<forms::TextBox>("txtDefaults");
        box->SetTag(tag);
        const Variant control{ObjectPtr(box)};
        LetMember(control, "Width", Variant::Long(1));
        LetMember(control, "Height", Variant::Long(1));
        binding.DefaultControlValue(control, true);
        Named(parts, "value", GetMember(control, "Text").Text());
        const double width = GetMember(control, "Width").ToDouble();
        const double height = GetMember(control, "Height").ToDouble();
        if (width != 1) parts.push_back("width=" + Variant(width).Text());
        if (height != 1) parts.push_back("height=" + Variant(height).Text());
        break;
      }
      case Reader::Journal: return TagAsksForJournal(tag) ? "journal" : "no journal";
      case Reader::TabControl: {
        auto tabs = std::make_shared<forms::MultiPage>("mpgLinks");
        tabs->SetTag(tag);
        return std::string(ControlKindName(ControlKindOf(Variant(ObjectPtr(tabs)))));
      }
      case Reader::ChoiceField: return Joined({PickListChoiceField(tag)});
      case Reader::ComboAtOpen: {
        parts.push_back(std::string("preloaded ") + (PreloadedAtOpen(tracer, boxes, tag, false) ? "yes" : "no") + "/" +
                        (PreloadedAtOpen(tracer, boxes, tag, true) ? "yes" : "no"));
        Named(parts, "text from", modQVL::GetValueFromDelim(tracer, boxes, tag, "FieldName").Text());
        break;
      }
      case Reader::ComboDropDown:
        return std::string("drop-down loads ") + (PreloadedForDropDown(tracer, boxes, tag, false) ? "no" : "yes") +
               "/" + (PreloadedForDropDown(tracer, boxes, tag, true) ? "no" : "yes");
      case Reader::ComboBoundField: return Joined({ComboBoundField(tracer, boxes, tag)});
      case Reader::FolderListForm: return IsFolderListTag(tag) ? "keys dropped" : "keys taken";
      case Reader::PickValuesList: {
        auto list = FakeObject::Make("ListBox");
        list->With("Tag", Variant(tag));
        auto wrapper = FakeWrapper::Make("clsListBox");
        wrapper->With("GetClassItem", Variant(ObjectPtr(list)));
        const Variant controls{ObjectPtr(runtime::test::MakeList("Collection", {Variant(ObjectPtr(wrapper))}))};
        return GetControlByTypeAndTag(controls, "clsListBox", "Field=qvPickValues", "qv").HoldsObject()
                   ? "the pick values"
                   : "another list";
      }
      case Reader::Stage: {
        const int stage = StageOf(tag);
        return stage == 0 ? "no stage" : "stage " + std::to_string(stage);
      }
      case Reader::Hyperlink: return IsHyperlinkTag(tracer, boxes, tag) ? "hyperlink" : "plain";
      case Reader::FullNameCopy: return CopiesIntoFullName(tag) ? "copies into FullName" : "keeps FullName";
      case Reader::TypingRefused: return RefusesTyping(tag) ? "typing refused" : "typing taken";
      case Reader::HyperlinkAction: return IsHyperlinkAction(tracer, boxes, tag) ? "opens the contact" : "no action";
      case Reader::ButtonFallback:
        switch (ButtonFallbackOf(tracer, boxes, tag)) {
          case ButtonFallback::Open: return "opens";
          case ButtonFallback::Delete: return "deletes";
          case ButtonFallback::Nothing: return "leaves";
        }
        break;
      case Reader::ViewControl: {
        ViewControlTag t;
        if (const auto failed = CaughtError([&] { t = ReadViewControlTag(tracer, boxes, tag); })) {
          return "refused " + std::to_string(failed->Number());
        }
        Named(parts, "alias", t.alias);
        Named(parts, "restriction", t.restriction);
        if (!t.restrict) parts.push_back("folder only");
        break;
      }
      case Reader::ReturnFields: {
        auto control = FakeObject::Make("CommandButton");
        control->With("Tag", Variant(tag));
        auto chosen = FakeObject::Make("ContactItem");
        chosen->With("FullName", Variant("Ann Lee")).With("CompanyName", Variant("Acme"));
        auto form = FakeObject::Make("ContactItem");
        const std::vector<std::string> targets = {"CompanyName", "qvCompanyName", "qvContactName"};
        for (const std::string& name : targets) form->With(name, Variant());
        Variant c{ObjectPtr(control)}, s{ObjectPtr(chosen)}, t{ObjectPtr(form)};
        if (!modQVL::ReturnFieldsFromTag(tracer, boxes, c, s, t)) return "no copy";
        for (const std::string& name : targets) Named(parts, name, form->Value(name).Text());
        break;
      }
      case Reader::SearchReturn: {
        const SearchReturnTag t = ReadSearchReturnTag(tracer, boxes, tag);
        if (t.link) parts.push_back("link");
        Named(parts, "linkKey", t.linkKey);
        break;
      }
      case Reader::LinkedItem: {
        const LinkedItemTag t = ReadLinkedItemTag(tracer, boxes, tag);
        Named(parts, "linkField", t.linkField);
        Named(parts, "boundField", t.boundField);
        Named(parts, "alias", t.alias);
        break;
      }
    }
    return Joined(parts);
  }

  TagTableWrappers wrappers;
  TagTableBinding bindingNeighbours;
  ControlBinding binding{{wrappers, bindingNeighbours, bindingNeighbours, tracer, boxes}};
};

struct TagCase {
  Reader reader;
  std::string tag;
  std::string gets;
};

// Every key of the Tag table with the Tags that show how its reader takes it.
const std::vector<TagCase>& TagCases() {
  static const std::vector<TagCase> cases = {
      // ----- list box, combo box: the list keys by prefix, in their order.
      {Reader::List, "PickList=Categories;Sorted", "pickList=Categories, sorted, -> pick list"},
      {Reader::List, "PickList =Categories", "pickList=Categories, -> pick list"},
      {Reader::List, "picklist = Countries", "pickList=Countries, -> pick list"},
      // "Sorted=False" still sorts: the key is a prefix and takes no value.
      {Reader::List, "PickList=Colours;Sorted=False", "pickList=Colours, sorted, -> pick list"},
      {Reader::List, "Field=Categories;PickList=Companies", "pickList=Companies, field=Categories, -> item field"},
      {Reader::List, "Field=Categories;FieldName=Categories", "-> no list"},
      {Reader::List, "FieldName=Categories;Field=Categories", "field=Categories, -> item field"},
      // "Fields=Name" begins with FIELD; the "=" left over is removed.
      {Reader::List, "Fields=Name", "field=Name, -> item field"},
      {Reader::List, "Folder=Contacts", "folder=Contacts, -> folder"},
      {Reader::List, "Folder=Contacts;BoundColumn=FullName", "bound=FullName, folder=Contacts, -> folder"},
      {Reader::List, "Alias=Contacts;Folder=Companies", "folder=Companies, -> folder"},
      {Reader::List, "Folder=Companies;Alias=Contacts", "folder=Contacts, -> folder"},
      // The folder-list form: the value begins after "Folder" and one character.
      {Reader::List, "Folder:Companies;BOUNDCOLUMN=CompanyName", "bound=CompanyName, folder=Companies, -> folder"},
      {Reader::List, "Folder= Companies;Restriction= CurrentView;BoundColumn = qvAssociatedEntity",
       "bound=qvAssociatedEntity, folder=Companies, restriction=CurrentView, -> folder"},
      // The stop test: all three database keys read, the scan ends.
      {Reader::List, "connectionsource=c:\\db.mdb;RecordSet=Countries;BoundColumn=Name;Journal",
       "connection=c:\\db.mdb, records=Countries, bound=Name, -> database"},
      {Reader::List, "Journal;connectionsource=c:\\db.mdb;RecordSet=Countries;BoundColumn=Name",
       "connection=c:\\db.mdb, records=Countries, bound=Name, journal, -> database"},
      {Reader::List, "CONNECTIONSOURCE=db.sqlite;RecordSet=Countries", "connection=db.sqlite, records=Countries, -> database"},
      // A connection source alone and no folder loads nothing.
      {Reader::List, "connectionsource=db.sqlite", "connection=db.sqlite, -> no list"},
      {Reader::List, "Journal", "journal, -> no list"},
      {Reader::List, "Journal=No", "journal, -> no list"},
      {Reader::List, "", "-> no list"},
      {Reader::List, ";;", "-> no list"},
      // A key without its separator or value: the value is empty.
      {Reader::List, "PickList", "-> no list"},
      {Reader::List, "PickList=Countries;Restriction=G;Other=x", "pickList=Countries, restriction=G, -> pick list"},
      // PICKLIST's value loses every "=".
      {Reader::List, "PickList=a=b", "pickList=ab, -> pick list"},
      // Parts of no key are passed over; letter case of the key does not count.
      {Reader::List, "Preload=True;fOlDeR=Tasks;sorted", "folder=Tasks, sorted, -> folder"},

      // ----- command button: the command keys by prefix, each value from its own position.
      {Reader::Button, "Action = Open;Folder=Companies;Item=[CompanyName];Filter=FullName",
       "action=Open, folder=Companies, item=[CompanyName], filter=FullName"},
      // ACTION and MERGEDATA skip whatever follows them.
      {Reader::Button, "ACTION:add", "action=add"},
      {Reader::Button, "Actions=Open", "action==Open"},
      {Reader::Button, "MergeData=Letter", "mergeData=Letter"},
      {Reader::Button, "VBFORM=frmSearchSQL;Folder=Contacts", "vbForm=frmSearchSQL, folder=Contacts"},
      {Reader::Button, "search=Contacts", "search=Contacts"},
      // Leading blanks of a value go; blanks before a key hide it.
      {Reader::Button, "Item=  [CompanyName.Text]", "item=[CompanyName.Text]"},
      {Reader::Button, "Folder=Companies; Action=Open", "folder=Companies"},
      // The later part of a key wins.
      {Reader::Button, "Folder=Tasks;Folder=Companies", "folder=Companies"},
      {Reader::Button, "Field=qvPickValues", "field=qvPickValues"},
      // FILTER= is tried before FIELD=; "Fields=" is neither.
      {Reader::Button, "Filter=FullName;Fields=x", "filter=FullName"},
      {Reader::Button, "", "(nothing)"},

      // ----- every wrapped control: DEFAULT, WIDTH, HEIGHT by prefix.
      {Reader::Defaults, "Width = 120;Height=18", "width=120, height=18"},
      {Reader::Defaults, "WIDTH=12pt", "width=12"},
      {Reader::Defaults, "Width=wide", "width=0"},
      {Reader::Defaults, "DEFAULT=Active;PICKLIST=Contact Status", "value=Active"},
      // The value begins after "DEFAULT" and one character, whatever it is.
      {Reader::Defaults, "Defaults:Yes", "value=:Yes"},
      {Reader::Defaults, "Preload=True;Sorted", "(nothing)"},

      // ----- text box, check box: a part beginning "JOURNAL".
      {Reader::Journal, "journal", "journal"},
      {Reader::Journal, "JournalEntry=1;WIDTH=400", "journal"},
      {Reader::Journal, "Width=4; Journal", "no journal"},
      {Reader::Journal, "Hyperlink", "no journal"},

      // ----- tab control: "viewcontrol" contained, any case.
      {Reader::TabControl, "ViewControl=ovcActivities", "tab control"},
      {Reader::TabControl, "Browser;VIEWCONTROLFRAME=fraItems", "tab control"},
      {Reader::TabControl, "Pages", "none"},

      // ----- list box, combo box: the field of the current choice.
      {Reader::ChoiceField, "PickList=Colours;FieldName=Colours", "Colours"},
      {Reader::ChoiceField, "PICKLIST=Result;FIELDNAME = qvResult ", "qvResult"},
      // It must come last: the rest of the Tag is the name.
      {Reader::ChoiceField, "FieldName=Colours;SORTED", "Colours;SORTED"},
      {Reader::ChoiceField, "PickList=Colours", "(nothing)"},

      // ----- combo box at binding: Preload (default the parameter), FieldName.
      {Reader::ComboAtOpen, "PickList=Regions;Preload=True", "preloaded yes/yes"},
      {Reader::ComboAtOpen, "PickList=Regions;Preload=False", "preloaded no/no"},
      {Reader::ComboAtOpen, "PickList=Regions", "preloaded no/yes"},
      // A value that is no Boolean asks for the list.
      {Reader::ComboAtOpen, "PickList=Regions;Preload=Yes", "preloaded yes/yes"},
      {Reader::ComboAtOpen, "PICKLIST=Task Priority;FieldName=qvPriority", "preloaded no/yes, text from=qvPriority"},
      {Reader::ComboAtOpen, "Fieldname=Categories", "preloaded no/yes, text from=Categories"},

      // ----- combo box's first drop-down: a Folder value always loads.
      {Reader::ComboDropDown, "Folder=Contacts;Preload=True", "drop-down loads yes/yes"},
      {Reader::ComboDropDown, "PickList=Regions;Preload=True", "drop-down loads no/no"},
      {Reader::ComboDropDown, "PickList=Regions", "drop-down loads yes/no"},
      // Here a value that is no Boolean - the bare key too - leaves it to the drop-down.
      {Reader::ComboDropDown, "PickList=Regions;Preload", "drop-down loads yes/yes"},
      {Reader::ComboDropDown, "Folder:Companies", "drop-down loads yes/no"},

      // ----- combo box: the bound field.
      {Reader::ComboBoundField, "BoundField=qvParentSearchKey;Folder=Companies", "qvParentSearchKey"},
      {Reader::ComboBoundField, "ALIAS=Companies;boundfield=qvPrimaryCompanyEntryID", "qvPrimaryCompanyEntryID"},
      {Reader::ComboBoundField, "BoundFields=qvX", "(nothing)"},
      {Reader::ComboBoundField, "Folder=Companies", "(nothing)"},

      // ----- combo box: the folder-list form takes no typing.
      {Reader::FolderListForm, "Folder:Companies", "keys dropped"},
      {Reader::FolderListForm, "Sorted;MyFolder:Tasks", "keys dropped"},
      {Reader::FolderListForm, "Folder=Companies", "keys taken"},
      {Reader::FolderListForm, "folder:Companies", "keys taken"},

      // ----- list box of pick-list forms: the whole Tag, any case, the prefix optional.
      {Reader::PickValuesList, "Field=qvPickValues", "the pick values"},
      {Reader::PickValuesList, "field=pickvalues", "the pick values"},
      {Reader::PickValuesList, "Field=qvPickValues;SORTED", "another list"},

      // ----- check box: the first seven characters.
      {Reader::Stage, "stage 3", "stage 3"},
      {Reader::Stage, "Stage 8", "stage 8"},
      {Reader::Stage, "stage 9", "no stage"},
      {Reader::Stage, "stages", "no stage"},

      // ----- text box: hyperlinks, the users form, typing.
      {Reader::Hyperlink, "HyperLink=True", "hyperlink"},
      {Reader::Hyperlink, "hyperlink=TRUE;Alias=Contacts", "hyperlink"},
      {Reader::Hyperlink, "HyperlinkField=CompanyName", "hyperlink"},
      // The bare key's value is the key itself.
      {Reader::Hyperlink, "Hyperlink", "plain"},
      {Reader::Hyperlink, "HyperLink=False", "plain"},
      {Reader::FullNameCopy, "To", "copies into FullName"},
      {Reader::FullNameCopy, "to", "keeps FullName"},
      {Reader::FullNameCopy, "To=x", "keeps FullName"},
      {Reader::TypingRefused, "ConfirmPhone", "typing refused"},
      {Reader::TypingRefused, "Width=9;confirmphone", "typing refused"},
      {Reader::TypingRefused, "Phone", "typing taken"},
      {Reader::HyperlinkAction, "Action=HYPERLINK", "opens the contact"},
      {Reader::HyperlinkAction, "To=x;action=hyperlink", "opens the contact"},
      {Reader::HyperlinkAction, "Action=URL", "no action"},
      {Reader::HyperlinkAction, "Hyperlink", "no action"},

      // ----- command button: what it does with its linked item.
      {Reader::ButtonFallback, "Action=open;LinkField=qvAssociatingSearchKey", "opens"},
      {Reader::ButtonFallback, "LinkField=qvAssociatingSearchKey", "opens"},
      {Reader::ButtonFallback, "Action=Delete", "deletes"},
      {Reader::ButtonFallback, "Action=Print", "leaves"},

      // ----- Outlook View Control.
      {Reader::ViewControl, "Alias=Contacts", "alias=Contacts"},
      {Reader::ViewControl, "Folder=Contacts;Restriction=[LINKS]", "alias=Contacts, restriction=[LINKS]"},
      {Reader::ViewControl, "Alias=Tasks;Folder=Contacts", "alias=Tasks"},
      {Reader::ViewControl, "Alias=Users;Restrict=False", "alias=Users, folder only"},
      {Reader::ViewControl, "Alias=Contacts;Restrict=abc", "refused 13"},
      // A filter keeps its own "=".
      {Reader::ViewControl, "Alias=Tasks;Restriction=[Subject] = \"a=b\"",
       "alias=Tasks, restriction=[Subject] = \"a=b\""},

      // ----- control that opened a search window.
      {Reader::ReturnFields, "SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName",
       "CompanyName=Acme"},
      {Reader::ReturnFields, "SourceField=FullName;TargetField=qvContactName", "qvContactName=Ann Lee"},
      {Reader::ReturnFields, "ReturnField=CompanyName;Link=True", "no copy"},
      {Reader::SearchReturn, "ReturnField=FullName;UpdateField=qvContactName;Link=True", "link"},
      {Reader::SearchReturn, "Link = TRUE;LinkKey=qvPrimaryCompanyEntryID", "link, linkKey=qvPrimaryCompanyEntryID"},
      {Reader::SearchReturn, "Link=False", "(nothing)"},

      // ----- combo box, command button, hyperlink text box: the linked item's keys.
      {Reader::LinkedItem, "LinkField=qvPrimaryCompanySearchKey;LinkKey=qvX",
       "linkField=qvPrimaryCompanySearchKey"},
      {Reader::LinkedItem, "LinkKey=qvPrimaryCompanyEntryID", "linkField=qvPrimaryCompanyEntryID"},
      {Reader::LinkedItem, "BoundField=qvPrimaryCompanySearchKey", "boundField=qvPrimaryCompanySearchKey"},
      {Reader::LinkedItem, "Folder=Tasks;Alias=Contacts", "alias=Contacts"},
      {Reader::LinkedItem, "Action=delete;Folder=Tasks", "alias=Tasks"},
  };
  return cases;
}

TEST_F(TagTableTest, EachReaderGetsWhatTheTagSays) {
  for (const TagCase& c : TagCases()) {
    EXPECT_EQ(What(c.reader, c.tag), c.gets) << "Tag \"" << c.tag << "\", reader " << static_cast<int>(c.reader);
  }
}

TEST(PrefixTagReading, ValuePositionFollowsTheKeyAndItsSkip) {
  constexpr std::array<PrefixKey, 4> keys{{{"ACTION"}, {"VBFORM="}, {"FOLDER=", 0}, {"FILTER=", 0}}};
  const std::vector<PrefixTagPart> parts =
      ReadPrefixTag("action = open;VBForm=frmX;Folder=Contacts;filter=[A] = 'b'", keys);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].key, 0u);
  EXPECT_EQ(parts[0].part, "action=open");
  EXPECT_EQ(parts[0].value, "open");
  // VBFORM= skips one further character after its own "=".
  EXPECT_EQ(parts[1].value, "rmX");
  EXPECT_EQ(parts[2].value, "Contacts");
  // " = " inside a value is turned into "=" too.
  EXPECT_EQ(parts[3].value, "[A]='b'");
}

TEST(PrefixTagReading, FirstKeyInTheListWinsAndTheWalkCanStop) {
  constexpr std::array<PrefixKey, 2> keys{{{"FIELD"}, {"FIELDNAME"}}};
  EXPECT_EQ(PrefixKeyOf("FieldName=x", keys), std::optional<std::size_t>(0));
  EXPECT_EQ(PrefixKeyOf("Fiel", keys), std::nullopt);
  int seen = 0;
  ForEachPrefixTagPart("Field=a;Field=b;Field=c", keys, [&](const PrefixTagPart&) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(PrefixTagValue("x;field=a;Field=b", keys, 0), std::optional<std::string>("a"));
  EXPECT_EQ(PrefixTagValue("x;y", keys, 0), std::nullopt);
}

TEST(PrefixTagReading, ValueHelpers) {
  EXPECT_EQ(WithoutEquals("=a=b="), "ab");
  EXPECT_EQ(WithoutLeadingBlanks("   a b "), "a b ");
  EXPECT_EQ(WithoutLeadingBlanks("   "), "");
}

// ---------------------------------------------------------------------------
// The shipped forms.

// One control of a shipped form, the key of the Tag table it shows, and
// what the reader that acts on that key gets from its Tag.
struct ShippedTag {
  const char* form;  // the form file
  const char* control;
  const char* kind;  // the control's kind in the file
  const char* key;   // the Tag-table key (or test) it carries
  Reader reader;
  const char* gets;
};

const std::vector<ShippedTag>& ShippedTags() {
  static const std::vector<ShippedTag> tags = {
      // Contact: pick lists, the company list with its search and open buttons.
      {"contact.xml", "cboSalutation", "ComboBox", "Preload", Reader::ComboAtOpen, "preloaded yes/yes"},
      {"contact.xml", "cboSalutation", "ComboBox", "PICKLIST", Reader::List, "pickList=Salutation, sorted, -> pick list"},
      {"contact.xml", "cboSalutation", "ComboBox", "SORTED", Reader::List, "pickList=Salutation, sorted, -> pick list"},
      {"contact.xml", "cboCompany", "ComboBox", "Folder:alias", Reader::FolderListForm, "keys dropped"},
      {"contact.xml", "cboCompany", "ComboBox", "FOLDER", Reader::List,
       "bound=CompanyName, folder=Companies, sorted, -> folder"},
      {"contact.xml", "cboCompany", "ComboBox", "BOUNDCOLUMN", Reader::List,
       "bound=CompanyName, folder=Companies, sorted, -> folder"},
      {"contact.xml", "cboCompany", "ComboBox", "LinkField", Reader::LinkedItem,
       "linkField=qvPrimaryCompanySearchKey"},
      {"contact.xml", "cmdLinkCompany", "CommandButton", "SEARCH=", Reader::Button, "search=Companies"},
      {"contact.xml", "cmdLinkCompany", "CommandButton", "ReturnField", Reader::ReturnFields, "CompanyName=Acme"},
      {"contact.xml", "cmdLinkCompany", "CommandButton", "UpdateField", Reader::ReturnFields, "CompanyName=Acme"},
      {"contact.xml", "cmdLinkCompany", "CommandButton", "Link", Reader::SearchReturn,
       "link, linkKey=qvPrimaryCompanyEntryID"},
      {"contact.xml", "cmdLinkCompany", "CommandButton", "LinkKey", Reader::SearchReturn,
       "link, linkKey=qvPrimaryCompanyEntryID"},
      {"contact.xml", "cmdOpenCompany", "CommandButton", "Action=open", Reader::ButtonFallback, "opens"},
      {"contact.xml", "cmdOpenCompany", "CommandButton", "BoundField", Reader::LinkedItem,
       "boundField=qvPrimaryCompanySearchKey"},
      {"contact.xml", "cmdOpenCompany", "CommandButton", "ACTION", Reader::Button, "action=open"},
      {"contact.xml", "txtPhone", "TextBox", "confirmphone", Reader::TypingRefused, "typing refused"},
      {"contact.xml", "cmdLetter", "CommandButton", "MERGEDATA", Reader::Button, "mergeData=Letter"},
      {"contact.xml", "cboStatus", "ComboBox", "DEFAULT", Reader::Defaults, "value=Active"},
      {"contact.xml", "cboStatus", "ComboBox", "FieldName (rest)", Reader::ChoiceField, "qvStatus"},
      {"contact.xml", "lstCategories", "ListBox", "FIELD", Reader::List, "field=Categories, sorted, -> item field"},
      {"contact.xml", "lstCategories", "ListBox", "HEIGHT", Reader::Defaults, "height=60"},
      {"contact.xml", "mpgQVItems", "MultiPage", "viewcontrol", Reader::TabControl, "tab control"},
      {"contact.xml", "ovcQVItems", "OVCtl", "Alias", Reader::ViewControl, "alias=Appointments"},
      {"contact.xml", "txtNotes", "TextBox", "JOURNAL", Reader::Journal, "journal"},
      {"contact.xml", "txtNotes", "TextBox", "WIDTH", Reader::Defaults, "width=400, height=120"},
      // Company: its parent among the companies associated with it, the
      // primary contact's hyperlink, the countries database, its contacts.
      {"company.xml", "cboType", "ComboBox", "PICKLIST", Reader::List, "pickList=Company Type, sorted, -> pick list"},
      {"company.xml", "cboParent", "ComboBox", "ALIAS", Reader::List,
       "bound=qvAssociatedEntity, folder=Associations Companies to Companies, restriction=CurrentView, -> folder"},
      {"company.xml", "cboParent", "ComboBox", "RESTRICTION", Reader::List,
       "bound=qvAssociatedEntity, folder=Associations Companies to Companies, restriction=CurrentView, -> folder"},
      {"company.xml", "cboParent", "ComboBox", "BoundField", Reader::ComboBoundField, "qvParentSearchKey"},
      {"company.xml", "txtPrimaryContact", "TextBox", "HyperLink", Reader::Hyperlink, "hyperlink"},
      {"company.xml", "txtPrimaryContact", "TextBox", "Alias (linked item)", Reader::LinkedItem,
       "linkField=qvPrimaryContactSearchKey, alias=Contacts"},
      {"company.xml", "cboCountry", "ComboBox", "CONNECTIONSOURCE", Reader::List,
       "connection=lists/countries.db, records=Countries, bound=Name, -> database"},
      {"company.xml", "cboCountry", "ComboBox", "RECORDSET", Reader::List,
       "connection=lists/countries.db, records=Countries, bound=Name, -> database"},
      {"company.xml", "mpgQVItems", "MultiPage", "viewcontrol", Reader::TabControl, "tab control"},
      {"company.xml", "ovcQVItems", "OVCtl", "Alias", Reader::ViewControl, "alias=Contacts"},
      // Activities.
      {"task.xml", "cboResult", "ComboBox", "FIELDNAME", Reader::List, "pickList=Result, -> pick list"},
      {"task.xml", "cboResult", "ComboBox", "FieldName (rest)", Reader::ChoiceField, "qvResult"},
      {"task.xml", "cboPriority", "ComboBox", "FieldName", Reader::ComboAtOpen, "preloaded no/yes, text from=qvPriority"},
      {"task.xml", "cboPriority", "ComboBox", "DEFAULT", Reader::Defaults, "value=Normal"},
      {"task.xml", "cmdLinkContact", "CommandButton", "Link", Reader::SearchReturn, "link"},
      {"task.xml", "ovcContacts", "OVCtl", "Restriction", Reader::ViewControl, "alias=Contacts, restriction=[LINKS]"},
      {"appointment.xml", "cboRegarding", "ComboBox", "Preload", Reader::ComboAtOpen, "preloaded no/no"},
      {"appointment.xml", "chkConfirmed", "CheckBox", "DEFAULT", Reader::Defaults, "value=False"},
      {"appointment.xml", "cmdDeleteFollowUp", "CommandButton", "Action=delete", Reader::ButtonFallback, "deletes"},
      {"appointment.xml", "cmdDeleteFollowUp", "CommandButton", "Folder (linked item)", Reader::LinkedItem,
       "linkField=qvFollowUpEntryID, alias=Tasks"},
      {"journal.xml", "cboResult", "ComboBox", "JOURNAL (list)", Reader::List, "pickList=Result, journal, -> pick list"},
      {"journal.xml", "txtCallNotes", "TextBox", "JOURNAL", Reader::Journal, "journal"},
      {"journal.xml", "txtCallNotes", "TextBox", "HEIGHT", Reader::Defaults, "height=80"},
      {"journal.xml", "ovcContacts", "OVCtl", "Folder", Reader::ViewControl, "alias=Contacts, restriction=[LINKS]"},
      // Opportunity: the other search window, the open command, the contact's
      // hyperlink action, the stages of the sale.
      {"opportunity.xml", "cmdLinkCompany", "CommandButton", "VBFORM=", Reader::Button,
       "vbForm=frmSearchSQL, folder=Companies"},
      {"opportunity.xml", "cmdLinkCompany", "CommandButton", "SourceField", Reader::ReturnFields,
       "qvCompanyName=Acme"},
      {"opportunity.xml", "cmdLinkCompany", "CommandButton", "TargetField", Reader::ReturnFields,
       "qvCompanyName=Acme"},
      {"opportunity.xml", "cmdOpenCompany", "CommandButton", "ITEM=", Reader::Button,
       "action=Open, folder=Companies, item=[cboCompany], filter=CompanyName"},
      {"opportunity.xml", "cmdOpenCompany", "CommandButton", "FILTER=", Reader::Button,
       "action=Open, folder=Companies, item=[cboCompany], filter=CompanyName"},
      {"opportunity.xml", "cmdOpenCompany", "CommandButton", "FOLDER=", Reader::Button,
       "action=Open, folder=Companies, item=[cboCompany], filter=CompanyName"},
      {"opportunity.xml", "txtContact", "TextBox", "Action=HYPERLINK", Reader::HyperlinkAction, "opens the contact"},
      {"opportunity.xml", "txtValue", "TextBox", "WIDTH", Reader::Defaults, "value=0, width=100"},
      {"opportunity.xml", "chkStage1", "CheckBox", "stage 1", Reader::Stage, "stage 1"},
      {"opportunity.xml", "chkStage2", "CheckBox", "stage 2", Reader::Stage, "stage 2"},
      {"opportunity.xml", "chkStage3", "CheckBox", "stage 3", Reader::Stage, "stage 3"},
      {"opportunity.xml", "chkStage4", "CheckBox", "stage 4", Reader::Stage, "stage 4"},
      {"opportunity.xml", "chkStage5", "CheckBox", "stage 5", Reader::Stage, "stage 5"},
      {"opportunity.xml", "chkStage6", "CheckBox", "stage 6", Reader::Stage, "stage 6"},
      {"opportunity.xml", "chkStage7", "CheckBox", "stage 7", Reader::Stage, "stage 7"},
      {"opportunity.xml", "chkStage8", "CheckBox", "stage 8", Reader::Stage, "stage 8"},
      // Users, associations, pick lists.
      {"user.xml", "txtMailName", "TextBox", "To", Reader::FullNameCopy, "copies into FullName"},
      {"user.xml", "ovcUsers", "OVCtl", "Restrict", Reader::ViewControl, "alias=Users, folder only"},
      {"association.xml", "cmdAssociatingEntity", "CommandButton", "Action=open", Reader::ButtonFallback, "opens"},
      {"association.xml", "cmdAssociatingEntity", "CommandButton", "LinkField", Reader::LinkedItem,
       "linkField=qvAssociatingSearchKey"},
      {"association.xml", "cmdAssociatedEntity", "CommandButton", "LinkField", Reader::LinkedItem,
       "linkField=qvAssociatedSearchKey"},
      {"picklist.xml", "lstPickValues", "ListBox", "Field=qvPickValues", Reader::PickValuesList, "the pick values"},
      {"picklist.xml", "lstPickValues", "ListBox", "FIELD", Reader::List, "field=qvPickValues, -> item field"},
      {"picklist.xml", "cmdAdd", "CommandButton", "ACTION", Reader::Button, "action=Add, field=qvPickValues"},
      {"picklist.xml", "cmdAdd", "CommandButton", "FIELD=", Reader::Button, "action=Add, field=qvPickValues"},
      {"picklist.xml", "cmdRemove", "CommandButton", "ACTION", Reader::Button, "action=Remove, field=qvPickValues"},
  };
  return tags;
}

// Every key and test of the Tag table, by the names the rows above use.
const std::set<std::string>& TagTableKeys() {
  static const std::set<std::string> keys = {
      "Preload", "FieldName", "JOURNAL", "DEFAULT", "WIDTH", "HEIGHT", "viewcontrol", "PICKLIST", "FIELDNAME",
      "FIELD", "CONNECTIONSOURCE", "RECORDSET", "BOUNDCOLUMN", "FOLDER", "ALIAS", "SORTED", "RESTRICTION",
      "JOURNAL (list)", "FieldName (rest)", "BoundField", "Folder:alias", "Field=qvPickValues", "stage 1", "stage 2",
      "stage 3", "stage 4", "stage 5", "stage 6", "stage 7", "stage 8", "HyperLink", "To", "confirmphone",
      "Action=HYPERLINK", "Action=open", "Action=delete", "ACTION", "MERGEDATA", "VBFORM=", "SEARCH=", "FOLDER=",
      "ITEM=", "FILTER=", "FIELD=", "Alias", "Folder", "Restriction", "Restrict", "ReturnField", "UpdateField",
      "SourceField", "TargetField", "Link", "LinkKey", "LinkField", "Alias (linked item)", "Folder (linked item)"};
  return keys;
}

class ShippedFormsTest : public TagTableTest {
 protected:
  void SetUp() override {
    TagTableTest::SetUp();
    const outlook::FolderTree tree = outlook::LoadFolderTree(qv::testing::SourcePath("data/folder-set/default-folder-set.xml"));
    std::function<void(const outlook::TreeFolder&)> walk = [&](const outlook::TreeFolder& folder) {
      for (const auto& form : folder.forms) forms.emplace(form.file.substr(form.file.rfind('/') + 1), form.definition);
      for (const auto& sub : folder.folders) walk(sub);
    };
    for (const auto& top : tree.folders) walk(top);
  }

  const outlook::ControlDef* Control(const std::string& form, const std::string& name) const {
    const auto found = forms.find(form);
    if (found == forms.end()) return nullptr;
    for (const outlook::ControlDef* c : found->second.AllControls()) {
      if (c->name == name) return c;
    }
    return nullptr;
  }

  std::map<std::string, outlook::FormDefinition> forms;
};

TEST_F(ShippedFormsTest, EveryKeyOfTheTagTableIsCarriedByAShippedControlAndReadAsMeant) {
  std::set<std::string> carried;
  for (const ShippedTag& t : ShippedTags()) {
    const outlook::ControlDef* c = Control(t.form, t.control);
    ASSERT_NE(c, nullptr) << t.form << " has no control " << t.control;
    EXPECT_EQ(c->kind, t.kind) << t.form << " " << t.control;
    EXPECT_EQ(What(t.reader, c->tag), t.gets) << t.form << " " << t.control << " (" << t.key << "): \"" << c->tag << "\"";
    carried.insert(t.key);
  }
  std::vector<std::string> missing;
  for (const std::string& key : TagTableKeys()) {
    if (!carried.count(key)) missing.push_back(key);
  }
  EXPECT_TRUE(missing.empty()) << "no shipped control carries: " << Joined(missing);
  for (const std::string& key : carried) EXPECT_TRUE(TagTableKeys().count(key)) << key << " is no key of the table";
}

TEST_F(ShippedFormsTest, EveryFolderTheTagsNameIsAFolderOfTheSet) {
  const outlook::FolderTree tree = outlook::LoadFolderTree(qv::testing::SourcePath("data/folder-set/default-folder-set.xml"));
  std::set<std::string> aliases;
  std::function<void(const outlook::TreeFolder&)> walk = [&](const outlook::TreeFolder& folder) {
    for (const auto& m : folder.messages) {
      if (m.messageClass == "IPM.Quorvel.FolderLocation") aliases.insert(m.subject);
    }
    for (const auto& sub : folder.folders) walk(sub);
  };
  for (const auto& top : tree.folders) walk(top);
  for (const auto& [file, form] : forms) {
    for (const outlook::ControlDef* c : form.AllControls()) {
      const ListControlTag list = ReadListControlTag(c->tag);
      std::vector<std::string> named = {list.folder, ReadButtonTag(c->tag).search, ReadButtonTag(c->tag).folder};
      if (c->kind == "OVCtl") named.push_back(ReadViewControlTag(tracer, boxes, c->tag).alias);
      if (list.connectionSource.empty()) named.push_back(ReadLinkedItemTag(tracer, boxes, c->tag).alias);
      for (const std::string& alias : named) {
        if (alias.empty()) continue;
        EXPECT_TRUE(aliases.count(alias)) << file << " " << c->name << " names \"" << alias << "\"";
      }
    }
  }
}

TEST_F(ShippedFormsTest, TheShippedCountriesDatabaseHoldsTheTableTheCompanyFormNames) {
  const outlook::ControlDef* country = Control("company.xml", "cboCountry");
  ASSERT_NE(country, nullptr);
  const ListControlTag t = ReadListControlTag(country->tag);
  auto db = ado::dao::DBEngine::Create()->OpenDatabase(qv::testing::SourcePath("data/" + t.connectionSource), true);
  auto records = db->OpenRecordset(t.recordSource);
  std::vector<std::string> names;
  for (; !records->Eof(); records->MoveNext()) names.push_back(records->Item(Variant(t.boundColumn))->Value().Text());
  ASSERT_GE(names.size(), 10u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Germany"), names.end());
  records->Close();
  db->Close();
}

}  // namespace
}  // namespace qv::controls
