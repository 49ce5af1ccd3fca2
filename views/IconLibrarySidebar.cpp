/*
 * Builds the library column. A header shows the app icon, the title, the total count and the
 * checked count. An action bar comes next, then a stack showing either an empty hint or the list
 * view, and finally a loading line. Each model change asks refresh_ to schedule refresh, which
 * rewrites the counts, enables the actions and picks the stack page. Action buttons are recorded
 * with their symbols in actionSymbols_, so applyColors can re-tint them after a palette change.
 */
#include "views/IconLibrarySidebar.h"

#include "library/NooklyModel.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "views/LibraryListView.h"
#include "views/LoadingProgressLine.h"
#include "widgets/ActionButton.h"
#include "widgets/AppIcon.h"
#include "widgets/Divider.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nookly {

namespace {

// The caller creates the glyph and hint and keeps them as members, so applyColors can recolour
// them later; the stretches centre both vertically, and the hint wraps in a narrow column.
QWidget *emptyState(QLabel *glyph, QLabel *hint)
{
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("libraryEmptyState"));
    auto *layout = new QVBoxLayout(state);
    layout->setSpacing(8);
    layout->addStretch();
    glyph->setAlignment(Qt::AlignCenter);
    layout->addWidget(glyph);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch();
    return state;
}

} // namespace

IconLibrarySidebar::IconLibrarySidebar(NooklyModel &model, ControlPanelState &panelState, QWidget *parent)
    : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("sidebarColumn"));
    // These are starting bounds; both are raised below once the layout's own minimum width is
    // known.
    setMinimumWidth(columnMinimumWidth);
    setMaximumWidth(columnMaximumWidth);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 8);
    header->setSpacing(6);
    auto *icon = new QLabel;
    icon->setPixmap(appIconPixmap(20, qApp->devicePixelRatio()));
    icon->setFixedSize(20, 20);
    header->addWidget(icon);
    auto *title = new QLabel(text("图标"));
    applyTextStyle(title, TextStyle::headline);
    header->addWidget(title);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("libraryCount"));
    applyTextStyle(count_, TextStyle::headline);
    header->addWidget(count_);
    header->addSpacing(8);
    header->addStretch();
    selectedCount_ = new QLabel;
    selectedCount_->setObjectName(QStringLiteral("librarySelectedCount"));
    applyTextStyle(selectedCount_, TextStyle::caption);
    header->addWidget(selectedCount_);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 6, 8, 6);
    actions->setSpacing(4);
    QToolButton *add = makeActionButton("添加", int(Symbol::plus), QStringLiteral("libraryAdd"));
    connect(add, &QToolButton::clicked, this, [this] { model_.chooseFiles(); });
    actions->addWidget(add);
    actions->addSpacing(8);
    actions->addStretch();
    selectAll_ = makeActionButton("全选", int(Symbol::checkmarkCircle), QStringLiteral("librarySelectAll"));
    connect(selectAll_, &QToolButton::clicked, this, [this] { model_.selectAll(); });
    actions->addWidget(selectAll_);
    invert_ = makeActionButton("反选", int(Symbol::arrowLeftArrowRight), QStringLiteral("libraryInvert"));
    connect(invert_, &QToolButton::clicked, this, [this] { model_.invertSelection(); });
    actions->addWidget(invert_);
    remove_ = makeActionButton("移除", int(Symbol::trash), QStringLiteral("libraryRemove"));
    connect(remove_, &QToolButton::clicked, this, &IconLibrarySidebar::removeCheckedCandidates);
    actions->addWidget(remove_);

    list_ = new LibraryListView(model, panelState);
    content_ = new QStackedWidget;
    emptyGlyph_ = new QLabel;
    emptyHint_ = new QLabel(text("拖入文件"));
    applyTextStyle(emptyHint_, TextStyle::callout);
    // Page 0 is the empty state and page 1 the list, and refresh relies on this order.
    content_->addWidget(emptyState(emptyGlyph_, emptyHint_));
    content_->addWidget(list_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(new Divider);
    layout->addLayout(actions);
    layout->addWidget(new Divider);
    layout->addWidget(content_, 1);
    // The loading line sits under the stack, outside it, so it shows in both the empty and the
    // list state.
    layout->addWidget(new LoadingProgressLine(model));

    // The action bar's titles are never shortened: in a language with longer titles (English)
    // the column's minimum, and where needed its maximum, grow to hold them.
    const int needed = layout->minimumSize().width();
    // For example, if the bounds were 240 and 280 and the layout needs 300, both become 300 and
    // the width is fixed; a need of 200 leaves both bounds as they were.
    setMinimumWidth(std::max(columnMinimumWidth, needed));
    setMaximumWidth(std::max(columnMaximumWidth, needed));

    // Colours first, then refresh fills the counts and the page, so the column is correct before
    // the model's first change.
    applyColors();
    // The model's change signal only schedules a refresh through refresh_; refresh is not called
    // from inside the signal.
    connect(&model_, &NooklyModel::objectWillChange, this, [this] { refresh_.schedule(); });
    refresh();
}

