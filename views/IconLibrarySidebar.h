#pragma once

#include "platform/OncePerTurn.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace nookly {

class ControlPanelState;
class LibraryListView;
class NooklyModel;

// The main window's left column: the library's counts, the add / select all / invert / remove
// bar, and the list of all icons (or a hint to drop files while there are none). Keeps no state
// of its own: it shows the model once per event-loop turn after every change.
class IconLibrarySidebar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int columnMinimumWidth = 220;
    static constexpr int columnIdealWidth = 240;
    static constexpr int columnMaximumWidth = 280;

    IconLibrarySidebar(NooklyModel &model, ControlPanelState &panelState, QWidget *parent = nullptr);

    LibraryListView *list() const { return list_; }

    QSize sizeHint() const override;

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void applyColors();
    QToolButton *makeActionButton(const char *title, int symbol, const QString &objectName);
    void refresh();
    void removeCheckedCandidates();

    NooklyModel &model_;
    QLabel *count_;
    QLabel *selectedCount_;
    QToolButton *selectAll_;
    QToolButton *invert_;
    QToolButton *remove_;
    QList<QPair<QToolButton *, int>> actionSymbols_;
    QLabel *emptyGlyph_ = nullptr;
    QLabel *emptyHint_ = nullptr;
    QStackedWidget *content_;
    LibraryListView *list_;
    OncePerTurn refresh_{this, [this] { refresh(); }};
};

} // namespace nookly
