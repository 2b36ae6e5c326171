/*
 * Turns the XML text of a custom form into a FormDefinition and back. ParseFormDefinition reads
 * the form's attributes, its script and its pages, descending through nested controls, and only
 * then checks names and works out the user-defined fields, because both steps need the complete
 * set of controls. LoadFormDefinition puts a bounded file read in front of it, and
 * WriteFormDefinition produces text the parser accepts again, leaving out many values that equal
 * the parser's defaults. A definition is built in a local object and returned at the end, so an
 * error part-way hands the caller nothing.
 */
#include "platform/outlook/form_definition.h"

#include <sstream>
#include <unordered_set>

#include <pugixml.hpp>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/item.h"
#include "platform/windows/regular_file.h"

namespace qv::outlook {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw AutomationError(qv::err::InvalidCall, "Forms", what); }

// Unlike a page or a control, a tab may lack a name. A missing caption falls back to the name,
// while a caption that is present but empty stays empty.
TabDef ReadTab(const pugi::xml_node& n) {
  TabDef t;
  t.name = n.attribute("name").as_string();
  t.caption = n.attribute("caption").as_string(t.name.c_str());
  t.tag = n.attribute("tag").as_string();
  t.tip = n.attribute("tip").as_string();
  t.visible = n.attribute("visible").as_bool(true);
  return t;
}

// `depth` counts the controls this one sits in: 0 for a control on a page.
ControlDef ReadControl(const pugi::xml_node& n, int depth) {
  ControlDef c;
  c.kind = n.attribute("kind").as_string();
  c.name = n.attribute("name").as_string();
  if (c.kind.empty() || c.name.empty()) Bad("A control needs a kind and a name.");
  // Refused before anything inside is read: reading, building and freeing a
  // form all descend through its controls, and no real form nests this deep.
  if (depth >= kFormMaxNesting) {
    // The first control on a page has depth 0, so depths 0 to 31 pass, which makes 32 levels. A
    // control at depth 32 would be the 33rd and ends the whole read.
    Bad("Control " + c.name + " sits inside " + std::to_string(depth) + " other controls; a form's controls nest at most " +
        std::to_string(kFormMaxNesting) + " deep.");
  }
  c.tag = n.attribute("tag").as_string();
  c.caption = n.attribute("caption").as_string();
  c.field = n.attribute("field").as_string();
  c.left = n.attribute("left").as_double();
  c.top = n.attribute("top").as_double();
  c.width = n.attribute("width").as_double();
  c.height = n.attribute("height").as_double();
  // Only the size is checked: a left or top below zero is accepted, and a missing size reads as 0.
  if (c.width < 0 || c.height < 0) Bad("Control " + c.name + " has a negative size.");
  // Each kind of child goes to its own list, so file order is kept within a kind but not between
  // kinds. Elements with other names are passed over without an error.
  for (auto child : n.children()) {
    std::string tag = child.name();
    if (tag == "item") c.items.push_back(child.text().as_string());
    else if (tag == "property") {
      const std::string name = child.attribute("name").as_string();
      // Trimming serves the test alone: a name of blanks is refused, but an accepted name is
      // stored as written.
      if (vb::Trim(name).empty()) Bad("A property of control " + c.name + " needs a name.");
      c.properties.emplace_back(name, child.attribute("value").as_string());
    }
    else if (tag == "control") c.children.push_back(ReadControl(child, depth + 1));
    else if (tag == "tab") c.tabs.push_back(ReadTab(child));
  }
  return c;
}

