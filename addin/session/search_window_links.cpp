/*
 * Carries a click on a search window's link button through to the asking item and then to the
 * window itself. HookLinkButton ties a sink to one button; its handler calls LinkButtonClick,
 * which takes the asking control from clsGeneral and the selection from the window's explorer,
 * returns the selected item where SearchLinkPathOf says so, and ends in ClosingSteps. The return
 * has to come first: ClosingSteps may drop the active item window that ReturnTarget reads and
 * close the explorer that holds the selection.
 */
#include "addin/session/search_window_links.h"

#include <memory>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/control.h"
#include "platform/windows/message_box.h"

namespace qv::session {

namespace {


// The sink of one link button's Click, kept in the search window wrapper's
// Controls: it goes when the wrapper goes.
class SearchLinkButtonSink : public Object {
 public:
  std::string TypeName() const override { return "clsSearchLinkButton"; }
  const MemberTable& Members() const override {
    static const MemberTable table;
    return table;
  }
  Connection click;
};

// Only the text is lower-cased, so a pattern has to be written in lower case to match.
bool SearchLinkLike(const std::string& text, const char* pattern) { return vb::Like(vb::LCase(text), pattern); }

}  // namespace

SearchLinkPath SearchLinkPathOf(const Variant& control) {
  const std::string tag = ValueOr([&] { return GetMember(control, "Tag").Text(); }, std::string());
  // The link-to tags are tested before the name, so such a button takes this path even when its
  // name also fits an association pattern. An unreadable tag counts as empty and matches neither.
  if (SearchLinkLike(tag, "qv link to*") || SearchLinkLike(tag, "qv clink to*")) return SearchLinkPath::LinkContacts;
  bool associates = false;
  const auto failed = CaughtError([&] {
    std::string name;
    if (HasMember(control, "Name")) {
      name = GetMember(control, "Name").Text();
    } else if (HasMember(control, "Caption")) {
      name = GetMember(control, "Caption").Text();
    } else {
      // Leaves only the lambda, with no error caught and associates still false, so the control
      // ends as ReturnItem.
      return;
    }
    associates = SearchLinkLike(name, "cmdassociat*entity") || SearchLinkLike(tag, "quorvel search*");
  });
  // A test that cannot be made counts as met.
  if (failed || associates) return SearchLinkPath::Associate;
  return SearchLinkPath::ReturnItem;
}

bool SearchLinkCopiesCommonFields(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& control) {
  if (!HasMember(control, "Tag")) return false;
  const std::string tag = ValueOr([&] { return GetMember(control, "Tag").Text(); }, std::string());
  // The search and the key lookup below rely on this form: "Common Fields = True" becomes
  // "commonfields=true".
  const std::string squeezed = vb::LCase(vb::Replace(tag, " ", ""));
  if (squeezed.find("commonfields=") == std::string::npos) return true;
  return modQVL::GetValueFromDelim(tracer, boxes, squeezed, "commonfields").Text() == "true";
}

void SearchWindowLinks::HookLinkButton(const Variant& owner, const Variant& button) {
  if (!owner.HoldsObject() || !button.HoldsObject()) return;
  auto control = std::dynamic_pointer_cast<office::CommandBarControl>(button.AsObject());
  if (!control) return;
  auto sink = std::make_shared<SearchLinkButtonSink>();
  // Held weakly because the sink sits in the owner's own Controls: a strong reference in the
  // handler could keep the wrapper and the button alive after their window.
  std::weak_ptr<Object> ownerRef = owner.AsObject();
  std::weak_ptr<Object> buttonRef = button.AsObject();
  std::weak_ptr<void> alive = alive_;
  sink->click = control->Events().On("Click", [this, ownerRef, buttonRef, alive](Args& a) {
    // The click fans out to every button of the same command: each sink
    // acts for its own button only.
    auto clicked = buttonRef.lock();
    auto window = ownerRef.lock();
    // The handler captures a bare this, so the expired token has to be ruled out before
    // LinkButtonClick is called.
    if (alive.expired() || !clicked || !window || a.size() < 2 || !a[0].HoldsObject() ||
        a[0].AsObject() != clicked) {
      return;
    }
    // The event's second argument is its cancel flag. It is written back only when True, so a
    // value already set there is never cleared.
    bool cancel = a[1].ToBool();
    const std::string tag = ValueOr([&] { return GetMember(Variant(clicked), "Tag").Text(); }, std::string());
    LinkButtonClick(Variant(window), tag, cancel);
    if (cancel) a[1] = Variant(true);
  });
  CallMember(GetMember(owner, "Controls"), "Add", {Variant(ObjectPtr(sink))});
}

void SearchWindowLinks::LinkButtonClick(const Variant& owner, const std::string& tag, bool& cancelDefault) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBarButton", "oCommandBarButton_Click");
  auto general = shell::GeneralOf(n_.objects);
  const Variant control = general ? general->ActiveFormControl : Variant::Nothing();
  const Variant explorer = ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).GetExplorerObject(); }, Variant::Nothing());
  const Variant selection = ValueOr([&] { return GetMember(explorer, "Selection"); }, Variant::Nothing());
  // Only a multiple selection ends the click here, leaving the window open for another choice.
  // Without an asking control, or on the other two paths, nothing is returned and the closing
  // steps follow.
  if (control.HoldsObject() && SearchLinkPathOf(control) == SearchLinkPath::ReturnItem &&
      !ReturnSelectedItem(control, selection)) {
    return;
  }
  ClosingSteps(owner, explorer, tag, cancelDefault);
}

