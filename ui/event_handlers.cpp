/*
 * Keeps handlers in a map by name and runs them under RunGuarded.
 */
#include "ui/event_handlers.h"

#include <stdexcept>
#include <utility>

#include "ui/application.h"

namespace klvr {

void TEventHandlers::Add(const QString& name, THandler handler) {
  // On a duplicate name, emplace keeps the first handler.
  if (!handlers_.emplace(name, std::move(handler)).second) {
    throw std::logic_error("two event handlers named " + name.toStdString());
  }
}

void TEventHandlers::Run(const QString& name, const QString& argument) const {
  // Looked up outside RunGuarded, so a name never added throws std::out_of_range to the caller.
  const THandler& handler = handlers_.at(name);
  RunGuarded([&] { handler(argument); });
}

}  // namespace klvr
