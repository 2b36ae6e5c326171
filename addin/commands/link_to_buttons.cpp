#include "addin/commands/link_to_buttons.h"

#include <vector>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

// Runs a step: after the switch to step-by-step handling its error is
// passed over, before it the error ends the click (the caller shows it).
template <class F>
void LinkToStep(bool stepwise, F&& step) {
  if (stepwise) {
    Try(std::forward<F>(step));
  } else {
    step();
  }
}

// A test: after the switch one that cannot be made counts as holding.
template <class F>
bool LinkToHolds(bool stepwise, F&& condition) {
  if (stepwise) return Holds(std::forward<F>(condition));
  return condition();
}

std::string LinkToTagOf(const Variant& control) { return GetMember(control, "Tag").Text(); }

}  // namespace

std::string LinkToAlias(const std::string& tag) {
  std::vector<std::string> words = vb::Split(tag, " ", -1, vb::CompareMode::Text);
  if (words.size() < 4) return {};
  return vb::Join(std::vector<std::string>(words.begin() + 3, words.end()), " ");
}

Variant LinkToButtons::FolderClassForAlias(std::string& alias) {
  if (alias.empty()) return Variant::Nothing();
  const std::string plural = modQVL::Plural(n_.tracer, alias);
  Variant found = n_.folderClasses.FolderClassByAlias(plural);
  if (found.HoldsObject()) {
    alias = plural;
    return found;
  }
  found = n_.folderClasses.FolderClassByAlias(alias);
  if (found.HoldsObject()) return found;
  // Words at odd positions plural: "Contact Type Link Account" may name
  // "Contact Types Link Accounts".
  std::vector<std::string> words = vb::Split(alias, " ", -1, vb::CompareMode::Text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i % 2 != 0) words[i] = modQVL::Plural(n_.tracer, words[i]);
  }
  const std::string odd = vb::Join(words, " ");
  found = n_.folderClasses.FolderClassByAlias(odd);
  if (found.HoldsObject()) return found;
  words = vb::Split(odd, " ", -1, vb::CompareMode::Text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = modQVL::Plural(n_.tracer, words[i]);
    found = n_.folderClasses.FolderClassByAlias(vb::Join(words, " "));
    if (found.HoldsObject()) return found;
  }
  return Variant::Nothing();
}

// A search window the item opened before and the user has not closed yet
// (its CurrentFolder still answers) comes to the front instead of a second.
bool LinkToButtons::ExistingSearchWindowInFront(const Variant& owner, const std::string& tag,
                                                ItemWindowOutcome& outcome) {
  if (vb::Like(tag, "*Word Link to*")) return false;
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(owner);
  if (!face || !face->Answers(runtime::WrapperMember::SearchForm)) return false;
  const Variant searchForm = face->SearchForm();
  if (!searchForm.HoldsObject()) return false;
  outcome.stepwise = true;
  const Variant folder = ValueOr([&] { return GetMember(searchForm, "CurrentFolder"); }, Variant::Nothing());
  if (!folder.HoldsObject()) return false;
  const std::string caption = ValueOr([&] { return GetMember(searchForm, "Caption").Text(); }, std::string());
  Try([&] { n_.windows.BringWindowToFront(caption); });
  return true;
}

// An e-mail edited in Word under a client whose item windows cannot carry
// the product's bars (2000, 2007) gets the Word search window on the
// contacts, whatever folder the Tag names.
bool LinkToButtons::WordMailSearch(ItemWindowClick& click, const std::string& tag, bool stepwise) {
  if (vb::Like(tag, "Word Link to*")) return false;
  const Variant& owner = click.owner;
  const bool wordMail = LinkToHolds(stepwise, [&] {
    if (!n_.windows.WordAsMailEditor()) return false;
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(owner).ClassItem();
    if (!vb::Like(GetMember(item, "MessageClass").Text(), "IPM.Note*")) return false;
    const std::string version = GetMember(n_.objects.Application, "Version").Text();
    if (vb::Like(version, "10*") || vb::Like(version, "11*")) return false;
    return GetMember(CallMember(item, "GetInspector"), "IsWordMail").ToBool();
  });
  if (!wordMail) return false;
  LinkToStep(stepwise, [&] {
    std::string folder = "Contacts";
    n_.searchWindows.LoadVBForm(owner, owner, "frmwordsearch", folder, click.control);
  });
  return true;
}

ItemWindowOutcome LinkToButtons::Click(ItemWindowClick& click) {
  ItemWindowOutcome outcome;
  std::string tag = LinkToTagOf(click.control);
  if (ExistingSearchWindowInFront(click.owner, tag, outcome)) {
    outcome.ends = true;
    return outcome;
  }
  if (WordMailSearch(click, tag, outcome.stepwise)) return outcome;

  // The links bar's entries name the item whose window owns them; another
  // window's wrapper leaves the click to that one.
  const long separator = vb::InStr(tag, ";", vb::CompareMode::Text);
  if (separator > 0) {
    const std::string itemId = tag.substr(static_cast<std::size_t>(separator));
    const bool other = LinkToHolds(outcome.stepwise, [&] {
      return itemId != runtime::RequireAddinObject<runtime::WrapperFace>(click.owner).ItemID();
    });
    if (other) {
      outcome.ends = true;
      return outcome;
    }
    tag = tag.substr(0, static_cast<std::size_t>(separator - 1));
  }

  std::string alias = LinkToAlias(tag);
  const Variant folderClass = FolderClassForAlias(alias);
  if (!folderClass.HoldsObject()) return outcome;

  const Variant& owner = click.owner;
  if (vb::Like(tag, "Word Link to*")) {
    LinkToStep(outcome.stepwise, [&] {
      const Variant searchForm = runtime::RequireAddinObject<runtime::WrapperFace>(owner).SearchForm();
      Args none;
      Target(searchForm).Set("CurrentFolder", none, GetMember(folderClass, "Folder"));
    });
    LinkToStep(outcome.stepwise, [&] {
      CallMember(runtime::RequireAddinObject<runtime::WrapperFace>(owner).SearchForm(), "Activate");
    });
    return outcome;
  }
  LinkToStep(outcome.stepwise, [&] {
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(owner).ClassItem();
    std::string folder = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).FolderAlias();
    n_.searchWindows.LoadVBForm(item, owner, "frmSearch", folder, click.control);
  });
  return outcome;
}

AfterCommand LinkToButtons::LinkTo(ButtonClick& click) {
  ItemWindowClick own = ItemWindowClickOf(click);
  const ItemWindowOutcome outcome = Click(own);
  GiveBack(own, click);
  return AfterOf(outcome);
}

}  // namespace qv::commands
