#pragma once

#include "library/IconCandidate.h"

#include <QObject>

#include <optional>

namespace nookly {

// The main window's sheet state. Writers only assign a field; the window is the one reader that
// acts on it, showing the sheet each field asks for and clearing the field when the sheet closes.
// Holds no reference to the model.
//
// Every write is announced by objectWillChange just before it happens, once per write, also when
// the value does not change (as the model does).
class ControlPanelState : public QObject {
    Q_OBJECT

  public:
    enum class Field { showBatch, showStartup, exportCandidate, vectorizeSource };
    Q_ENUM(Field)

    explicit ControlPanelState(QObject *parent = nullptr);

    bool showBatch() const { return showBatch_; }
    bool showStartup() const { return showStartup_; }
    const std::optional<IconCandidate> &exportCandidate() const { return exportCandidate_; }
    const std::optional<IconCandidate> &vectorizeSource() const { return vectorizeSource_; }

    void setShowBatch(bool show);
    void setShowStartup(bool show);
    void setExportCandidate(std::optional<IconCandidate> candidate);
    void setVectorizeSource(std::optional<IconCandidate> candidate);

  Q_SIGNALS:
    void objectWillChange(nookly::ControlPanelState::Field field);

  private:
    bool showBatch_ = false;
    bool showStartup_ = false;
    std::optional<IconCandidate> exportCandidate_;
    std::optional<IconCandidate> vectorizeSource_;
};

} // namespace nookly