void WriteControl(pugi::xml_node parent, const ControlDef& c) {
  auto n = parent.append_child("control");
  n.append_attribute("kind") = c.kind.c_str();
  n.append_attribute("name") = c.name.c_str();
  if (!c.tag.empty()) n.append_attribute("tag") = c.tag.c_str();
  if (!c.caption.empty()) n.append_attribute("caption") = c.caption.c_str();
  if (!c.field.empty()) n.append_attribute("field") = c.field.c_str();
  // A zero is left out because the reader takes a missing number as 0; the same holds for the
  // empty texts above.
  if (c.left != 0) n.append_attribute("left") = c.left;
  if (c.top != 0) n.append_attribute("top") = c.top;
  if (c.width != 0) n.append_attribute("width") = c.width;
  if (c.height != 0) n.append_attribute("height") = c.height;
  for (const auto& [name, value] : c.properties) {
    auto property = n.append_child("property");
    property.append_attribute("name") = name.c_str();
    property.append_attribute("value") = value.c_str();
  }
  for (const auto& i : c.items) n.append_child("item").text() = i.c_str();
  for (const auto& child : c.children) WriteControl(n, child);
  for (const auto& t : c.tabs) {
    auto tab = n.append_child("tab");
    if (!t.name.empty()) tab.append_attribute("name") = t.name.c_str();
    // Written even when empty: without the attribute, the reader would put the tab's name in its
    // place.
    tab.append_attribute("caption") = t.caption.c_str();
    if (!t.tag.empty()) tab.append_attribute("tag") = t.tag.c_str();
    if (!t.tip.empty()) tab.append_attribute("tip") = t.tip.c_str();
    if (!t.visible) tab.append_attribute("visible") = false;
  }
}

// Puts a control ahead of the controls inside it, so a frame holding two boxes gives frame, first
// box, second box.
void Collect(const ControlDef& c, std::vector<const ControlDef*>& out) {
  out.push_back(&c);
  for (const auto& child : c.children) Collect(child, out);
}

}  // namespace

// The pointers lead into this definition's own vectors. They are good only while the definition
// lives and its pages and controls are not added to, removed or moved.
std::vector<const ControlDef*> FormDefinition::AllControls() const {
  std::vector<const ControlDef*> out;
  for (const auto& p : pages) {
    for (const auto& c : p.controls) Collect(c, out);
  }
  return out;
}

// Controls of that name without a field are passed over, so an unbound control gives the same
// empty result as an unknown name.
std::optional<std::string> FormDefinition::BoundField(const std::string& controlName) const {
  for (const auto* c : AllControls()) {
    if (EqualsNoCase(c->name, controlName) && !c->field.empty()) return c->field;
  }
  return std::nullopt;
}

