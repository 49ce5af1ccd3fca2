#pragma once

#include "library/IconCandidate.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>

namespace nookly {

// The rows of the batch sheet's list: the candidates of the tab shown, each with its check mark
// in the tab's own set. Checking a row changes only that set, never the library's check marks.
class BatchRowsModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Role { candidateRole = Qt::UserRole + 1, templateRole };

    explicit BatchRowsModel(QObject *parent = nullptr);

    // Shows `candidates` with their check marks in `checks`, which must outlive the rows.
    void setRows(QList<IconCandidate> candidates, QSet<QUuid> *checks, bool isTemplate);
    void setTemplate(bool isTemplate);
    const QList<IconCandidate> &candidates() const { return candidates_; }
    // Tells the views that the check set was replaced as a whole.
    void checksChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

  Q_SIGNALS:
    // A row's check mark was flipped.
    void checkToggled();

  private:
    QList<IconCandidate> candidates_;
    QSet<QUuid> *checks_ = nullptr;
    bool isTemplate_ = true;
};

} // namespace nookly
