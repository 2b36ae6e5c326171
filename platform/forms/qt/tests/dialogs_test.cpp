// The common dialogs as Qt dialogs: what the request asks for shows, and
// what the person chooses comes back in the platform's terms.
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "platform/forms/qt/qt_presenter.h"
#include "platform/forms/qt/tests/qt_fixture.h"
#include "platform/windows/presenter.h"

namespace qv::forms {
namespace {

using qttest::WhenModal;

// gtest builds a new fixture object for each test, so no test sees a presenter another one has
// used. The tests call gui's own Show functions and read the optional they return.
class DialogTest : public qttest::QtTest {
 protected:
  QtPresenter gui;
};

TEST_F(DialogTest, TheFileDialogOffersTheRequestsFiltersAndReturnsTheChosenFileAndFilter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The request below sets fileMustExist, so the file is really created. The inner block closes it
  // before the dialog lists the folder.
  QString file = dir.filePath("contacts.mdb");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList filters;
  QString selectedFilter;
  QString title;
  // The answer has to be armed before ShowFileDialog, which does not return until the dialog
  // closes. The lambda writes to locals of the test, which are still alive because the call is
  // made from the same body.
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    // The starting filter is read before the next line replaces it; read later, it would show the
    // test's choice instead of the request's.
    selectedFilter = dialog->selectedNameFilter();
    dialog->selectNameFilter(filters[0]);
    dialog->selectFile(file);
    // QFileDialog declares accept() protected, so the call goes through QDialog, where it is
    // public. It is virtual, so the file dialog's own version still runs and checks the selection.
    static_cast<QDialog*>(dialog)->accept();
  });
  win::FileDialogRequest request;
  request.title = "Import Access Data";
  request.initialDir = dir.path().toStdString();
  // Descriptions and patterns alternate between the bars, so this text makes two filters. In Qt's
  // form the patterns follow the description in brackets, parted by spaces instead of semicolons.
  request.filter = "Access Database (*.MDB;*.ACCDB)|*.MDB;*.ACCDB|All Files (*.*)|*.*";
  // The index counts from 1: 2 must preselect filters[1], and the later choice of filters[0] must
  // come back as 1.
  request.filterIndex = 2;
  request.fileMustExist = true;
  auto chosen = gui.ShowFileDialog(request);
  EXPECT_EQ(title, "Import Access Data");
  EXPECT_EQ(filters, (QStringList{"Access Database (*.MDB;*.ACCDB) (*.MDB *.ACCDB)", "All Files (*.*) (*.*)"}));
  EXPECT_EQ(selectedFilter, filters.value(1));
  ASSERT_TRUE(chosen.has_value());
  ASSERT_EQ(chosen->files.size(), 1u);
  // Both paths are cleaned so that a difference in separators or redundant parts does not fail the
  // comparison.
  EXPECT_EQ(QDir::cleanPath(QString::fromStdString(chosen->files[0])), QDir::cleanPath(file));
  EXPECT_EQ(chosen->filterIndex, 1);
}

TEST_F(DialogTest, ACancelledDialogReturnsNothing) {
  WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(gui.BrowseForFolder({"Choose the program folder", "/", 0}).has_value());
  // One WhenModal answers one dialog, so the second dialog needs its own.
  WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(gui.ShowColorDialog({}).has_value());
}

// Colours travel as RGB with red in the low byte, both ways.
TEST_F(DialogTest, TheColourDialogStartsOnTheRequestsColourAndReturnsTheChosenOne) {
  QColor shown;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Taken before the test sets its own colour, so it is the colour the request brought in.
    shown = dialog->currentColor();
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    static_cast<QDialog*>(dialog)->accept();
  });
  win::ColorDialogRequest request;
  request.color = 0x0000FF;  // red
  auto chosen = gui.ShowColorDialog(request);
  EXPECT_EQ(shown, QColor(255, 0, 0));
  ASSERT_TRUE(chosen.has_value());
  // Red 0x12 is the low byte, green 0x34 the middle and blue 0x56 the high one: 0x12 + 0x3400 +
  // 0x560000 = 0x563412.
  EXPECT_EQ(chosen->color, 0x563412);
}

// The fonts a machine has differ: the test compares with what the dialog
// settled on rather than with what it was asked for.
TEST_F(DialogTest, TheFontDialogReturnsTheChosenFaceSizeAndWeight) {
  QFont picked;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFontDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Starting from the dialog's current font changes size and weight and leaves the family the
    // request led to.
    QFont f = dialog->currentFont();
    f.setPointSize(14);
    f.setBold(true);
    dialog->setCurrentFont(f);
    picked = dialog->currentFont();
    static_cast<QDialog*>(dialog)->accept();
  });
  win::FontDialogRequest request;
  request.font.faceName = "DejaVu Sans";
  // Sizes travel in tenths of a point: 100 is 10 points, and the 14 points set above should come
  // back as 140.
  request.font.pointSizeTenths = 100;
  request.font.color = 0x00FF00;
  auto chosen = gui.ShowFontDialog(request);
  ASSERT_TRUE(chosen.has_value());
  // Adding 0.5 before the cast rounds to the nearest tenth: 14.0 gives 140.5, cut to 140.
  EXPECT_EQ(chosen->pointSizeTenths, static_cast<int>(picked.pointSizeF() * 10 + 0.5));
  EXPECT_EQ(chosen->weight, picked.bold() ? 700 : 400);
  EXPECT_EQ(chosen->faceName, picked.family().toStdString());
  // What the dialog does not ask about stays as requested.
  EXPECT_EQ(chosen->color, 0x00FF00);
}

TEST_F(DialogTest, ThePrintDialogReturnsThePrinterAndCopies) {
  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The fields are found by object name, so renaming them in the dialog breaks this test.
    auto* printer = dialog->findChild<QLineEdit*>("Printer");
    auto* copies = dialog->findChild<QSpinBox*>("Copies");
    ASSERT_NE(printer, nullptr);
    ASSERT_NE(copies, nullptr);
    // Checked before the test types its own number, to show that the request's 2 copies reached
    // the field.
    EXPECT_EQ(copies->value(), 2);
    printer->setText("Office Laser");
    copies->setValue(3);
    dialog->accept();
  });
  win::PrintDialogRequest request;
  request.copies = 2;
  auto chosen = gui.ShowPrintDialog(request);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->printerName, "Office Laser");
  EXPECT_EQ(chosen->copies, 3);
}

}  // namespace
}  // namespace qv::forms
