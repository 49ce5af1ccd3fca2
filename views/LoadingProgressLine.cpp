/*
 * Shows a loading line only after a load has run for showAfterMs, with done and total counts and a
 * cancel button that calls the model's cancelLoading. follow runs once here and on every
 * loadingChanged signal. When loading stops, it stops the delay and hides the line. While loading,
 * a hidden line arms the single-shot delay and a visible one updates its counts. The timeout
 * checks isLoading again, so a load that ended during the delay never shows the line.
 */
#include "views/LoadingProgressLine.h"

#include "library/NooklyModel.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "widgets/Divider.h"
#include "widgets/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace nookly {

LoadingProgressLine::LoadingProgressLine(NooklyModel &model, QWidget *parent)
    : QWidget(parent), model_(model), counts_(new QLabel), cancel_(new QToolButton)
{
    setObjectName(QStringLiteral("libraryLoading"));
    counts_->setObjectName(QStringLiteral("libraryLoadingCounts"));
    cancel_->setObjectName(QStringLiteral("libraryLoadingCancel"));
    cancel_->setText(text("取消"));
    cancel_->setAutoRaise(true);
    connect(cancel_, &QToolButton::clicked, this, [this] { model_.cancelLoading(); });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(6);
    row->addWidget(counts_, 1);
    row->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new Divider);
    layout->addLayout(row);

    delay_.setSingleShot(true);
    delay_.setInterval(showAfterMs);
    connect(&delay_, &QTimer::timeout, this, [this] {
        if (model_.isLoading()) {
            showCounts();
            show();
        }
    });
    connect(&model_, &NooklyModel::loadingChanged, this, &LoadingProgressLine::follow);
    applyColors();
    hide();
    follow();
}

void LoadingProgressLine::follow()
{
    if (!model_.isLoading()) {
        delay_.stop();
        hide();
        return;
    }
    // The isActive check keeps later loadingChanged signals from restarting the single-shot timer,
    // since start() would postpone the line each time.
    if (isHidden() && !delay_.isActive())
        delay_.start();
    if (!isHidden())
        showCounts();
}

void LoadingProgressLine::showCounts()
{
    counts_->setText(format(text("正在载入 %lld / %lld…"), {model_.loadingDone(), model_.loadingTotal()}));
}

void LoadingProgressLine::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

void LoadingProgressLine::applyColors()
{
    applyTextStyle(counts_, TextStyle::caption, Palette::of(palette()).secondary);
    applyTextStyle(cancel_, TextStyle::caption);
}

} // namespace nookly
