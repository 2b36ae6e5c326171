#pragma once
// Widgets for the forms' models, for the host's windows: a form page (what an
// item window's pages hold) as a Qt widget whose controls show their models'
// state and pass a person's actions to them through their User* entry
// points. Qt's headers stay out of here: callers that only place the widget
// need no more than QWidget's declaration.
//
//   QWidget* page = qv::forms::BuildFormPageWidget(*formPage, tabs);
//   tabs->addTab(page, QString::fromStdString(formPage->Caption()));
//
// The widget keeps no model alive: a control removed from the page leaves an
// inert widget behind until the page widget is built again.
#include <functional>
#include <string>

class QWidget;

namespace qv::forms {

class Control;
class FormPage;

struct WidgetOptions {
  // Asked first for every control: a widget of the host's own for it (the
  // library then keeps its place, visibility and state in step), or null for
  // this library's widget. A control no one can show becomes a placeholder
  // that names it.
  std::function<QWidget*(Control& control, QWidget* parent)> buildOther;
  // Where a failure of the program during a person's action goes; stderr
  // when not set.
  std::function<void(const std::string& message)> onError;
};

// The page with every control on it, laid out as designed (positions in
// points). `parent` owns the widget.
QWidget* BuildFormPageWidget(FormPage& page, QWidget* parent, const WidgetOptions& options = {});

// One control's widget (and, for frames and tab controls, the controls in
// them); `unitsToPixels` converts the control's positions (4/3 for a form
// page's points, 1/15 for a window form's twips).
QWidget* BuildControlWidget(Control& control, QWidget* parent, double unitsToPixels, const WidgetOptions& options = {});

// Makes the widgets of a page (or a control, or a window form's window)
// built here read their models now. They do so by themselves after any of
// their controls announces a change; the host calls this after changes that
// announce nothing (rows added to a list by the program's own code while no
// control raised an event).
void RefreshWidgets(QWidget* built);

}  // namespace qv::forms