bool SearchWindowLinks::ReturnSelectedItem(const Variant& control, const Variant& selection) {
  const std::int32_t count = ValueOr([&] { return GetMember(selection, "Count").ToLong(); }, std::int32_t{0});
  if (count > 1) {
    runtime::ShowMessage(n_.boxes, kSingleSelectionPrompt, win::mb::Exclamation);
    return false;
  }
  // Nothing selected, or a count that could not be read, returns no item but still lets the window
  // close or come forward.
  if (count < 1) return true;
  const Variant chosen =
      ValueOr([&] { return CallMember(selection, "Item", {Variant::Long(1)}); }, Variant::Nothing());
  const Variant target = ReturnTarget(control);
  if (!chosen.HoldsObject() || !target.HoldsObject()) return true;
  // Each step has its own guard, so a failed tag return does not keep the contact and custom
  // fields from being copied.
  Try([&] { n_.services.ReturnValueFromTag(chosen, target); });
  if (SearchLinkCopiesCommonFields(n_.tracer, n_.boxes, control)) {
    Try([&] { n_.services.WriteCommonContactFields(chosen, target); });
    Try([&] { n_.services.ReturnCustomFields(chosen, target); });
  }
  return true;
}

// The item of the window that asked: clsGeneral's active item window's, else,
// with more than one explorer open, the item of the window that holds the
// asking control.
Variant SearchWindowLinks::ReturnTarget(const Variant& control) {
  auto general = shell::GeneralOf(n_.objects);
  if (general) {
    const Variant inspector = general->ActiveInspector();
    const Variant item = ValueOr([&] { return GetMember(inspector, "CurrentItem"); }, Variant::Nothing());
    if (item.HoldsObject()) return item;
  }
  const std::int32_t explorers =
      ValueOr([&] { return GetMember(GetMember(n_.objects.Application, "Explorers"), "Count").ToLong(); },
              std::int32_t{0});
  // With a single explorer open there is no second window to look in, so the caller gets Nothing
  // and skips the return.
  if (explorers <= 1 || !control.HoldsObject()) return Variant::Nothing();
  // Climbs two parents, from the control to its bar and on to the window holding it; a failure on
  // the way gives Nothing.
  return ValueOr([&] { return GetMember(GetMember(GetMember(control, "Parent"), "Parent"), "CurrentItem"); },
                 Variant::Nothing());
}

void SearchWindowLinks::ClosingSteps(const Variant& owner, const Variant& explorer, const std::string& tag,
                                     bool& cancelDefault) {
  auto general = shell::GeneralOf(n_.objects);
  if (general && general->ActiveInspector().HoldsObject()) {
    const Variant asking = general->ActiveInspector();
    const std::string caption = ValueOr([&] { return GetMember(asking, "Caption").Text(); }, std::string());
    const std::string active = ValueOr(
        [&] { return GetMember(CallMember(n_.objects.Application, "ActiveInspector"), "Caption").Text(); },
        std::string());
    // The asking window is recognised by its caption. An empty or differing caption means another
    // window is in front, or none, and clsGeneral then forgets the asking one.
    if (!caption.empty() && caption == active) {
      Try([&] { CallMember(asking, "Activate"); });
    } else {
      general->SetActiveInspector(Variant::Nothing());
    }
  }
  // "QV CLink" fits this pattern, while "QV Link" does not and goes to the exact comparison below.
  if (vb::Like(tag, "* CLink")) {
    modQVL::DoEvents(n_.tracer);
    Try([&] { CallMember(explorer, "Close"); });
    modQVL::DoEvents(n_.tracer);
    // The session refers to the search window last opened, which may not be this one, so the
    // reference is dropped only when it is this owner's.
    if (n_.shell.SearchWindow.HoldsObject() && n_.shell.SearchWindow.AsObject() == owner.AsObject()) {
      n_.shell.SearchWindow = Variant::Nothing();
    }
    modQVL::DoEvents(n_.tracer);
    cancelDefault = true;
  } else if (tag == "QV Link") {
    // Runs after the asking window may have been activated above, so the search window ends up in
    // front.
    Try([&] { CallMember(explorer, "Activate"); });
  }
  modQVL::DoEvents(n_.tracer);
}

}  // namespace qv::session
