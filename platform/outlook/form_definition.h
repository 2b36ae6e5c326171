#pragma once
// Custom forms: their definition (what the client's form designer keeps)
// and the file format we load and save them in.
//
// A form-definition file is XML:
//
//   <form messageClass="IPM.Contact.Customer" name="Customer"
//         displayName="Customer" category="Quorvel" categorySub="Contacts"
//         comment="" version="1.0">
//     <script><![CDATA[ Function Item_Open() ... End Function ]]></script>
//     <page name="General" caption="General" visible="true">
//       <control kind="TextBox" name="txtCompany" tag="Company"
//                caption="" field="CompanyName"
//                left="8" top="8" width="120" height="18"/>
//       <control kind="Frame" name="fraDetails" caption="Details">
//         <control kind="CheckBox" name="chkActive" field="qvActive"/>
//       </control>
//       <control kind="ComboBox" name="cboStatus" field="qvStatus">
//         <property name="Style" value="2"/>
//         <item>Open</item>
//         <item>Closed</item>
//       </control>
//       <control kind="MultiPage" name="mpgQVItems" tag="viewcontrol">
//         <tab name="pgContacts" caption="Contacts" tag="Alias=Contacts"
//              tip="Linked contacts"/>
//       </control>
//     </page>
//   </form>
//
//   <userProperty name="qvStatus" type="1"/>   (any number, after the pages)
//
// The userProperty elements are the form's user-defined fields (a new item
// of the form carries them); a file without any gets one for each control
// bound to a field that is no built-in property of the form's item class,
// in control order: a check box's a Yes/No field (6), any other a text (1).
//
// A <property> sets a member of the control by name (its value as text,
// converted as a form's designer would: "2" for a Style) once the control is
// made, in file order, before its items are added.
//
// `kind` is any control kind platform/forms makes ("TextBox", "Label",
// "CommandButton", "CheckBox", "ComboBox", "ListBox", "Frame", "Image",
// "MultiPage", "Forms.TextBox.1" ...). `field` binds the control to an item
// field (a built-in property or a user property); every attribute but
// `kind` and `name` is optional. The <tab> elements of a tab control
// (MultiPage) are its pages, in order (attributes name, caption, tag, tip,
// visible, all optional): a tab control with any gets exactly those pages,
// one without keeps the pages a new tab control has.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::outlook {

// A page of a tab control.
struct TabDef {
  std::string name;
  std::string caption;
  std::string tag;
  std::string tip;  // ControlTipText
  bool visible = true;
};

struct ControlDef {
  std::string kind;
  std::string name;
  std::string tag;
  std::string caption;
  std::string field;  // the bound item field, "" when unbound
  double left = 0, top = 0, width = 0, height = 0;
  std::vector<std::string> items;  // list entries of combo and list boxes
  // Members set by name once the control is made ("Style" = "2"), in order.
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<ControlDef> children;  // controls inside a frame
  std::vector<TabDef> tabs;          // pages of a tab control
};

struct PageDef {
  std::string name;
  std::string caption;
  bool visible = true;
  std::vector<ControlDef> controls;
};

// A user-defined field of the form: a new item of the form carries it.
struct FormUserProperty {
  std::string name;
  std::int32_t type = 1;  // OlUserPropertyType
  bool operator==(const FormUserProperty&) const = default;
};

struct FormDefinition {
  std::string messageClass;
  std::string name;
  std::string displayName;
  std::string category;
  std::string categorySub;
  std::string comment;
  std::string version;
  std::string scriptText;
  std::vector<PageDef> pages;
  // The form's user-defined fields, in order.
  std::vector<FormUserProperty> userProperties;

  // Every control of every page, frames' contents included.
  std::vector<const ControlDef*> AllControls() const;
  // The field a control is bound to, or nothing.
  std::optional<std::string> BoundField(const std::string& controlName) const;
};

// Controls nest (a frame in a frame ...) at most this deep: 32 levels of
// controls, a control on a page being the first. Real forms use a handful;
// a deeper definition is refused as a bad one, before its controls are read,
// so reading, building and freeing a form never descend further.
inline constexpr int kFormMaxNesting = 32;

// A form-definition file is read when it is a regular file of at most this
// many bytes (a device or a pipe is refused, never waited on or read).
inline constexpr std::size_t kMaxFormFileBytes = std::size_t{16} * 1024 * 1024;

// Reads a definition; raises 5 (with the parser's message and the offset)
// for text that is no form definition, and for one whose controls nest
// deeper than kFormMaxNesting or repeat a name. Time and memory are linear
// in the text's size. Nothing is kept from a bad file.
FormDefinition ParseFormDefinition(const std::string& xmlText);
FormDefinition LoadFormDefinition(const std::string& path);
std::string WriteFormDefinition(const FormDefinition& def);

}  // namespace qv::outlook
