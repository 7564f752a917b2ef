/*
 * Commits a unit at scope exit, or undoes it when an exception begun since construction is
 * unwinding.
 */
#include "engine/prefs/SettingsStore.h"

#include <exception>

namespace eng {

CommitUnit::CommitUnit(SettingsStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) {
    store_.BeginUnit();
}

CommitUnit::~CommitUnit() {
    store_.EndUnit(std::uncaught_exceptions() > exceptions_ ? UnitEnd::Undo : UnitEnd::Commit);
}

}  // namespace eng
