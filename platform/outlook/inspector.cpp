/*
 * Runs the window of one item from creation to closing and keeps the collection of open windows.
 * The window holds its item, the collection holds the window, and the item finds its window again
 * when it closes. Show raises the item's Open, which may cancel; closing goes through Item::Close,
 * which calls WindowClosed back once nothing has cancelled it. For a custom form, pages are built
 * on first request and event handlers carry values between bound controls and item fields, with
 * showingValues_ keeping one direction from setting off the other.
 */
#include "platform/outlook/inspector.h"

#include <algorithm>
#include <map>

#include "platform/forms/container.h"
#include "platform/mapi/proptags.h"
#include "platform/forms/form_page.h"
#include "platform/office/window.h"
#include "platform/windows/presenter.h"
#include "platform/outlook/application.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/userprops.h"

namespace qv::outlook {

Inspector::Inspector(SessionRef session, ItemPtr item) : ClientWindow(std::move(session)), item_(std::move(item)) {}

Inspector::~Inspector() = default;

// The window is linked, registered and opened before NewInspector is raised, so a handler finds it
// both in the collection and through the item. The collection's reference keeps it alive if the
// caller drops the result.
std::shared_ptr<Inspector> Inspector::Create(const SessionRef& session, const ItemPtr& item) {
  Session& s = Live(session);
  auto insp = std::make_shared<Inspector>(session, item);
  item->SetInspector(insp);
  s.InspectorList()->Register(insp);
  insp->OpenWindow(office::WindowKind::Inspector, item->MessageClass());
  Args a{Variant(insp)};
  s.InspectorList()->Events().Raise("NewInspector", a);
  return insp;
}

// A deleted item is not asked for its name, since reading its fields raises. A nameless mail in
// design mode gives "Untitled - Message (Design)".
std::string Inspector::ComputeCaption() const {
  std::string text = item_->Deleted() ? std::string() : item_->ShownName();
  std::string caption = (text.empty() ? std::string("Untitled") : text) + " - " + item_->Info().windowName;
  if (readOnly_) caption += " (Read-Only)";
  if (design_) caption += " (Design)";
  return caption;
}

void Inspector::SetReadOnly(bool on) {
  readOnly_ = on;
  RefreshCaption();
}

void Inspector::SetDesignMode(bool on) {
  design_ = on;
  // Outlook shows its "Form Design" toolbar while a form is designed.
  if (Bars() && Bars()->IsOpen()) {
    if (auto bar = Bars()->Bars()->Find("Form Design")) bar->SetVisible(on);
  }
  RefreshCaption();
}

bool Inspector::Show() {
  if (!IsOpen()) return false;
  if (shown_) {
    ActivateWindow();
    return true;
  }
  // An Open handler or Discard can drop the collection's reference; self keeps the object alive
  // until the return.
  auto self = Self<Inspector>();
  Args a{Variant(false)};
  item_->Events().Raise("Open", a);
  if (a[0].ToBool()) {
    Discard();
    return false;
  }
  // A handler may have closed the item, and this window with it, without setting Cancel; such a
  // window must not be shown.
  if (!IsOpen()) return false;
  // Set before the window shows, so a nested Show from a handler merely activates it and does not
  // raise Open twice.
  shown_ = true;
  RefreshCaption();
  ShowWindow();
  ActivateWindow();
  return true;
}

void Inspector::Close(std::int32_t mode) {
  if (!IsOpen()) return;
  // The item's Close event may still cancel, so the window is not taken down here; Item::Close
  // calls WindowClosed when it goes through.
  item_->Close(mode);
}

void Inspector::WindowClosed() {
  // closing_ stays set, so a Deactivate or Close handler that closes the item again ends here and
  // the events are raised once.
  if (closing_ || !IsOpen()) return;
  closing_ = true;
  auto self = Self<Inspector>();
  Session& s = S();
  // Both events come while the window is still open and listed, Deactivate first; only then is it
  // taken down. Unregister may drop the last lasting reference, hence self above.
  if (IsActive()) {
    events_.Raise("Deactivate");
    s.SetActiveWindow(nullptr);
  }
  events_.Raise("Close");
  CloseWindow();
  s.InspectorList()->Unregister(*this);
  s.WindowClosed();
}

void Inspector::Discard() {
  if (!IsOpen()) return;
  auto self = Self<Inspector>();
  Session& s = S();
  CloseWindow();
  s.InspectorList()->Unregister(*this);
  s.WindowClosed();
}

std::shared_ptr<forms::FormPageList> Inspector::ModifiedFormPages() {
  // The pages are kept once built, so a later change of the item's message class does not rebuild
  // them. When BuildPages raises, pages_ stays null and the next call tries again.
  if (pages_) return pages_;
  auto def = S().Forms().SharedFor(item_->MessageClass(), item_->ParentFolder());
  if (!def) {
    pages_ = std::make_shared<forms::FormPageList>();
    pages_->SetParentObject(shared_from_this());
    return pages_;
  }
  pages_ = BuildPages(*def);
  pages_->SetParentObject(shared_from_this());
  // Bound controls show their field and write changes back to the item.
  std::weak_ptr<Item> weakItem = item_;
  // AllControls gives pointers into the definition, which def keeps alive for the loop even if the
  // class is published anew.
  for (const auto* c : def->AllControls()) {
    if (c->field.empty()) continue;
    forms::ControlPtr control;
    for (const auto& page : pages_->Pages()) {
      if ((control = page->FindControl(c->name))) break;
    }
    if (!control) continue;
    std::string field = c->field;
    bound_.push_back({control, field});
    // The handler is kept by the control's own event source, so a strong reference to the control
    // would hold it alive in a circle. The field name is copied because the handler outlives def.
    std::weak_ptr<forms::Control> weakControl = control;
    std::weak_ptr<Inspector> weakWindow = Self<Inspector>();
    bindings_.push_back(control->Events().On("Change", [weakItem, weakControl, weakWindow, field](Args&) {
      auto item = weakItem.lock();
      auto ctl = weakControl.lock();
      if (!item || !ctl) return;
      // Values set by ShowItemValues can raise Change too; writing them back would mark the item
      // changed just by showing it.
      if (auto window = weakWindow.lock(); window && window->showingValues_) return;
      Variant v = ctl->GetValue();
      // A user property wins over a built-in field of the same name, the order ShowItemValues
      // reads in. A name that is neither becomes a new text user property on the first edit.
      if (auto up = item->UserProps()->Find(field)) {
        up->SetValue(v);
      } else if (FindProperty(field, item->Kind(), item->S().Major())) {
        item->SetField(field, v);
      } else {
        item->UserProps()->Add(field, olText, false, 0)->SetValue(v);
      }
    }));
  }
  ShowItemValues();
  std::weak_ptr<Inspector> weakWindow = Self<Inspector>();
  for (const char* event : {"PropertyChange", "CustomPropertyChange"}) {
    bindings_.push_back(item_->Events().On(event, [weakWindow](Args&) {
      if (auto window = weakWindow.lock()) window->ShowItemValues();
    }));
  }
  return pages_;
}

namespace {

// Whether a control showing `shown` already shows `value`, as the texts
// they give: two texts are compared in place, as Text() would copy each
// (three times), and a window refreshes a dozen controls at every change.
bool ShowsSameText(const Variant& shown, const Variant& value) {
  // Get gives null for a Variant of another type, so a mixed pair falls through to the comparison
  // by text.
  const std::string* a = shown.Get<std::string>();
  const std::string* b = value.Get<std::string>();
  if (a != nullptr && b != nullptr) return *a == *b;
  return shown.Text() == value.Text();
}

}  // namespace

void Inspector::ShowItemValues() {
  // Setting a control can run handlers that change the item, which brings its change event back
  // here; the flag ends that nested call.
  if (showingValues_) return;
  showingValues_ = true;
  for (const auto& b : bound_) {
    auto control = b.control.lock();
    if (!control) continue;
    try {
      // A user property of the field's name first, else the item's own
      // field; a field the item does not have leaves the control as it is.
      std::optional<Variant> own = UserProperties::ValueOf(*item_, b.field);
      Variant v = own ? *std::move(own) : item_->GetField(b.field);
      if (!ShowsSameText(control->GetValue(), v)) control->SetValue(v);
    } catch (const AutomationError&) {
    }
  }
  showingValues_ = false;
}

void Inspector::RunDefaultAction(const office::DefaultActionRecord& action) {
  Session& s = S();
  const std::string& a = action.action;
  // Held locally, as closing the window can release the window's own reference.
  auto item = item_;
  if (a == "Save") {
    item->Save();
  } else if (a == "SaveAndClose") {
    item->Save();
    // After a successful Save the item counts as saved, so this raises Close and ends the window
    // without saving twice.
    Close(olSave);
  } else if (a == "Close") {
    Close(olPromptForSave);
  } else if (a == "Send" || a == "Post") {
    item->Send();
  } else if (a == "SaveAndNew") {
    item->Save();
    // The folder is fetched before the item closes; an item without one gets no successor. The new
    // item takes the same message class and so the same form.
    auto folder = item->ParentFolder();
    Close(olSave);
    if (folder) {
      auto items = std::make_shared<Items>(session_, folder);
      items->Add(Variant(item->MessageClass()))->Display();
    }
  } else if (a == "Delete") {
    item->Delete();
  } else if (a == "Print") {
    item->PrintOut();
  } else if (a == "CheckNames") {
    item->RecipientList()->ResolveAll();
  } else if (a == "InsertFile") {
    win::FileDialogRequest req;
    req.title = "Insert File";
    if (auto chosen = win::ShowFileDialog(req)) {
      for (const auto& f : chosen->files) item->AttachmentList()->Add(Variant(f), olByValue, 0, "");
    }
  } else if (a == "AddSenderToContacts") {
    AddSenderToContacts();
  } else {
    s.RecordAction("Inspector: " + a);
  }
}

void Inspector::AddSenderToContacts() {
  // The client's own contact of a read mail's sender: new, unsaved, in the
  // user's Contacts, shown in its window.
  auto contacts = DefaultFolder(S(), olFolderContacts);
  if (!contacts) return;
  // Read from the message itself: the client's own command does not go
  // through the object model a script sees, whose SenderEmailAddress the
  // older clients (before 11.0) do not have.
  const std::string name = item_->Message()->GetString(mapi::tags::PR_SENDER_NAME);
  const std::string address = item_->Message()->GetString(mapi::tags::PR_SENDER_EMAIL_ADDRESS);
  auto contact = std::make_shared<Items>(session_, contacts)->Add(Variant("IPM.Contact"));
  const Variant made{ObjectPtr(contact)};
  // FullName goes first: setting the address builds its display name as "Full Name (address)" from
  // what the contact holds at that moment. Both go through the member setters, which also split
  // the name into its parts.
  LetMember(made, "FullName", Variant(name));
  LetMember(made, "Email1Address", Variant(address));
  contact->Display();
}


namespace {

MemberTable BuildInspectorTable(int version) {
  MemberTable m;
  m.Property<Inspector>("Application", [](Inspector& i) { return Variant(i.S().App()); });
  m.Property<Inspector>("Class", [](Inspector&) { return Variant::Long(olInspector); });
  m.Property<Inspector>("Session", [](Inspector& i) { return Variant(i.S().Namespace()); });
  m.Property<Inspector>("Parent", [](Inspector& i) { return Variant(i.S().App()); });
  m.Property<Inspector>("Caption", [](Inspector& i) { return Variant(i.Caption()); });
  m.ObjectProperty<Inspector>("CommandBars", [](Inspector& i) { return i.CommandBarsObject(); });
  m.ObjectProperty<Inspector>("CurrentItem", [](Inspector& i) { return Variant(i.CurrentItem()); });
  m.Property<Inspector>("EditorType", [](Inspector& i) { return Variant(std::int32_t{i.IsWordMail() ? 4 : 1}); });
  m.Method<Inspector>("IsWordMail", [](Inspector& i, Args& a) {
    ArgCount(a, 0, 0, "IsWordMail");
    return Variant(i.IsWordMail());
  });
  m.ObjectProperty<Inspector>("WordEditor", [](Inspector&) { return Variant::Nothing(); });
  m.ObjectProperty<Inspector>("ModifiedFormPages", [](Inspector& i) {
    return Variant(std::static_pointer_cast<Object>(i.ModifiedFormPages()));
  });
  m.Property<Inspector>("WindowState", [](Inspector& i) { return Variant(i.WindowState()); },
                        [](Inspector& i, const Variant& v) { i.SetWindowState(v.ToLong()); });
  // Each of the four bounds setters passes the other three back as they are, so setting Left moves
  // the window without resizing it.
  m.Property<Inspector>("Left", [](Inspector& i) { return Variant::Long(i.Left()); },
                        [](Inspector& i, const Variant& v) { i.SetBounds(v.ToLong(), i.Top(), i.Width(), i.Height()); });
  m.Property<Inspector>("Top", [](Inspector& i) { return Variant::Long(i.Top()); },
                        [](Inspector& i, const Variant& v) { i.SetBounds(i.Left(), v.ToLong(), i.Width(), i.Height()); });
  m.Property<Inspector>("Width", [](Inspector& i) { return Variant::Long(i.Width()); },
                        [](Inspector& i, const Variant& v) { i.SetBounds(i.Left(), i.Top(), v.ToLong(), i.Height()); });
  m.Property<Inspector>("Height", [](Inspector& i) { return Variant::Long(i.Height()); },
                        [](Inspector& i, const Variant& v) { i.SetBounds(i.Left(), i.Top(), i.Width(), v.ToLong()); });
  m.Method<Inspector>("Activate", [](Inspector& i, Args& a) {
    ArgCount(a, 0, 0, "Activate");
    // A window not yet shown goes through Show, so the item's Open is raised and can still cancel.
    if (i.Shown()) i.ActivateWindow();
    else i.Show();
    return Variant();
  });
  m.Method<Inspector>("Display", [](Inspector& i, Args& a) {
    ArgCount(a, 0, 1, "Display");
    i.Show();
    return Variant();
  });
  m.Method<Inspector>("Close", [](Inspector& i, Args& a) {
    ArgCount(a, 1, 1, "Close");
    i.Close(a[0].ToLong());
    return Variant();
  });
  m.Method<Inspector>("SetCurrentFormPage", [](Inspector& i, Args& a) {
    ArgCount(a, 1, 1, "SetCurrentFormPage");
    i.SetCurrentPage(a[0].ToString());
    return Variant();
  });
  m.Method<Inspector>("ShowFormPage", [](Inspector& i, Args& a) {
    ArgCount(a, 1, 1, "ShowFormPage");
    if (auto p = i.ModifiedFormPages()->Find(a[0].ToString())) p->SetVisible(true);
    return Variant();
  });
  m.Method<Inspector>("HideFormPage", [](Inspector& i, Args& a) {
    ArgCount(a, 1, 1, "HideFormPage");
    if (auto p = i.ModifiedFormPages()->Find(a[0].ToString())) p->SetVisible(false);
    return Variant();
  });
  (void)version;
  m.Default("Caption");
  return m;
}

}  // namespace

// One table is built per major version and kept in a map, whose elements do not move when others
// are added, so the returned reference stays good. A window whose session is gone uses version 11.
const MemberTable& Inspector::Members() const {
  static std::map<int, MemberTable> tables;
  int v = 11;
  if (auto s = session_.lock()) v = s->Major();
  auto it = tables.find(v);
  if (it == tables.end()) it = tables.emplace(v, BuildInspectorTable(v)).first;
  return it->second;
}

// ----- Inspectors ---------------------------------------------------------------------------

std::shared_ptr<Inspector> Inspectors::Item(long index) const {
  // Item(1) is list_[0]; 0 and Count + 1 both raise.
  if (index < 1 || index > Count()) Fail(err::Exception, text::kArrayIndex);
  return list_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Inspector> Inspectors::Add(const ItemPtr& item) {
  if (!item) Raise(qv::err::ObjectRequired, "Inspectors.Add");
  // An item has one open window at a time, so an open one is returned and NewInspector is not
  // raised again.
  if (auto insp = item->OpenInspector(); insp && insp->IsOpen()) return insp;
  return Inspector::Create(session_, item);
}

void Inspectors::Unregister(const Inspector& inspector) {
  list_.erase(std::remove_if(list_.begin(), list_.end(), [&](const auto& i) { return i.get() == &inspector; }),
              list_.end());
}

std::vector<Variant> Inspectors::Enumerate() {
  // The copy holds its own references, so a loop that closes windows does not disturb the
  // enumeration.
  std::vector<Variant> out;
  for (const auto& i : list_) out.emplace_back(i);
  return out;
}

const MemberTable& Inspectors::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Inspectors>("Count", [](Inspectors& i) { return Variant::Long(i.Count()); });
    m.Property<Inspectors>("Class", [](Inspectors&) { return Variant::Long(olInspectors); });
    m.Method<Inspectors>("Item", [](Inspectors& i, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(i.Item(a[0].ToLong()));
    });
    m.Method<Inspectors>("Add", [](Inspectors& i, Args& a) {
      ArgCount(a, 1, 1, "Add");
      auto item = AsItem(a[0]);
      if (!item) Raise(qv::err::TypeMismatch, "Inspectors.Add");
      return Variant(i.Add(item));
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
