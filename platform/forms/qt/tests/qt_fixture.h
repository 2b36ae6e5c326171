#pragma once
// The Qt application of the graphical tests: one per process, on the
// offscreen platform so no display is needed, made before the first test
// that needs it.
#include <functional>
#include <string>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace qv::forms::qttest {

QApplication& App();

// Lets Qt process what is queued (the widgets read their models then).
void Settle();

// Runs `act` on the first modal widget (a box, a dialog, a modal form's
// window) once one is up, from inside its modal loop; fails the test when
// none comes up.
void WhenModal(std::function<void(QWidget*)> act);

// The first descendant widget named `name` of a kind.
template <class W>
W* Find(QWidget* root, const std::string& name) {
  W* w = root->findChild<W*>(QString::fromStdString(name));
  if (!w) ADD_FAILURE() << "no widget " << name;
  return w;
}

class QtTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  void TearDown() override { Settle(); }
};

}  // namespace qv::forms::qttest
