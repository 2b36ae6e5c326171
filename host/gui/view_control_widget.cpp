/*
 * Shows a view control's rows in a tree and passes a person's selection and activation back to the
 * control as actions. Sync reads items, columns and selection from the model, joins them into one
 * text, and rebuilds the tree only when that text differs from the last. The control's observer
 * calls Sync, and syncing_ keeps a rebuild from counting as a person's selection.
 */
#include "host/gui/view_control_widget.h"

#include <QHeaderView>

#include "platform/mapi/folder.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/view_columns.h"
#include "platform/outlook/view_control.h"
#include "platform/outlook/views.h"

namespace qv::host::gui {

namespace {

QString ViewControlText(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Built-in properties are tried first, so a user property of the same name is not reached. A
// built-in value that means no date gives an empty cell, as does a field found in neither place.
std::string ViewControlCell(outlook::Item& item, const std::string& field) {
  if (const auto* def = outlook::FindProperty(field, item.Kind(), item.S().Major())) {
    Variant value = item.ShownBuiltIn(*def);
    if (value.IsDate() && outlook::IsNoDate(value.ToDate().serial)) return {};
    return value.Text();
  }
  if (auto property = item.UserProps()->Find(field)) return property->Value().Text();
  return {};
}

std::vector<outlook::ViewColumn> ViewControlColumns(outlook::ViewControl& control) {
  const auto& folder = control.CurrentFolder();
  if (!folder) return {{"Subject", "Subject"}};
  auto listed = control.ListedItems();
  // The session is reached through the first row. With no rows the columns come from default view
  // data and the container class, even when the control names a view.
  outlook::SessionRef session = listed.empty() ? outlook::SessionRef() : listed.front()->SessionWeak();
  if (session.expired()) return outlook::ColumnsOfView(outlook::ViewData{}, folder->ContainerClass());
  outlook::Views views(session, folder);
  auto view = control.View().empty() ? views.Current() : views.Item(Variant(control.View()));
  return outlook::ColumnsOfView(view->Data(), folder->ContainerClass());
}

}  // namespace

ViewControlWidget::ViewControlWidget(std::shared_ptr<outlook::ViewControl> control, PersonActions& actions,
                                     QWidget* parent)
    : QTreeWidget(parent), control_(control), actions_(actions) {
  setObjectName(ViewControlText(control->Name()));
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    // The setSelected calls in Sync raise this signal too and must not go back to the control.
    if (syncing_) return;
    std::vector<long> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
      if (topLevelItem(i)->isSelected()) rows.push_back(i);
    }
    std::weak_ptr<outlook::ViewControl> weak = control_;
    actions_.Run([weak, rows] {
      if (auto c = weak.lock()) c->UserSelectRows(rows);
    });
  });
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem*, int) {
    std::weak_ptr<outlook::ViewControl> weak = control_;
    actions_.Run([weak] {
      if (auto c = weak.lock()) c->Open();
    });
  });
  // The callback captures this widget, so the destructor uses the number to remove it from a
  // control that outlives the widget.
  observer_ = control->AddViewObserver([this] { Sync(); });
  Sync();
}

ViewControlWidget::~ViewControlWidget() {
  if (auto control = control_.lock()) control->RemoveViewObserver(observer_);
}

void ViewControlWidget::Sync() {
  auto control = control_.lock();
  if (!control || syncing_) return;
  const auto listed = control->ListedItems();
  const auto columns = ViewControlColumns(*control);
  std::string look = control->FolderPath() + "\n";
  std::vector<std::vector<std::string>> cells;
  for (const auto& c : columns) look += c.heading + "\t";
  for (const auto& item : listed) {
    std::vector<std::string> row;
    look += "\n";
    for (const auto& c : columns) {
      row.push_back(ViewControlCell(*item, c.field));
      look += row.back() + "\t";
    }
    bool chosen = false;
    for (const auto& s : control->SelectedItems()) chosen = chosen || s == item;
    // The mark makes a change of selection alone force a rebuild: a row reading Hello in its one
    // column adds Hello and a tab, then a star once chosen.
    look += chosen ? "*" : "";
    cells.push_back(std::move(row));
  }
  // Neither state is part of the compared text, so both are set before the early return.
  setEnabled(control->Enabled());
  setVisible(control->Visible());
  if (look == shown_) return;
  shown_ = std::move(look);
  syncing_ = true;
  clear();
  QStringList headings;
  for (const auto& c : columns) headings << ViewControlText(c.heading);
  setHeaderLabels(headings);
  for (std::size_t r = 0; r < listed.size(); ++r) {
    auto* row = new QTreeWidgetItem(this);
    for (std::size_t c = 0; c < cells[r].size(); ++c) row->setText(static_cast<int>(c), ViewControlText(cells[r][c]));
    for (const auto& s : control->SelectedItems()) {
      if (s == listed[r]) row->setSelected(true);
    }
  }
  for (int c = 0; c < columnCount(); ++c) resizeColumnToContents(c);
  syncing_ = false;
}

}  // namespace qv::host::gui
