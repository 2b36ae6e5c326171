/*
 * Acts on the tab pages of an item window from two button clicks. One leaves a "Toggle" request in
 * the shared session state and then initialises the page control again; the other derives a folder
 * alias, gets the window's item saved if it has no EntryID, and opens a search window on that
 * folder. Both start from the click's owner wrapper and end quietly when it lacks what they need.
 */
#include "addin/commands/tab_page_commands.h"

#include "addin/commands/item_window_new_items.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

std::string TabPageTextOf(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).Text(); }, std::string());
}

// Every occurrence of `what` (any case) taken out of `text`.
std::string TabPageWithout(std::string text, const std::string& what) {
  const std::string lowerWhat = vb::LCase(what);
  // Lowered again on each pass because erasing shifts the positions. `what` must not be empty: an
  // empty string is found at 0 every time and the loop would not end.
  for (std::size_t at; (at = vb::LCase(text).find(lowerWhat)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

}  // namespace

Variant TabControlOf(const Variant& itemWrapper) {
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(itemWrapper);
  if (!face || !face->Answers(runtime::WrapperMember::Controls)) return Variant::Nothing();
  const Variant controls = ValueOr([&] { return face->Controls(); }, Variant::Nothing());
  if (!controls.HoldsObject()) return Variant::Nothing();
  for (const Variant& member : ValueOr([&] { return controls.AsObject()->Enumerate(); }, std::vector<Variant>())) {
    if (member.HoldsObject() && TypeNameOf(member) == "clsMultiPage") return member;
  }
  return Variant::Nothing();
}

std::string SearchAliasFromCaption(modQVL::ExecutionLog& tracer, const std::string& caption) {
  // Has to go before the bare "&": otherwise "&Link Company" would become "Link Company" and the
  // word would stay in the alias.
  std::string rest = TabPageWithout(caption, "&Link ");
  rest = TabPageWithout(rest, "&");
  rest = TabPageWithout(rest, "-");
  if (rest.empty()) return {};
  return modQVL::Plural(tracer, rest);
}

void DirectViewToggle::Run(DispatchClick& dispatch) {
  const Variant tabs = TabControlOf(dispatch.click.Owner());
  // A form without tab pages: nothing to switch, and no request is left
  // for a page change that will not come.
  if (!tabs.HoldsObject()) return;
  state_.ActivityState = Variant(std::string("Toggle"));
  Try([&] { views_.InitMultiPage(tabs); });
}

bool TabPageSearch::SavedFirst(DispatchClick& dispatch, const Variant& item) {
  if (!item.HoldsObject()) return true;
  const std::string entryId = TabPageTextOf(item, "EntryID");
  if (!entryId.empty()) return true;
  const auto failed = CaughtError([&] { CallMember(item, "Save"); });
  // Just this one failure stops the search; after a save that fails for another reason the window
  // still opens.
  if (!failed || !vb::Like(vb::LCase(failed->Description()), "unable to save this item*")) return true;
  const std::string subject = TabPageTextOf(item, "Subject");
  const std::string prompt =
      subject.empty() ? std::string(kUnableToSaveItem) : "Unable to save item {" + subject + "}. " + kRequiredFieldsHint;
  Try([&] { runtime::ShowMessage(n_.boxes, prompt, win::mb::Exclamation); });
  dispatch.click.cancelDefault = true;
  dispatch.leave = true;
  return false;
}

void TabPageSearch::Run(DispatchClick& dispatch) {
  ButtonClick& click = dispatch.click;
  const Variant owner = click.Owner();
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(owner);
  std::string alias = ValueOr(
      [&] { return modQVL::GetValueFromDelim(n_.tracer, n_.boxes, click.Tag(), "Alias").Text(); }, std::string());
  if (alias.empty()) alias = SearchAliasFromCaption(n_.tracer, click.Caption());
  Variant folderClass = alias.empty() ? Variant::Nothing() : n_.folderClasses.FolderClassByAlias(alias);
  // Last resort when neither Tag nor Caption leads to a folder class: the page owner's own alias.
  // It replaces `alias`, which also names the folder for the search window below.
  if (!folderClass.HoldsObject() && face && face->Answers(runtime::WrapperMember::Alias)) {
    alias = ValueOr([&] { return face->Alias(); }, std::string());
    if (!alias.empty()) folderClass = n_.folderClasses.FolderClassByAlias(alias);
  }
  if (!folderClass.HoldsObject() || !face) return;
  const Variant item = ValueOr([&] { return face->ClassItem(); }, Variant::Nothing());
  if (!SavedFirst(dispatch, item)) return;
  Try([&] {
    std::string folder = alias;
    Variant control = click.control;
    n_.searchWindows.LoadVBForm(item, owner, "frmsearch", folder, control);
    // Copied back after the call, so a control changed by the form load reaches the click, and a
    // load that raises leaves the click's control as it was.
    click.control = control;
  });
}

}  // namespace qv::commands
