// The application title and the one route by which errors reach the user: the error box.
#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <type_traits>

#include <QString>

#include "editor/main_editor.h"
#include "editor/page_editor.h"

class QDialog;
class QWidget;

namespace klvr {

// The title is the caption of every error box.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Runs a modal dialog or box; the window it opened over is active again after, as a desktop (or none) may
// leave no window active when the dialog goes, and the keys would reach no window.
int RunModal(QDialog& dialog);

// Follows which of the editor's windows the user works in, so that an error raised while no window is
// active (a file dialog just closed) opens its box over the window that raised it.
void FollowWorkWindows();

// Shows a message to the user; the default presenter is a modal critical message box with one OK button.
using TErrorPresenter = std::function<void(const QString& caption, const QString& text)>;

// Replaces the presenter (tests capture messages with it) and returns the one it replaced.
TErrorPresenter SetErrorPresenter(TErrorPresenter presenter);

// The main window's questions, modal boxes with the application title as caption, the question icon and
// the program's icon. Save, Don't Save and Cancel, Save the default and Esc cancelling:
TCloseAnswer AskSaveBeforeClosing(QWidget* parent, const QString& text);
// OK and Cancel, Cancel the default: true for OK.
bool AskReplaceChanges(QWidget* parent, const QString& text);
// Save and Cancel, Cancel the default: true for Save.
bool AskSaveUnmarked(QWidget* parent, const QString& text);
// "Save the others" and Cancel, Cancel the default and Esc: true for "Save the others".
bool AskSaveOthers(QWidget* parent, const QString& text);
// Yes, No and Cancel (Esc), Yes the default.
TStoreAnswer AskStoreTyping(QWidget* parent, const QString& text);
// Yes and No, No the default and Esc: true for Yes.
bool AskApplyAllTheSame(QWidget* parent, const QString& text);
// A modal box with the information icon and one OK button.
void ShowInformation(QWidget* parent, const QString& text);

// Runs the work of one event. An error it raises ends the work and is shown in the error box; whatever
// it changed before the error stays changed.
void RunGuarded(const std::function<void()>& work);

// Calls handler with the signal's arguments, or with none when it takes none. A function of its own, so
// that the branch not taken depends on the arguments and is never compiled (Clang would compile it
// inside the handler of Guarded).
template <class F, class... Args>
void CallWithArgumentsOrNone(const F& handler, const Args&... args) {
  if constexpr (std::is_invocable_v<const F&, const Args&...>) {
    handler(args...);
  } else {
    handler();
  }
}

// A control event's handler that runs through the error route, for a typed connection:
//   connect(setButton, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
// The handler takes the signal's arguments or none.
template <class F>
auto Guarded(F handler) {
  return [handler](const auto&... args) { RunGuarded([&] { CallWithArgumentsOrNone(handler, args...); }); };
}

}  // namespace klvr
