#pragma once
// The link buttons of a search window ("&Link and Close", Tag "QV CLink";
// "Link Item(s)", Tag "QV Link"): a click hands the item chosen in the window
// back to the item whose window asked for it.
//
// What happens to the chosen item is the asking control's affair
// (clsGeneral.ActiveFormControl): a control that is no link-to button and no
// association button returns the one selected item into the asking window's
// item - the control's Tag copies a field, links a chosen contact and keeps
// the chosen item's identity (ReturnValueFromTag), and, unless the Tag says
// "commonfields=false", the common contact fields and the filled custom
// fields follow. The clicked button decides what becomes of the window:
// "* CLink" closes it, "QV Link" brings it back to the front.
//
// Link-to buttons ("QV Link to*") and association buttons
// ("cmdassociat*entity", "quorvel search*") are the item windows' command
// bars' and the association forms'; their links are not made here: the
// click only closes or reactivates the window.
#include <memory>
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/shell/shell_session.h"
#include "platform/automation/variant.h"

namespace qv::session {

inline constexpr const char* kSingleSelectionPrompt =
    "You may only make a single selection when performing this action!";

// What the asking control's Tag does with the chosen item.
enum class SearchLinkPath {
  LinkContacts,  // a link-to button: the selected contacts are linked
  Associate,     // an association button: association items are made
  ReturnItem,    // any other control: the one selected item is returned
};

// The path for the asking control: its Tag like "QV Link to*" or
// "QV CLink to*" (any case) links; a Name like "cmdassociat*entity" or a Tag
// like "quorvel search*" (any case) associates - a control without a Name
// is judged by its Caption, one with neither returns, and one whose test
// fails associates; anything else returns.
SearchLinkPath SearchLinkPathOf(const Variant& control);

// Whether the common contact fields follow the returned item: a control
// without a Tag does not; an empty Tag, or one without "commonfields=", does;
// otherwise the option (blanks removed, any case) must be "true".
bool SearchLinkCopiesCommonFields(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                  const Variant& control);

// What the return asks of the form controls and the links. Each may raise.
class SearchLinkServices {
 public:
  virtual ~SearchLinkServices() = default;
  // ReturnValueFromTag(chosen, target): the asking control's Tag applied.
  virtual bool ReturnValueFromTag(const Variant& chosen, const Variant& target) = 0;
  // ClientObject.WriteCommonContactFields(from, to, False).
  virtual void WriteCommonContactFields(const Variant& from, const Variant& to) = 0;
  // modQVL.ReturnCustomFields(source, target): filled custom fields into
  // the target's empty ones.
  virtual void ReturnCustomFields(const Variant& source, const Variant& target) = 0;
};

// The link buttons' clicks as the link bar's builder hands the buttons over.
class SearchLinkClicks {
 public:
  virtual ~SearchLinkClicks() = default;
  // Sinks the Click of a link button of the search window whose wrapper is
  // `owner`. The sink is kept in the owner's Controls, so it lives as long
  // as the window's wrapper; it acts only on clicks of its own button.
  virtual void HookLinkButton(const Variant& owner, const Variant& button) = 0;
};

struct SearchWindowLinkNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application, clsGeneral.
  runtime::SessionObjects& objects;
  // The search-window reference, dropped when the window closes.
  shell::ShellSession& shell;
  runtime::MessageBoxes& boxes;
  SearchLinkServices& services;
};

class SearchWindowLinks : public SearchLinkClicks {
 public:
  explicit SearchWindowLinks(const SearchWindowLinkNeighbours& neighbours) : n_(neighbours) {}

  void HookLinkButton(const Variant& owner, const Variant& button) override;

  // A click of `button` (Tag `tag`) in the search window whose wrapper is
  // `owner`. Every failing step is passed over; `cancelDefault` becomes True
  // when the window was closed.
  void LinkButtonClick(const Variant& owner, const std::string& tag, bool& cancelDefault);

 private:
  // False when the click ends at once (more than one item selected).
  bool ReturnSelectedItem(const Variant& control, const Variant& selection);
  Variant ReturnTarget(const Variant& control);
  void ClosingSteps(const Variant& owner, const Variant& explorer, const std::string& tag, bool& cancelDefault);

  SearchWindowLinkNeighbours n_;
  // The sinks outlive no session: they hold this weakly and stand back once
  // it is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv::session
