/*
 * Settles which contacts to import, from an item's window or from the active explorer, then asks
 * for the options and starts the import. Run gathers the items and their number and hands both to
 * Confirm, which puts the remaining questions one after another and then makes a single call to
 * the session. No contact is imported before that call, so leaving at an earlier question imports
 * nothing.
 */
#include "addin/commands/contact_import_command.h"

#include "addin/runtime/addin_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

// The items of a client collection (a Selection or a folder's Items), in
// its order.
std::vector<Variant> ImportCollectionItems(const Variant& collection) {
  std::vector<Variant> items;
  const long count = GetMember(collection, "Count").ToLong();
  items.reserve(static_cast<std::size_t>(count));
  for (long i = 1; i <= count; ++i) {
    // Client collections count from 1. An item that cannot be read is left out and the rest still
    // go in, so the list may be shorter than Count.
    Try([&] { items.push_back(CallMember(collection, "Item", {Variant::Long(static_cast<std::int32_t>(i))})); });
  }
  return items;
}

long ImportCount(const Variant& collection) {
  return ValueOr([&] { return static_cast<long>(GetMember(collection, "Count").ToLong()); }, 0L);
}

}  // namespace

std::string ContactImportConfirmation(long count, bool hasCompanies) {
  // The braces are part of the text: 3 without companies gives "You have chosen to import {3}
  // Contact Item(s) into Quorvel."
  std::string prompt = "You have chosen to import {" + std::to_string(count) + "} Contact Item(s) into Quorvel.";
  if (hasCompanies) {
    prompt += "\nFor each Contact a Company with corresponding Contact\nAssociation will be created if required. "
              "Continue?";
  }
  return prompt;
}

void ContactImportCommand::Run(DispatchClick& dispatch) {
  // A parameter that cannot be read counts as on, whereas an unreadable companies' class below
  // counts as absent.
  if (!ValueOr([&] { return session_.ImportAllowed(); }, true)) return;
  const bool hasCompanies = ValueOr([&] { return session_.HasCompaniesClass(); }, false);

  if (dispatch.click.Kind() == OwnerKind::kItemWrapper) {
    // A contact's window imports its own contact: a selection of one.
    const Variant item = ValueOr(
        [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(dispatch.click.Owner()).ClassItem(); },
        Variant::Nothing());
    if (!item.HoldsObject()) return;
    const std::int32_t how = session_.AskWithCaptions(kImportHowPrompt, win::mb::YesNoCancel | win::mb::Question,
                                                      {"Selected", "ALL", "Cancel"});
    // The renamed buttons keep their standard results: "Selected" is Yes and "ALL" is No. In an
    // item's window just Yes goes on.
    if (how != static_cast<std::int32_t>(win::BoxResult::Yes)) return;
    Confirm({item}, 1, hasCompanies);
    return;
  }

  const Variant explorer = CallMember(objects_.Application, "ActiveExplorer");
  const Variant selection = ValueOr([&] { return GetMember(explorer, "Selection"); }, Variant::Nothing());
  const std::int32_t how = session_.AskWithCaptions(kImportHowPrompt, win::mb::YesNoCancel | win::mb::Question,
                                                    {"Selected", "ALL", "Cancel"});
  if (how == static_cast<std::int32_t>(win::BoxResult::No)) {
    const Variant items = GetMember(GetMember(explorer, "CurrentFolder"), "Items");
    // The number shown comes from the collection, not from the list: with 10 items of which one
    // cannot be read, the question says {10} and 9 are passed on.
    const long count = ImportCount(items);
    Confirm(ValueOr([&] { return ImportCollectionItems(items); }, std::vector<Variant>()), count, hasCompanies);
    return;
  }
  if (how != static_cast<std::int32_t>(win::BoxResult::Yes)) return;
  const long count = ImportCount(selection);
  // 500 selected contacts pass and 501 are refused, before any of them is read. The folder branch
  // above has no limit.
  if (count > kMostSelectedForImport) {
    runtime::ShowMessage(boxes_, kImportLimitPrompt, win::mb::OKOnly | win::mb::Exclamation);
    return;
  }
  Confirm(ValueOr([&] { return ImportCollectionItems(selection); }, std::vector<Variant>()), count, hasCompanies);
}

void ContactImportCommand::Confirm(const std::vector<Variant>& items, long count, bool hasCompanies) {
  const std::int32_t go = runtime::ShowMessage(boxes_, ContactImportConfirmation(count, hasCompanies),
                                               win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2);
  if (go != static_cast<std::int32_t>(win::BoxResult::Yes)) return;
  ContactImportChoice choice;
  // Just Yes turns an option on. Enter alone means No here and for duplicates, but Yes for the
  // flag question, which sets no second default button.
  choice.createCompanies = runtime::ShowMessage(boxes_, kImportCompaniesPrompt,
                                                win::mb::YesNo | win::mb::DefaultButton2) == static_cast<std::int32_t>(win::BoxResult::Yes);
  choice.flagForSync =
      runtime::ShowMessage(boxes_, kImportFlagPrompt, win::mb::YesNo | win::mb::Question) == static_cast<std::int32_t>(win::BoxResult::Yes);
  choice.allowDuplicates =
      runtime::ShowMessage(boxes_, kImportDuplicatesPrompt,
                           win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2) == static_cast<std::int32_t>(win::BoxResult::Yes);
  // The import reports its own problems; the message says that the run
  // ended.
  Try([&] { session_.ImportContacts(items, choice); });
  runtime::ShowMessage(boxes_, kImportCompletePrompt, win::mb::OKOnly | win::mb::Information);
}

}  // namespace qv::commands
