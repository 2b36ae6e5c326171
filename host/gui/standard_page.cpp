/*
 * Builds a form of edit boxes for an item and keeps both sides in step. The constructor makes a
 * box for each listed field that the catalogue knows and connects it so that edits go through the
 * action runner to SetField. Sync copies the other way, from item to boxes, leaving the focused
 * one alone. Both directions compare or check focus first, so a refresh is not taken for an edit.
 */
#include "host/gui/standard_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/outlook/catalogue.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_columns.h"

namespace qv::host::gui {

namespace {

QString StandardPageText(const std::string& text) { return QString::fromUtf8(text.c_str()); }

}  // namespace

// Pairs of label and property name: the first is shown, the second names the box and is what
// SetField receives.
std::vector<std::pair<std::string, std::string>> StandardPageFields(const outlook::Item& item) {
  using K = outlook::ItemKind;
  switch (item.Kind()) {
    case K::Contact:
      return {{"Full Name", "FullName"},       {"Job Title", "JobTitle"},
              {"Company", "CompanyName"},      {"File As", "FileAs"},
              {"E-mail", "Email1Address"},     {"Business", "BusinessTelephoneNumber"},
              {"Home", "HomeTelephoneNumber"}, {"Mobile", "MobileTelephoneNumber"}};
    case K::Mail: return {{"To", "To"}, {"Cc", "CC"}, {"Subject", "Subject"}};
    case K::Appointment:
    case K::Meeting: return {{"Subject", "Subject"}, {"Location", "Location"}, {"Start", "Start"}, {"End", "End"}};
    case K::Task: return {{"Subject", "Subject"}, {"Due Date", "DueDate"}, {"Status", "Status"}};
    case K::Journal: return {{"Subject", "Subject"}, {"Entry Type", "Type"}, {"Start", "Start"}};
    case K::DistList: return {{"Name", "DLName"}};
    default: return {{"Subject", "Subject"}};
  }
}

StandardPage::StandardPage(outlook::ItemPtr item, PersonActions& actions, QWidget* parent)
    : QWidget(parent), item_(item), actions_(actions) {
  setObjectName("General");
  auto* layout = new QFormLayout(this);
  for (const auto& [label, name] : StandardPageFields(*item)) {
    // The lookup depends on the item's kind and the session's major version, so a listed field may
    // get no row.
    if (!outlook::FindProperty(name, item->Kind(), item->S().Major())) continue;
    auto* edit = new QLineEdit(this);
    edit->setObjectName(StandardPageText(name));
    layout->addRow(StandardPageText(label), edit);
    fields_.push_back({name, edit});
    const std::string field = name;
    connect(edit, &QLineEdit::editingFinished, this, [this, field, edit] {
      auto shown = item_.lock();
      if (!shown) return;
      const std::string typed = edit->text().toStdString();
      // editingFinished also fires when a box is left untouched; without this check, merely
      // tabbing through would set the field.
      if (typed == outlook::ShownFieldText(*shown, field)) return;
      // The captured shared pointer keeps the item alive while its handlers run.
      actions_.Run([shown, field, typed] { shown->SetField(field, Variant(typed)); });
    });
  }
  if (outlook::FindProperty("Body", item->Kind(), item->S().Major())) {
    body_ = new QPlainTextEdit(this);
    body_->setObjectName("Body");
    layout->addRow(body_);
    connect(body_, &QPlainTextEdit::textChanged, this, [this] {
      auto shown = item_.lock();
      // textChanged also fires when Sync calls setPlainText. Requiring focus lets through typing
      // but not the page's own refresh.
      if (!shown || !body_->hasFocus()) return;
      const std::string typed = body_->toPlainText().toStdString();
      actions_.Run([shown, typed] { shown->SetField("Body", Variant(typed)); });
    });
  }
}

void StandardPage::Sync() {
  auto item = item_.lock();
  if (!item) return;
  for (auto& field : fields_) {
    if (field.edit->hasFocus()) continue;
    const QString shown = StandardPageText(outlook::ShownFieldText(*item, field.name));
    // Setting the text only when it differs avoids needlessly resetting the cursor and undo
    // history.
    if (field.edit->text() != shown) field.edit->setText(shown);
  }
  if (body_ && !body_->hasFocus()) {
    const QString shown = StandardPageText(outlook::ShownFieldText(*item, "Body"));
    if (body_->toPlainText() != shown) body_->setPlainText(shown);
  }
}

}  // namespace qv::host::gui
