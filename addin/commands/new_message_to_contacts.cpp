/*
 * Gathers recipients from the selected items one at a time, then fills, resolves and shows a
 * single mail. An item that fails a test or raises an error drops out alone, and the mail opens
 * with whoever remains, even with nobody. The mail object takes the links and the To line, while
 * its safe counterpart is used to resolve the names. An empty or unreadable selection goes to the
 * built-in control instead.
 */
#include "addin/commands/new_message_to_contacts.h"

#include "addin/commands/button_click.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

// Searches by id alone, the type being left missing. The result may hold no object, so callers
// test it before Execute.
Variant NewMessageBuiltIn(const Variant& window, std::int32_t id) {
  return CallMember(GetMember(window, "CommandBars"), "FindControl", {Variant::Missing(), Variant::Long(id)});
}

}  // namespace

std::string WithoutSmtpPrefix(const std::string& address) {
  return vb::Replace(address, "SMTP:", "", 1, -1, vb::CompareMode::Text);
}

void NewMessageToContacts::Run(DispatchClick& dispatch) {
  const Variant owner = dispatch.click.Owner();
  bool hasPages = false;
  const Variant view = CurrentViewControl(pages_, owner, hasPages);
  if (!view.HoldsObject()) return;
  const Variant tab = ValueOr([&] { return pages_.TabPages(owner); }, Variant::Nothing());
  const Variant selected = ValueOr([&] { return session_.ViewControlItems(view); }, Variant::Nothing());
  // A selection that cannot be read counts as 0 and so takes the built-in path too.
  const std::int32_t count = ValueOr([&] { return GetMember(selected, "Count").ToLong(); }, 0);
  if (count < 1) {
    RunBuiltIn(owner);
    return;
  }
  const Variant mail = ValueOr([&] { return session_.NewMail(); }, Variant::Nothing());
  if (!mail.HoldsObject()) return;
  const Variant safeMail = ValueOr([&] { return session_.SafeItem(mail); }, Variant::Nothing());
  const std::string alias = ValueOr([&] { return session_.TabFolderAlias(tab); }, std::string());

  std::string recipients;
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] {
      const Variant item = CallMember(selected, "Item", {Variant::Long(i)});
      if (!item.HoldsObject()) return;
      const Variant safe = session_.SafeItem(item);
      if (!safe.HoldsObject()) return;
      const std::string address = ValueOr([&] { return GetMember(safe, "Email1Address").ToString(); }, std::string());
      if (address.empty()) return;
      // Only contacts the system finds by their address become recipients.
      const Variant contact = session_.FindContactByEMailAddress(address, alias);
      if (!contact.HoldsObject()) return;
      // The two link steps are guarded apart from each other and from the recipient: a contact
      // that cannot be linked is still addressed.
      Try([&] { session_.AddLink(mail, contact); });
      Try([&] { session_.AddPrimaryLinks(mail, contact); });
      // The separator goes before each address, so two contacts A and B give ";A;B".
      recipients += ";" + WithoutSmtpPrefix(address);
    });
  }
  // Writing the To line is not guarded (reading addresses is): the mail
  // takes it itself, and its safe item resolves the names.
  Try([&] { LetMember(mail, "To", Variant(recipients)); });
  Try([&] { pages_.DoEvents(); });
  Try([&] { CallMember(GetMember(safeMail, "Recipients"), "ResolveAll"); });
  Try([&] { CallMember(mail, "Display"); });
  // The names are checked by the new mail's own window, whichever window
  // is active by now.
  Try([&] {
    const Variant checkNames = NewMessageBuiltIn(GetMember(mail, "GetInspector"), kCheckNamesId);
    if (checkNames.HoldsObject()) CallMember(checkNames, "Execute");
  });
}

void NewMessageToContacts::RunBuiltIn(const Variant& owner) {
  // The owner must wrap an item, but the control itself is looked up in the client's active
  // window, not through the owner.
  if (!runtime::WrapperClassItem(owner).HoldsObject()) return;
  Try([&] {
    const Variant control = NewMessageBuiltIn(session_.ActiveInspector(), kNewMessageToContactId);
    if (control.HoldsObject()) CallMember(control, "Execute");
  });
}

}  // namespace qv::commands
