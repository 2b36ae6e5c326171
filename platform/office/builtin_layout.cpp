#include "platform/office/builtin_layout.h"

#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbar.h"
#include "platform/office/constants.h"
#include "platform/office/popup.h"

namespace qv::office {

namespace {

using Contexts = std::vector<std::string>;

BuiltInControl Button(std::int32_t id, std::string caption, std::string action, Contexts contexts = {},
                      bool beginGroup = false) {
  BuiltInControl c;
  c.id = id;
  c.type = mso::ControlButton;
  c.caption = std::move(caption);
  c.action = std::move(action);
  c.contexts = std::move(contexts);
  c.beginGroup = beginGroup;
  return c;
}

BuiltInControl Menu(std::int32_t id, std::string caption, std::vector<BuiltInControl> children,
                    Contexts contexts = {}) {
  BuiltInControl c;
  c.id = id;
  c.type = mso::ControlPopup;
  c.caption = std::move(caption);
  c.children = std::move(children);
  c.contexts = std::move(contexts);
  return c;
}

BuiltInBar Bar(std::string name, std::int32_t barType, std::int32_t position, bool visible,
               std::vector<BuiltInControl> controls) {
  return BuiltInBar{std::move(name), barType, position, visible, std::move(controls)};
}

// Item kinds by message class, for the controls that only some windows show.
const Contexts kContactFolders = {"IPM.Contact*", "IPM.DistList*"};
const Contexts kContactOrCalendar = {"IPM.Contact*", "IPM.DistList*", "IPM.Appointment*"};
const Contexts kMail = {"IPM.Note*"};
const Contexts kPost = {"IPM.Post*"};
const Contexts kMeeting = {"IPM.Appointment*", "IPM.Schedule*"};
const Contexts kTaskRequest = {"IPM.TaskRequest*"};
const Contexts kAddressed = {"IPM.Note*", "IPM.Appointment*", "IPM.Schedule*", "IPM.TaskRequest*"};
const Contexts kSavedAndClosed = {"IPM.Contact*", "IPM.DistList*", "IPM.Appointment*", "IPM.Task*",
                                  "IPM.Activity*", "IPM.StickyNote*", "IPM.Document*", "IPM.OLE.CLASS*"};
const Contexts kSaveAndNew = {"IPM.Contact*", "IPM.DistList*", "IPM.Appointment*", "IPM.Task*", "IPM.Activity*"};

std::vector<BuiltInControl> EditMenu(std::vector<BuiltInControl> extra) {
  std::vector<BuiltInControl> items = {
      Button(21, "Cu&t", "Cut"),
      Button(19, "&Copy", "Copy"),
      Button(22, "&Paste", "Paste"),
      Button(756, "Select A&ll", "SelectAll", {}, true),
  };
  for (auto& e : extra) items.push_back(std::move(e));
  return items;
}

BuiltInControl HelpMenu() {
  return Menu(30010, "&Help", {Button(984, "Quorvel &Help", "Help")});
}

std::vector<BuiltInBar> ExplorerLayout() {
  return {
      Bar("Menu Bar", mso::BarTypeMenuBar, mso::BarTop, true,
          {
              Menu(30002, "&File",
                   {
                       Menu(30037, "Ne&w",
                            {
                                Button(1757, "&Mail Message", "NewMailMessage"),
                                Button(1099, "&Contact", "NewContact"),
                                Button(1754, "Meeting Re&quest", "NewMeetingRequest"),
                                Button(1100, "&Task", "NewTask"),
                                Button(2006, "Task &Request", "NewTaskRequest"),
                                Button(1990, "&Journal Entry", "NewJournalEntry"),
                            }),
                       Button(2521, "&Print...", "PrintDialog", {}, true),
                       Button(752, "E&xit", "Exit", {}, true),
                   }),
              Menu(30003, "&Edit", EditMenu({})),
              Menu(30004, "&View", {Button(1866, "Fo&lder List", "FolderList")}),
              Menu(30007, "&Tools", {Button(522, "&Options...", "Options")}),
              Menu(30131, "&Actions",
                   {
                       Button(1106, "New &Appointment with Contact", "NewAppointment", kContactOrCalendar),
                       Button(1978, "New &Letter to Contact", "NewLetterToContact", kContactFolders),
                   }),
              HelpMenu(),
          }),
      Bar("Standard", mso::BarTypeNormal, mso::BarTop, true,
          {
              Button(4, "&Print", "Print"),
              Button(478, "&Delete", "Delete"),
              Button(7095, "Send/Re&ceive", "SendReceive", {}, true),
          }),
      Bar("Advanced", mso::BarTypeNormal, mso::BarTop, false,
          {
              Button(1866, "Fo&lder List", "FolderList"),
              Button(2053, "Pre&view Pane", "PreviewPane"),
          }),
      Bar("Web", mso::BarTypeNormal, mso::BarTop, false,
          {
              Button(1017, "&Back", "WebBack"),
              Button(1018, "&Forward", "WebForward"),
          }),
      Bar("Context Menu", mso::BarTypePopup, mso::BarPopup, false,
          {
              Button(5671, "New &Message to Contact", "NewMessageToContact"),
              Button(5433, "New &Appointment with Contact", "NewAppointmentWithContact"),
              Button(1980, "New Meeting &Request to Contact", "NewMeetingRequestToContact"),
              Button(1979, "New &Task for Contact", "NewTaskForContact"),
              Button(5677, "New &Journal Entry for Contact", "NewJournalEntryForContact"),
          }),
  };
}

std::vector<BuiltInBar> InspectorLayout() {
  return {
      Bar("Menu Bar", mso::BarTypeMenuBar, mso::BarTop, true,
          {
              Menu(30002, "&File",
                   {
                       Button(3, "&Save", "Save"),
                       Button(2521, "&Print...", "PrintDialog", {}, true),
                       Button(106, "&Close", "Close", {}, true),
                   }),
              Menu(30003, "&Edit", EditMenu({Button(3273, "Re&vise Contents", "ReviseContents", kPost, true)})),
              Menu(30004, "&View", {Button(2053, "&Header", "ViewHeader")}),
              Menu(30005, "&Insert", {Button(1079, "&File...", "InsertFile")}),
              Menu(30006, "F&ormat", {Button(5565, "&Plain Text", "PlainText")}),
              Menu(30007, "&Tools", {Button(522, "&Options...", "Options")}),
              Menu(30131, "&Actions",
                   {
                       Button(1757, "New &Message to Contact", "NewMessageToContact", kContactFolders),
                       Button(1106, "New &Appointment with Contact", "NewAppointmentWithContact", kContactFolders),
                       Button(1100, "New &Task for Contact", "NewTaskForContact", kContactFolders),
                       Button(1990, "New &Journal Entry for Contact", "NewJournalEntryForContact", kContactFolders),
                       Button(1099, "New &Contact from Same Company", "NewContactFromSameCompany", kContactFolders),
                       Button(5574, "Add Sen&der to Contacts", "AddSenderToContacts", kMail),
                   }),
              HelpMenu(),
          }),
      Bar("Standard", mso::BarTypeNormal, mso::BarTop, true,
          {
              Button(2617, "&Send", "Send", kMail),
              Button(5469, "&Send", "Send", kMeeting),
              Button(1983, "&Send", "Send", kTaskRequest),
              Button(1975, "&Save and Close", "SaveAndClose", kSavedAndClosed),
              Button(2575, "&Post", "Post", kPost),
              Button(2989, "&Save", "Save", kPost),
              Button(1665, "Save and &New", "SaveAndNew", kSaveAndNew),
              Button(4, "&Print", "Print", {}, true),
              Button(361, "Check &Names", "CheckNames", kAddressed, true),
              Button(1086, "&Invite Attendees", "InviteAttendees", kMeeting),
              Button(478, "&Delete", "Delete", {}, true),
          }),
      Bar("Form Design", mso::BarTypeNormal, mso::BarTop, false,
          {
              Button(5588, "&Edit Compose Page", "EditComposePage"),
              Button(5589, "&Publish Form As...", "PublishFormAs"),
          }),
  };
}

std::vector<BuiltInBar> DocumentLayout() {
  return {
      Bar("Menu Bar", mso::BarTypeMenuBar, mso::BarTop, true,
          {
              Menu(30002, "&File", {Button(3, "&Save", "Save"), Button(2521, "&Print...", "PrintDialog", {}, true)}),
              Menu(30003, "&Edit", EditMenu({})),
              HelpMenu(),
          }),
      Bar("Standard", mso::BarTypeNormal, mso::BarTop, true,
          {
              Button(3, "&Save", "Save"),
              Button(4, "&Print", "Print"),
          }),
      Bar("Formatting", mso::BarTypeNormal, mso::BarTop, true,
          {
              Button(113, "&Bold", "Bold"),
              Button(114, "&Italic", "Italic"),
          }),
  };
}

const BuiltInControl* FindIn(const std::vector<BuiltInControl>& controls, std::int32_t id) {
  for (const auto& c : controls) {
    if (c.id == id) return &c;
    if (auto inner = FindIn(c.children, id)) return inner;
  }
  return nullptr;
}

const BuiltInControl* FindInKind(WindowKind kind, std::int32_t id) {
  for (const auto& bar : BuiltInLayout(kind)) {
    if (auto found = FindIn(bar.controls, id)) return found;
  }
  return nullptr;
}

std::string WithoutAmpersands(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '&') out.push_back(c);
  }
  return out;
}

}  // namespace

