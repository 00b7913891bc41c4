/*
 * Keeps the application title and the current error presenter in function statics, created at
 * first use, and passes exceptions caught by RunGuarded to that presenter.
 */
#include "ui/application.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "editor/error_text.h"
#include "ui/windows1252.h"

namespace klvr {
namespace {

QString& Title() {
  static QString title;
  return title;
}

void ShowMessageBox(const QString& caption, const QString& text) {
  // With no active window the parent is null and the box stands alone.
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

TErrorPresenter& Presenter() {
  static TErrorPresenter presenter = ShowMessageBox;
  return presenter;
}

}  // namespace

void SetApplicationTitle(const QString& title) { Title() = title; }

QString ApplicationTitle() { return Title(); }

TErrorPresenter SetErrorPresenter(TErrorPresenter presenter) { return std::exchange(Presenter(), std::move(presenter)); }

// Catches what derives from std::exception; anything else thrown passes through to the caller.
void RunGuarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    Presenter()(ApplicationTitle(), FromAnsi(ErrorBoxText(error.what())));
  }
}

}  // namespace klvr