void IconLibrarySidebar::changeEvent(QEvent *event)
{
    // A new colour scheme: the colours given to the texts and glyphs follow it.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

void IconLibrarySidebar::applyColors()
{
    const Palette colours = Palette::of(palette());
    applyTextStyle(count_, TextStyle::headline, colours.secondary);
    applyTextStyle(selectedCount_, TextStyle::caption, colours.secondary);
    applyTextStyle(emptyHint_, TextStyle::callout, colours.secondary);
    emptyGlyph_->setPixmap(symbolPixmap(Symbol::tray, 28, colours.secondary, devicePixelRatioF()));
    // Each recorded button's icon is re-tinted in the new primary colour; the symbol is stored as
    // int and cast back here.
    for (const auto &[button, symbol] : actionSymbols_)
        button->setIcon(symbolIcon(static_cast<Symbol>(symbol), colours.primary));
}

QSize IconLibrarySidebar::sizeHint() const
{
    // The width hint is always columnIdealWidth, whatever the content asks for; only the height
    // comes from the layout.
    return {columnIdealWidth, QWidget::sizeHint().height()};
}

QToolButton *IconLibrarySidebar::makeActionButton(const char *title, int symbol, const QString &objectName)
{
    // Takes the untranslated title through text() and tints the icon with the current palette; the
    // button is then recorded so later palette changes re-tint it.
    QToolButton *button =
        actionButton(text(title), static_cast<Symbol>(symbol), Palette::of(palette()).primary);
    button->setObjectName(objectName);
    actionSymbols_.append({button, symbol});
    return button;
}

void IconLibrarySidebar::refresh()
{
    const qsizetype total = model_.candidates().size();
    const qsizetype checked = model_.selectedIDs().size();
    count_->setText(QString::number(total));
    selectedCount_->setVisible(checked > 0);
    // The text is set even while the label is hidden, so it is already current when the first
    // check makes it visible.
    selectedCount_->setText(formatKey("preview.selectedCount.format", "已选 %lld", {qint64(checked)}));
    // Select all and invert need at least one candidate; remove needs at least one checked
    // candidate.
    selectAll_->setEnabled(total > 0);
    invert_->setEnabled(total > 0);
    remove_->setEnabled(checked > 0);
    // The tip carries the checked count, which is 0 when nothing is checked and the button is
    // disabled.
    remove_->setToolTip(format(text("移除所选 %lld 项", checked), {qint64(checked)}));
    // An empty library shows page 0, the hint; otherwise page 1, the list.
    content_->setCurrentIndex(total > 0 ? 1 : 0);
}

void IconLibrarySidebar::removeCheckedCandidates()
{
    // Nothing is sent to the model when no candidate is checked.
    if (!model_.selectedIDs().isEmpty())
        model_.remove(model_.selectedIDs());
}

} // namespace nookly
