#pragma once

#include "library/SessionStore.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace nookly {

class Alerts;
class NooklyModel;

// The session history sheet: the remembered file sets, newest first, each to restore into the
// library or to remove from the history, and the whole history to clear. The history is read
// from the store every time the sheet is shown; the sheet keeps nothing else.
class StartupSheet : public QDialog {
    Q_OBJECT

  public:
    StartupSheet(NooklyModel &model, Alerts &alerts, QWidget *parent = nullptr);

    const QList<SessionRecord> &sessions() const { return sessions_; }

    // Replaces the library with the session's files; tells how many were missing, then closes.
    void restoreSessionFromSheet(const SessionRecord &record);
    // Removes the session from the history; the sheet stays open.
    void removeSessionFromSheet(const SessionRecord &record);
    // Empties the whole history once the user confirms.
    void confirmClearAllSessions();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void setSessions(QList<SessionRecord> sessions);
    void rebuildRows();

    NooklyModel &model_;
    Alerts &alerts_;
    QList<SessionRecord> sessions_;
    QPushButton *clearAll_;
    QScrollArea *list_;
    QWidget *rows_;
    QVBoxLayout *rowsLayout_;
    QLabel *hint_;
};

} // namespace nookly