FormDefinition ParseFormDefinition(const std::string& xmlText) {
  pugi::xml_document doc;
  auto result = doc.load_string(xmlText.c_str());
  if (!result) Bad(std::string("Not a form definition: ") + result.description() + " at offset " + std::to_string(result.offset));
  auto form = doc.child("form");
  if (!form) Bad("Not a form definition: no <form> element.");
  FormDefinition d;
  d.messageClass = form.attribute("messageClass").as_string();
  // The prefix is compared with regard to case and only at the start: "IPM.Contact.Customer"
  // passes, "ipm.contact.customer" does not.
  if (d.messageClass.rfind("IPM.", 0) != 0) Bad("The form's message class must begin with \"IPM.\".");
  d.name = form.attribute("name").as_string();
  d.displayName = form.attribute("displayName").as_string(d.name.c_str());
  d.category = form.attribute("category").as_string();
  d.categorySub = form.attribute("categorySub").as_string();
  d.comment = form.attribute("comment").as_string();
  d.version = form.attribute("version").as_string();
  d.scriptText = form.child("script").text().as_string();
  for (auto page : form.children("page")) {
    PageDef p;
    p.name = page.attribute("name").as_string();
    if (p.name.empty()) Bad("A page needs a name.");
    p.caption = page.attribute("caption").as_string(p.name.c_str());
    p.visible = page.attribute("visible").as_bool(true);
    for (auto c : page.children("control")) p.controls.push_back(ReadControl(c, 0));
    d.pages.push_back(std::move(p));
  }
  // Names are compared without regard to case, through sets of their lower-
  // case forms: a form with many controls or fields is read in time linear
  // in its size.
  std::unordered_set<std::string> names;
  // Runs after the last page is read, so a name used on two pages, or on a page and inside a
  // frame, is caught, and the collected pointers stay valid.
  for (const auto* c : d.AllControls()) {
    if (!names.insert(LowerAscii(c->name)).second) Bad("Two controls are named " + c->name + ".");
  }
  std::unordered_set<std::string> listed;
  for (auto u : form.children("userProperty")) {
    // A missing type reads as 1, a text field.
    FormUserProperty f{u.attribute("name").as_string(), u.attribute("type").as_int(1)};
    if (vb::Trim(f.name).empty() || f.name.find_first_of("[]") != std::string::npos) {
      Bad("A user property needs a name without \"[\" or \"]\".");
    }
    if (!listed.insert(LowerAscii(f.name)).second) Bad("Two user properties are named " + f.name + ".");
    d.userProperties.push_back(std::move(f));
  }
  // Fields are derived only when the file lists none; a single userProperty element turns this
  // off, and bound fields it leaves out are not added.
  if (!form.child("userProperty")) {
    const ItemKind kind = KindFromMessageClass(d.messageClass);
    for (const auto* c : d.AllControls()) {
      // Adding each derived field to `listed` gives one entry per field. With a check box bound to
      // qvActive and a later text box bound to QVACTIVE, the check box comes first and the field
      // gets type 6.
      if (c->field.empty() || listed.count(LowerAscii(c->field)) || FindProperty(c->field, kind, 12)) continue;
      const bool yesNo = EqualsNoCase(c->kind, "CheckBox") || EqualsNoCase(c->kind, "Forms.CheckBox.1");
      listed.insert(LowerAscii(c->field));
      d.userProperties.push_back({c->field, yesNo ? 6 : 1});
    }
  }
  return d;
}

FormDefinition LoadFormDefinition(const std::string& path) {
  win::RegularFileRead read = win::ReadRegularFile(path, kMaxFormFileBytes);
  // A missing file has its own error number, so callers can tell it from a file that exists but is
  // refused.
  if (read.failure == win::RegularFileRead::Failure::Missing) {
    throw AutomationError(qv::err::FileNotFound, "Forms", "File not found: " + path);
  }
  if (!read.Ok()) Bad("The form file " + path + " " + read.Why() + ".");
  return ParseFormDefinition(read.bytes);
}

std::string WriteFormDefinition(const FormDefinition& d) {
  pugi::xml_document doc;
  auto form = doc.append_child("form");
  form.append_attribute("messageClass") = d.messageClass.c_str();
  form.append_attribute("name") = d.name.c_str();
  form.append_attribute("displayName") = d.displayName.c_str();
  if (!d.category.empty()) form.append_attribute("category") = d.category.c_str();
  if (!d.categorySub.empty()) form.append_attribute("categorySub") = d.categorySub.c_str();
  if (!d.comment.empty()) form.append_attribute("comment") = d.comment.c_str();
  if (!d.version.empty()) form.append_attribute("version") = d.version.c_str();
  // A CDATA section lets script characters such as < and & stand unescaped in the file.
  if (!d.scriptText.empty()) form.append_child("script").append_child(pugi::node_cdata).set_value(d.scriptText.c_str());
  for (const auto& p : d.pages) {
    auto page = form.append_child("page");
    page.append_attribute("name") = p.name.c_str();
    page.append_attribute("caption") = p.caption.c_str();
    if (!p.visible) page.append_attribute("visible") = false;
    for (const auto& c : p.controls) WriteControl(page, c);
  }
  // With an empty list no element is written, and reading the text back derives the fields from
  // the bound controls.
  for (const auto& u : d.userProperties) {
    auto node = form.append_child("userProperty");
    node.append_attribute("name") = u.name.c_str();
    node.append_attribute("type") = u.type;
  }
  std::ostringstream out;
  doc.save(out, "  ");
  return out.str();
}

}  // namespace qv::outlook
