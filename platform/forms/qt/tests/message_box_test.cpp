// Message boxes and the input box as Qt dialogs, answered by a person's click.
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/forms/qt/qt_presenter.h"
#include "platform/forms/qt/tests/qt_fixture.h"
#include "platform/windows/message_box.h"

namespace qv::forms {
namespace {

using qttest::QtTest;
using qttest::WhenModal;

// Clicks the box's button whose text (with its "&") is `caption`.
void ClickButton(QWidget* modal, const QString& caption) {
  // The caption has to match exactly, mnemonic sign included: \"Save\" would not find \"&Save\".
  auto* box = qobject_cast<QMessageBox*>(modal);
  ASSERT_NE(box, nullptr);
  for (QAbstractButton* b : box->buttons()) {
    if (b->text() == caption) {
      // The click answers the box, so the search stops here and does not touch the button list
      // again.
      b->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << caption.toStdString();
  // Closes the box all the same; otherwise its modal loop would keep running and the failed test
  // would hang.
  box->reject();
}

// One box to show and its answer: the style, the captions the program gives by position, the
// caption to click and the result expected for it.
struct BoxCase {
  std::int32_t style;
  std::vector<std::string> captions;
  QString click;
  win::BoxResult expected;
};

// QtTest brings the application and WithParamInterface the cases, so every BoxCase runs as a test
// of its own.
class MessageBoxTest : public QtTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AClickOnACaptionAnswersThatButtonsResult) {
  // Not named again: win::ShowMessageBox is handed no presenter, so this one has to exist before
  // the call.
  QtPresenter gui;
  const BoxCase& c = GetParam();
  QStringList shown;
  QString title;
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    // The captions are gathered before the click, while the box is still up.
    for (QAbstractButton* b : box->buttons()) shown << b->text();
    ClickButton(modal, c.click);
  });
  win::MessageBoxRequest request;
  request.text = "Save the changes?";
  request.title = "Quorvel";
  request.style = c.style;
  request.buttonCaptions = c.captions;
  EXPECT_EQ(win::ShowMessageBox(request), static_cast<std::int32_t>(c.expected));
  EXPECT_EQ(title, "Quorvel");
  EXPECT_TRUE(shown.contains(c.click));
}

// Captions replace the standard ones by position and leave the results alone: \"&Discard\" stands
// second in a Yes/No/Cancel box and answers No. An empty caption, or one left out, keeps the
// standard text, as \"Cancel\" and \"&Retry\" show.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
    ::testing::Values(BoxCase{win::mb::YesNoCancel, {"&Save", "&Discard", "&Back"}, "&Discard", win::BoxResult::No},
                      BoxCase{win::mb::YesNoCancel, {"&Save", "", ""}, "Cancel", win::BoxResult::Cancel},
                      BoxCase{win::mb::AbortRetryIgnore, {}, "&Retry", win::BoxResult::Retry},
                      BoxCase{win::mb::OKCancel, {"&Snooze"}, "&Snooze", win::BoxResult::OK},
                      BoxCase{win::mb::OKOnly, {}, "OK", win::BoxResult::OK}));

TEST_F(QtTest, EscapeClosesABoxAsItsCloseBox) {
  QtPresenter gui;
  // QDialog itself turns Escape into reject(), so calling it takes the same way out of the box.
  WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(win::ShowMessageBox("Go on?", win::mb::YesNoCancel), static_cast<std::int32_t>(win::BoxResult::Cancel));
}

TEST_F(QtTest, ABoxOfAnUnknownStyleIsNotShown) {
  QtPresenter gui;
  // No WhenModal is armed, as no box may come up. The result 0 tells the caller that nothing was
  // shown.
  EXPECT_EQ(win::ShowMessageBox("?", 9), 0);
}

TEST_F(QtTest, TheInputBoxReturnsTheTextTypedOrNothingForCancel) {
  QtPresenter gui;
  QString prompt;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    prompt = dialog->labelText();
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // The third value of the request is the text the field starts with.
    EXPECT_EQ(edit->text(), "Acme");
    edit->setText("Acme Ltd");
    dialog->accept();
  });
  auto typed = win::InputBox({"Company name:", "New company", "Acme"});
  ASSERT_TRUE(typed.has_value());
  EXPECT_EQ(*typed, "Acme Ltd");
  EXPECT_EQ(prompt, "Company name:");

  WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  // Cancel gives an empty optional, although the field still held \"Acme\"; so it can be told from
  // a text that was typed.
  EXPECT_FALSE(win::InputBox({"Company name:", "New company", "Acme"}).has_value());
}

}  // namespace
}  // namespace qv::forms
