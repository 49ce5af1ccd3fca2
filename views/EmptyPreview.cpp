/*
 * Builds the empty workspace. An invitation area (glyph, title, subtitle and two buttons) sits
 * above a divider, and a sessions bar with a history button and a row of session chips sits below
 * it. The buttons only forward to the model, the panel state or the sample-loading callback given
 * at construction. setSessions replaces the chips on each call. applyColors derives every colour
 * from the palette, once at construction and again after each palette change.
 */
#include "views/EmptyPreview.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "views/SessionChip.h"
#include "widgets/Divider.h"
#include "widgets/ProminentButton.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nookly {

namespace {

// Side of the invitation glyph in device-independent pixels; symbolPixmap also gets the widget's
// pixel ratio so the glyph is sharp.
constexpr double kGlyphSide = 40;

QColor shifted(const QColor &window, ColorScheme scheme)
{
    // A thin veil over the window colour, as a toolbar material reads: darker on light, lighter
    // on dark.
    return scheme == ColorScheme::light ? window.darker(104) : window.lighter(118);
}

} // namespace

EmptyPreview::EmptyPreview(NooklyModel &model, ControlPanelState &panelState,
                           std::function<void()> loadSampleIcons, QWidget *parent)
    : QWidget(parent), model_(model), panelState_(panelState), loadSampleIcons_(std::move(loadSampleIcons))
{
    setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The invitation takes all spare height, so the divider and the sessions bar sit at the bottom
    // at their own heights.
    layout->addWidget(makeInvitation(), 1);
    layout->addWidget(new Divider);
    layout->addWidget(makeSessionsBar());
    // The labels, glyph and bar get their colours now; later scheme changes reach them through
    // changeEvent.
    applyColors();
}

QWidget *EmptyPreview::makeInvitation()
{
    auto *invitation = new QWidget;
    auto *layout = new QVBoxLayout(invitation);
    layout->setSpacing(14);
    // The stretches above and below centre the glyph, texts and buttons vertically.
    layout->addStretch(1);

    glyph_ = new QLabel;
    glyph_->setAlignment(Qt::AlignCenter);
    glyph_->setAccessibleName(QString()); // decoration only
    layout->addWidget(glyph_, 0, Qt::AlignHCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    title_ = new QLabel(text("拖入文件或文件夹开始"));
    subtitle_ = new QLabel(text("快速预览效果"));
    for (QLabel *label : {title_, subtitle_}) {
        label->setAlignment(Qt::AlignCenter);
        texts->addWidget(label, 0, Qt::AlignHCenter);
    }
    layout->addLayout(texts);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    addButton_ = new QPushButton(text("添加图标…"));
    addButton_->setObjectName(QStringLiteral("addIconsButton"));
    auto *samples = new QPushButton(text("载入示例"));
    samples->setObjectName(QStringLiteral("loadSamplesButton"));
    connect(addButton_, &QPushButton::clicked, this, [this] { model_.chooseFiles(); });
    connect(samples, &QPushButton::clicked, this, [this] {
        // The samples button does nothing when no callback was given.
        if (loadSampleIcons_)
            loadSampleIcons_();
    });
    // Stretches on both sides keep the two buttons centred as a pair.
    buttons->addStretch(1);
    buttons->addWidget(addButton_);
    buttons->addWidget(samples);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return invitation;
}

QWidget *EmptyPreview::makeSessionsBar()
{
    sessionsBar_ = new QWidget;
    sessionsBar_->setObjectName(QStringLiteral("sessionsBar"));
    // Auto-fill makes the bar paint its Window colour, which applyColors shifts away from the
    // window's own colour so the bar stands apart.
    sessionsBar_->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(sessionsBar_);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    recentTitle_ = new QLabel(text("最近会话"));
    auto *history = new QPushButton(text("会话历史…"));
    history->setObjectName(QStringLiteral("sessionHistoryButton"));
    applyTextStyle(history, TextStyle::callout);
    connect(history, &QPushButton::clicked, this, [this] { panelState_.setShowStartup(true); });
    header->addWidget(recentTitle_);
    header->addStretch(1);
    header->addWidget(history);
    layout->addLayout(header);

    chipRow_ = new QWidget;
    chipRow_->setObjectName(QStringLiteral("sessionChips"));
    chips_ = new QHBoxLayout(chipRow_);
    chips_->setContentsMargins(0, 0, 0, 0);
    chips_->setSpacing(6);
    // This trailing stretch always stays last: chips are inserted before it, and the clearing loop
    // in setSessions stops once only it remains.
    chips_->addStretch(1);
    // Hidden until setSessions gets at least one session, so an empty chip row takes no space in
    // the bar.
    chipRow_->hide();
    layout->addWidget(chipRow_);
    return sessionsBar_;
}

void EmptyPreview::setSessions(const QList<SessionRecord> &sessions)
{
    // The chips are rebuilt whole: a reload replaces the list as a whole.
    while (chips_->count() > 1) {
        // Takes items from the front until only the stretch is left, deleting each chip widget
        // together with its layout item.
        QLayoutItem *item = chips_->takeAt(0);
        delete item->widget();
        delete item;
    }
    // At most maxChips chips: five sessions give three chips for the first three in the list, and
    // one session gives one chip.
    const qsizetype count = std::min<qsizetype>(sessions.size(), maxChips);
    for (qsizetype i = 0; i < count; ++i) {
        auto *chip = new SessionChip(sessions[i]);
        // The lambda keeps its own copy of the record, so restoring does not depend on the
        // caller's list staying alive.
        connect(chip, &SessionChip::clicked, this, [this, record = sessions[i]] { model_.restore(record); });
        // Inserting at index i keeps the list's order and keeps every chip ahead of the stretch.
        chips_->insertWidget(static_cast<int>(i), chip);
    }
    chipRow_->setVisible(count > 0);
}

void EmptyPreview::changeEvent(QEvent *event)
{
    // Colours are re-applied on a palette change before the base class handles the event.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

void EmptyPreview::applyColors()
{
    const Palette colours = Palette::of(palette());
    glyph_->setPixmap(
        symbolPixmap(Symbol::menubarRectangle, kGlyphSide, colours.secondary, devicePixelRatioF()));
    applyTextStyle(title_, TextStyle::title3, QColor(), Face::medium);
    applyTextStyle(subtitle_, TextStyle::caption, colours.secondary);
    applyTextStyle(recentTitle_, TextStyle::caption, colours.secondary, Face::semibold);

    // Set here with the other styling, so prominence is re-applied on every palette change as
    // well.
    setProminent(addButton_, true);

    QPalette bar = sessionsBar_->palette();
    // The colour comes from this widget's own Window colour, not the bar's, so repeated calls do
    // not shift it again and again.
    bar.setColor(QPalette::Window, shifted(palette().color(QPalette::Window), schemeOf(palette())));
    sessionsBar_->setPalette(bar);
}

} // namespace nookly
