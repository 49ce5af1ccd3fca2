/*
 * Setters for the window's sheet state. Each one emits objectWillChange for its field before it
 * assigns, so a listener connected directly still reads the old value during the signal.
 */
#include "library/ControlPanelState.h"

#include <utility>

namespace nookly {

ControlPanelState::ControlPanelState(QObject *parent) : QObject(parent) {}

void ControlPanelState::setShowBatch(bool show)
{
    Q_EMIT objectWillChange(Field::showBatch);
    showBatch_ = show;
}

void ControlPanelState::setShowStartup(bool show)
{
    Q_EMIT objectWillChange(Field::showStartup);
    showStartup_ = show;
}

// The optional is taken by value and moved into the field, so a caller passing a temporary makes
// no further copy of the candidate.
void ControlPanelState::setExportCandidate(std::optional<IconCandidate> candidate)
{
    Q_EMIT objectWillChange(Field::exportCandidate);
    exportCandidate_ = std::move(candidate);
}

void ControlPanelState::setVectorizeSource(std::optional<IconCandidate> candidate)
{
    Q_EMIT objectWillChange(Field::vectorizeSource);
    vectorizeSource_ = std::move(candidate);
}

} // namespace nookly
