// The application title and the one route by which errors reach the user: the error box.
#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include <QString>

namespace klvr {

// The title is the caption of every error box.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Shows a message to the user; the default presenter is a modal critical message box with one OK button.
using TErrorPresenter = std::function<void(const QString& caption, const QString& text)>;

// Replaces the presenter (tests capture messages with it) and returns the one it replaced.
TErrorPresenter SetErrorPresenter(TErrorPresenter presenter);

// The text of the error box for an exception's message (ANSI bytes): decoded, with a full stop appended
// when its last character sorts after ".".
QString ErrorBoxText(std::string_view message);

// Runs the work of one event. An error it raises ends the work and is shown in the error box; whatever
// it changed before the error stays changed.
void RunGuarded(const std::function<void()>& work);

}  // namespace klvr
