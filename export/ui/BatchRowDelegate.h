#pragma once

#include <QStyledItemDelegate>

namespace nookly {

class BatchRowsModel;

// Paints one row of the batch list: its check box, the thumbnail in an 18-point frame, the
// display name and below it the file type, the kind and the pixel size. The check box (or Space
// on the current row) flips the row's check mark.
class BatchRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit BatchRowDelegate(const BatchRowsModel &rows, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the check box of a row drawn in `rowRect` sits.
    static QRect checkRect(const QRect &rowRect, const QWidget *widget);

  private:
    const BatchRowsModel &rows_;
};

} // namespace nookly