const std::vector<BuiltInBar>& BuiltInLayout(WindowKind kind) {
  static const std::vector<BuiltInBar> explorer = ExplorerLayout();
  static const std::vector<BuiltInBar> inspector = InspectorLayout();
  static const std::vector<BuiltInBar> document = DocumentLayout();
  switch (kind) {
    case WindowKind::Explorer:
      return explorer;
    case WindowKind::Inspector:
      return inspector;
    case WindowKind::Document:
      return document;
  }
  return explorer;
}

const BuiltInControl* FindBuiltIn(WindowKind kind, std::int32_t id) {
  if (auto own = FindInKind(kind, id)) return own;
  for (auto other : {WindowKind::Explorer, WindowKind::Inspector, WindowKind::Document}) {
    if (auto found = FindInKind(other, id)) return found;
  }
  return nullptr;
}

ControlPtr MakeBuiltIn(const BuiltInControl& def) {
  ControlPtr control;
  if (def.type == mso::ControlPopup) {
    auto popup = std::make_shared<CommandBarPopup>(def.id, true, WithoutAmpersands(def.caption));
    auto bar = popup->Bar();
    for (const auto& child : def.children) bar->Insert(MakeBuiltIn(child), bar->AllControls().size());
    control = popup;
  } else if (def.type == mso::ControlButton) {
    control = std::make_shared<CommandBarButton>(def.id, true);
  } else {
    control = std::make_shared<CommandBarComboBox>(def.type, def.id, true);
  }
  control->SetCaption(def.caption);
  control->SetDefaultAction(def.action);
  control->SetContexts(def.contexts);
  control->SetBeginGroup(def.beginGroup);
  control->SetEnabled(def.enabled);
  return control;
}

void SeedBuiltIns(CommandBarSet& window) {
  auto bars = window.Bars();
  for (const auto& def : BuiltInLayout(window.Kind())) {
    auto bar = std::make_shared<CommandBar>(def.name, true, def.barType, def.position, false);
    bar->SetVisible(def.visible);
    bars->AddTopLevel(bar);
    for (const auto& c : def.controls) bar->Insert(MakeBuiltIn(c), bar->AllControls().size());
  }
}

}  // namespace qv::office
