/*
 * Runs the mail bar's buttons on the item of the window they were clicked in. RegisterRows hands
 * the dispatcher one row per command, and a row calls its method here with the click. The methods
 * reach the item and the list controls through the owner's wrapper. A step that fails gives a
 * fallback value or is skipped, and the next one still runs.
 */
#include "addin/commands/mail_bar_commands.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::commands {

namespace {

runtime::WrapperFace* MailBarFace(const Variant& owner) { return runtime::AsAddinObject<runtime::WrapperFace>(owner); }

// Nothing stands both for an owner that is no wrapper and for an item that cannot be read.
Variant MailBarItem(const Variant& owner) {
  auto* face = MailBarFace(owner);
  if (!face) return Variant::Nothing();
  return ValueOr([&] { return face->ClassItem(); }, Variant::Nothing());
}

// The wrapper's Controls; Nothing when it has none.
Variant MailBarControls(const Variant& owner) {
  auto* face = MailBarFace(owner);
  if (!face || !face->Answers(runtime::WrapperMember::Controls)) return Variant::Nothing();
  return ValueOr([&] { return face->Controls(); }, Variant::Nothing());
}

// The list control a control wrapper wraps.
Variant MailBarListOf(const Variant& controlClass) {
  // Control wrappers answer through the same face as item wrappers; here ClassItem gives the
  // control.
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(controlClass);
  if (!face) return Variant::Nothing();
  return ValueOr([&] { return face->ClassItem(); }, Variant::Nothing());
}

}  // namespace

void MailBarCommands::RegisterRows(GeneralDispatcher& dispatcher) {
  // The rows are members that refer back to this object, so it must live as long as the dispatcher
  // may run them.
  dispatcher.Register(ChainCommandName::kLinkToQuorvel, linkToQuorvel);
  dispatcher.Register(ChainCommandName::kRefreshContacts, refreshContacts);
  dispatcher.Register(ChainCommandName::kRefreshRecipients, refreshRecipients);
  dispatcher.Register(ChainCommandName::kFlagPrivate, flagPrivate);
  dispatcher.Register(ChainCommandName::kSaveAttachments, saveAttachments);
  dispatcher.Register(ChainCommandName::kLoadRecipients, loadRecipients);
}

void MailBarCommands::LinkToQuorvel(DispatchClick& dispatch) {
  const Variant owner = dispatch.click.Owner();
  const Variant item = MailBarItem(owner);
  // A mail just saved may not answer its EntryID at the first read.
  std::string entryId = ValueOr([&] { return n_.services.SafeEntryID(item); }, std::string());
  if (entryId.empty()) entryId = ValueOr([&] { return n_.services.SafeEntryID(item); }, std::string());
  // The status window another operation shows is that operation's to close.
  const bool statusShownBefore = ValueOr([&] { return n_.status.Loaded(); }, false);
  // A mail with an EntryID is linked as incoming, through its wrapper; one still without it after
  // two reads is linked as outgoing, by the item itself.
  if (!entryId.empty()) {
    Try([&] { n_.services.LinkIncomingEmail(owner); });
  } else {
    Try([&] { n_.services.LinkOutgoingEmail(item); });
  }
  if (!statusShownBefore) Try([&] { n_.status.Unload(); });
  auto* face = MailBarFace(owner);
  if (face && face->Answers(runtime::WrapperMember::AskCopy)) Try([&] { face->SetAskCopy(true); });
}

void MailBarCommands::RefreshList(DispatchClick& dispatch, const std::string& listTag) {
  const Variant owner = dispatch.click.Owner();
  const Variant controls = MailBarControls(owner);
  if (!controls.HoldsObject()) return;
  const Variant list = ValueOr([&] { return n_.services.ControlClassByTag(controls, listTag); }, Variant::Nothing());
  // Filling comes first, so a hidden list appears with its contacts already in it.
  if (list.HoldsObject()) Try([&] { n_.services.FillPrimaryContacts(MailBarItem(owner), list); });
  Try([&] { LetMember(MailBarListOf(list), "Visible", Variant(true)); });
  // The list now shows what the button would fetch.
  Try([&] { LetMember(dispatch.click.Button(), "Visible", Variant(false)); });
}

void MailBarCommands::FlagPrivate(DispatchClick& dispatch) {
  const Variant item = MailBarItem(dispatch.click.Owner());
  const Variant& button = dispatch.click.control;
  // Read once before the write, so all three settings follow the same old value. From 2 the item
  // goes to 0, the button up and the caption to "Flag Private"; from 0, another value or an
  // unreadable one it goes to 2, the button down and the caption to "Flag Normal". The caption
  // names what the next click does.
  const bool wasPrivate =
      ValueOr([&] { return GetMember(item, "Sensitivity").ToLong() == kSensitivityPrivate; }, false);
  Try([&] { LetMember(item, "Sensitivity", Variant::Long(wasPrivate ? kSensitivityNormal : kSensitivityPrivate)); });
  Try([&] { LetMember(button, "State", Variant::Long(wasPrivate ? kButtonUp : kButtonDown)); });
  Try([&] {
    LetMember(button, "Caption", Variant(n_.translator.Translate(wasPrivate ? "Flag Private" : "Flag Normal")));
  });
}

void MailBarCommands::SaveAttachments(DispatchClick& dispatch) {
  const Variant item = MailBarItem(dispatch.click.Owner());
  Try([&] { n_.services.RemoveAttachments(item); });
  // The client's own attachment saving does not run as well.
  dispatch.click.cancelDefault = true;
  // Both flags are set even when the removal raised an error, because the Try above passes it
  // over.
  dispatch.leave = true;
}

void MailBarCommands::LoadRecipients(DispatchClick& dispatch) {
  const Variant owner = dispatch.click.Owner();
  const Variant controls = MailBarControls(owner);
  if (!controls.HoldsObject()) return;
  const bool statusShownBefore = ValueOr([&] { return n_.status.Loaded(); }, false);
  // The texts are set before the window shows, and the message pump lets it paint before the
  // filling starts. A status window already loaded keeps its own text and is left open at the end.
  if (!statusShownBefore) {
    Try([&] { n_.status.SetCaption(n_.translator.Translate("Quorvel")); });
    Try([&] { n_.status.SetStatusLine(n_.translator.Translate("Loading Recipients...")); });
    Try([&] { n_.status.ShowModeless(); });
    Try([&] { n_.services.DoEvents(); });
  }
  const Variant list =
      ValueOr([&] { return n_.services.ControlClassByTag(controls, "Recipients"); }, Variant::Nothing());
  Try([&] { LetMember(MailBarListOf(list), "Enabled", Variant(true)); });
  if (list.HoldsObject()) Try([&] { n_.services.FillPrimaryContacts(MailBarItem(owner), list); });
  if (!statusShownBefore) Try([&] { n_.status.Unload(); });
}

}  // namespace qv::commands
