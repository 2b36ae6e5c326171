// The message box, the input box and the common dialogs as Qt dialogs.
#include <map>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include "platform/forms/qt/qt_presenter_state.h"
#include "platform/forms/qt/view_binding.h"

namespace qv::forms {

namespace {

// The icon is one field within the style bits, so the mask is applied before comparing; an unknown
// value shows no icon.
QMessageBox::Icon BoxIcon(std::int32_t style) {
  switch (style & win::mb::IconMask) {
    case win::mb::Critical: return QMessageBox::Critical;
    case win::mb::Question: return QMessageBox::Question;
    case win::mb::Exclamation: return QMessageBox::Warning;
    case win::mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// "Access Database (*.MDB)" with "*.MDB;*.ACCDB" as Qt names a filter.
QString BoxFilterName(const std::string& description, const std::string& pattern) {
  QString patterns = qtui::ToQ(pattern);
  // Qt separates the patterns of one filter by spaces. The example above becomes "Access Database
  // (*.MDB) (*.MDB *.ACCDB)", where the description's own parentheses are just text.
  patterns.replace(';', ' ');
  QString text = qtui::ToQ(description);
  // Qt reads the patterns from the last parentheses of the name.
  return text + " (" + patterns + ")";
}

// RGB with red in the low byte, as the colour dialog's callers keep colours.
QColor BoxColor(std::int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
// The inverse of BoxColor, without alpha: red 255, green 128 and blue 0 give 255 + 128 * 256 =
// 33023.
std::int32_t BoxRgb(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A small dialog of named fields for the print and page-setup dialogs, which
// need a printer name and a few numbers rather than a printing system.
class BoxFieldsDialog : public QDialog {
 public:
  // Creating the layout with the dialog as its parent installs it there, and the dialog then owns
  // it.
  BoxFieldsDialog(QWidget* parent, const QString& title) : QDialog(parent), form_(new QFormLayout(this)) {
    setWindowTitle(title);
  }
  // The dialog owns the field. The returned pointer is for reading the value after Run and is
  // valid as long as the dialog exists.
  QLineEdit* AddText(const QString& label, const QString& value) {
    auto* edit = new QLineEdit(value, this);
    edit->setObjectName(label);
    form_->addRow(label, edit);
    return edit;
  }
  QSpinBox* AddNumber(const QString& label, int value, int min, int max) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(label);
    // The range comes before the value: a new spin box ends at 99, so a value of 250 set first
    // would be cut to 99. Values outside the given range are moved to its nearer end.
    spin->setRange(min, max);
    spin->setValue(value);
    form_->addRow(label, spin);
    return spin;
  }
  // Adds the buttons as the last row, so the fields have to be added before it, and it is meant to
  // be called once per dialog. It blocks until the dialog closes and is true for OK alone.
  bool Run() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form_->addRow(buttons);
    return exec() == QDialog::Accepted;
  }

 private:
  QFormLayout* form_;
};

}  // namespace

std::int32_t QtPresenter::ShowMessageBox(const win::MessageBoxRequest& request) {
  auto buttons = win::ButtonsOf(request);
  // Without buttons there would be nothing to answer with, so no box is shown and the result is 0.
  if (buttons.empty()) return 0;
  QMessageBox box(state_->DialogParent());
  box.setWindowTitle(qtui::ToQ(request.title));
  box.setText(qtui::ToQ(request.text));
  box.setIcon(BoxIcon(request.style));
  // Qt hands back the clicked button and not a number, so each button is remembered with the
  // result it stands for.
  std::map<QAbstractButton*, win::BoxResult> results;
  win::BoxResult defaultResult = win::DefaultResult(request);
  win::BoxResult closeResult = win::CloseResult(request);
  for (const auto& b : buttons) {
    // Qt marks the access key with "&" as the box's captions do.
    QPushButton* button = box.addButton(qtui::ToQ(b.caption), QMessageBox::ActionRole);
    results[button] = b.result;
    // The default button answers Enter and the escape button answers Esc or closing the window.
    // One button may be both.
    if (b.result == defaultResult) box.setDefaultButton(button);
    if (b.result == closeResult) box.setEscapeButton(button);
  }
  box.exec();
  auto it = results.find(box.clickedButton());
  if (it != results.end()) return static_cast<std::int32_t>(it->second);
  // Reached when the box closed without one of its buttons being reported. The close result
  // answers then, or the default one if the request has no close result.
  win::BoxResult r = closeResult == win::BoxResult::None ? defaultResult : closeResult;
  return static_cast<std::int32_t>(r);
}

std::optional<std::string> QtPresenter::InputBox(const win::InputBoxRequest& request) {
  QInputDialog dialog(state_->DialogParent());
  dialog.setWindowTitle(qtui::ToQ(request.title));
  dialog.setLabelText(qtui::ToQ(request.prompt));
  dialog.setTextValue(qtui::ToQ(request.defaultText));
  // Cancelling gives no value, which the caller can tell apart from OK with an empty text.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return qtui::FromQ(dialog.textValue());
}

std::optional<win::FileDialogResult> QtPresenter::ShowFileDialog(const win::FileDialogRequest& request) {
  QFileDialog dialog(state_->DialogParent(), qtui::ToQ(request.title), qtui::ToQ(request.initialDir));
  bool save = request.kind == win::FileDialogRequest::Kind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save) {
    dialog.setFileMode(QFileDialog::AnyFile);
  } else if (request.multiSelect) {
    dialog.setFileMode(QFileDialog::ExistingFiles);
  } else {
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  // Qt asks before overwriting unless told otherwise, so the option is set when the request does
  // not want the question.
  if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filters;
  for (const auto& [description, pattern] : request.Filters()) filters << BoxFilterName(description, pattern);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex counts from 1: with three filters, 2 selects filters[1], while 0 or 4 falls back
    // to the first.
    int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex - 1 : 0;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(qtui::ToQ(request.defaultExt));
  // The name is set after the folder, mode and filters, so that it is the last thing to act on the
  // dialog's selection.
  if (!request.fileName.empty()) dialog.selectFile(qtui::ToQ(request.fileName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  win::FileDialogResult result;
  for (const QString& f : dialog.selectedFiles()) result.files.push_back(qtui::FromQ(f));
  if (result.files.empty()) return std::nullopt;
  // Turns the position back into a number from 1. If the chosen name is not found, indexOf gives
  // -1 and the sum is 0, which the next line replaces with the request's own index. Of two
  // identical filters the first is reported.
  result.filterIndex = filters.isEmpty() ? request.filterIndex
                                         : static_cast<std::int32_t>(filters.indexOf(dialog.selectedNameFilter()) + 1);
  if (result.filterIndex < 1) result.filterIndex = request.filterIndex;
  // The dialog has no read-only box, so the request's value is passed on.
  result.readOnly = request.readOnly;
  return result;
}

std::optional<std::string> QtPresenter::BrowseForFolder(const win::FolderPickerRequest& request) {
  QFileDialog dialog(state_->DialogParent(), qtui::ToQ(request.title), qtui::ToQ(request.startFolder));
  dialog.setFileMode(QFileDialog::Directory);
  // setOptions replaces the whole set of options, so both are given in one call.
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return qtui::FromQ(dialog.selectedFiles().front());
}

std::optional<win::PrintDialogResult> QtPresenter::ShowPrintDialog(const win::PrintDialogRequest& request) {
  BoxFieldsDialog dialog(state_->DialogParent(), QObject::tr("Print"));
  auto* printer = dialog.AddText("Printer", QString());
  // A request for 0 copies shows 1, the lower end of the range.
  auto* copies = dialog.AddNumber("Copies", request.copies, 1, 9999);
  if (!dialog.Run()) return std::nullopt;
  win::PrintDialogResult result;
  result.printerName = qtui::FromQ(printer->text());
  result.copies = copies->value();
  // The dialog has no fields for the page range, collation and printing to a file, so these return
  // as they were requested.
  result.fromPage = request.fromPage;
  result.toPage = request.toPage;
  result.collate = request.collate;
  result.printToFile = request.printToFile;
  return result;
}

std::optional<win::ColorDialogResult> QtPresenter::ShowColorDialog(const win::ColorDialogRequest& request) {
  QColorDialog dialog(BoxColor(request.color), state_->DialogParent());
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // Qt's custom colours are static and shared by all colour dialogs, so they are loaded from the
  // request before the dialog runs. The loop stops at the smaller of 16 and Qt's own count.
  for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, BoxColor(request.customColors[static_cast<std::size_t>(i)]));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  win::ColorDialogResult result;
  result.color = BoxRgb(dialog.selectedColor());
  // Read back after OK, as the person may have changed the custom colours as well as choosing one.
  for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
    result.customColors[static_cast<std::size_t>(i)] = BoxRgb(QColorDialog::customColor(i));
  return result;
}

std::optional<win::FontChoice> QtPresenter::ShowFontDialog(const win::FontDialogRequest& request) {
  QFont start(qtui::ToQ(request.font.faceName));
  // Sizes are kept in tenths of a point, so 82 is 8.2 points. A size of 0 or less leaves the size
  // of Qt's default font.
  if (request.font.pointSizeTenths > 0) start.setPointSizeF(request.font.pointSizeTenths / 10.0);
  start.setBold(request.font.weight >= 700);
  start.setItalic(request.font.italic);
  start.setUnderline(request.font.underline);
  start.setStrikeOut(request.font.strikeOut);
  QFontDialog dialog(start, state_->DialogParent());
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QFont f = dialog.selectedFont();
  // Starts from the requested font, so any field not set below keeps its value.
  win::FontChoice choice = request.font;
  choice.faceName = qtui::FromQ(f.family());
  // Adding 0.5 rounds to the nearest tenth: 8.2 points gives 82.5 and is cut to 82. Without it, a
  // size stored slightly below 8.2 would come back as 81.
  choice.pointSizeTenths = static_cast<std::int32_t>(f.pointSizeF() * 10 + 0.5);
  // The weight is reduced to bold or not: a requested 900 returns as 700, and 600, which is below
  // the bold limit above, returns as 400.
  choice.weight = f.bold() ? 700 : 400;
  choice.italic = f.italic();
  choice.underline = f.underline();
  choice.strikeOut = f.strikeOut();
  return choice;
}

std::optional<win::PageSetupResult> QtPresenter::ShowPageSetupDialog(const win::PageSetupRequest& request) {
  BoxFieldsDialog dialog(state_->DialogParent(), QObject::tr("Page Setup"));
  auto* printer = dialog.AddText("Printer", QString());
  printer->setEnabled(!request.disablePrinter);
  auto* left = dialog.AddNumber("Left", request.margins.left, 0, 100000);
  auto* top = dialog.AddNumber("Top", request.margins.top, 0, 100000);
  auto* right = dialog.AddNumber("Right", request.margins.right, 0, 100000);
  auto* bottom = dialog.AddNumber("Bottom", request.margins.bottom, 0, 100000);
  // Disabled fields still show their values and are read below like the others, so the margins
  // then return as shown.
  for (QSpinBox* s : {left, top, right, bottom}) s->setEnabled(!request.disableMargins);
  if (!dialog.Run()) return std::nullopt;
  win::PageSetupResult result;
  result.printerName = qtui::FromQ(printer->text());
  // The four sides are then overwritten from the fields, whose values lie between 0 and 100000.
  result.margins = request.margins;
  result.margins.left = left->value();
  result.margins.top = top->value();
  result.margins.right = right->value();
  result.margins.bottom = bottom->value();
  result.minMargins = request.minMargins;
  return result;
}

}  // namespace qv::forms
