#pragma once

#include <QListView>
#include <QPointer>
#include <QTimer>

class QMenu;

namespace nookly {

class CandidateRowDelegate;
class ControlPanelState;
class LibraryListModel;
class NooklyModel;

// The library's list. Its one selection shows the model's focus and never writes it back; the
// user acts on the model only through the parts of a row:
//  - a click on the check box or the remove button acts on that control alone (no selection,
//    no focus, no check of the row); a click on the rest of the row focuses it, which checks
//    it; a click below the rows changes nothing. Arrow keys move the focus as a selection does;
//  - Backspace removes the focused icon and Ctrl+A checks all, ahead of any menu shortcut;
//    held-key repeats and typed letters do nothing;
//  - a row dragged within the list moves its candidate (checks and focus unchanged); drags
//    from outside go on to the window, which loads their files;
//  - the context menu offers focus, export and, for bitmaps, vectorising.
class LibraryListView : public QListView {
    Q_OBJECT

  public:
    LibraryListView(NooklyModel &model, ControlPanelState &panelState, QWidget *parent = nullptr);

    LibraryListModel &rows() const { return *rows_; }
    CandidateRowDelegate &rowDelegate() const { return *delegate_; }

    // The context menu of a row, owned by `parent`; null outside the rows.
    QMenu *makeContextMenu(const QModelIndex &index, QWidget *parent);

    // Ctrl+A on the list, and the Edit menu's "全选" while the list has the keyboard focus,
    // check every icon.
    void selectAll() override;

    // What a drag of `row` carries under rowsMimeType.
    QByteArray rowDragData(int row) const;
    static const QString rowsMimeType;

  protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &) override {}
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void showFocus();
    void startRowDrag(int row);
    // The offset before which a drop at `pos` inserts: 0 to the number of rows.
    int dropOffset(const QPoint &pos) const;
    // -1 or 1 while a dragged row is held near the top or bottom edge, else 0.
    int dragScrollDirection() const;
    void scrollWhileDragging();

    NooklyModel &model_;
    ControlPanelState &panelState_;
    LibraryListModel *rows_;
    CandidateRowDelegate *delegate_;
    bool showingFocus_ = false;
    bool navigatingByKey_ = false;
    // The press that may become a click or a drag: its row, part and position.
    int pressedRow_ = -1;
    int pressedPart_ = 0;
    QPoint pressPos_;
    int dropIndicator_ = -1;
    QPoint dragPosition_;
    QTimer dragScroll_;
};

} // namespace nookly
