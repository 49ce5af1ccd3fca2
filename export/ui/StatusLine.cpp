#include "export/ui/StatusLine.h"

#include "platform/TextLines.h"
#include "widgets/ElidedLabel.h"
#include "widgets/TextStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

#include <optional>

namespace nookly {

namespace {

// `text` broken into lines of `width`, between words where it can and anywhere in a word longer
// than a line (a path).
QStringList wrapped(const QString &text, const QFont &font, int width)
{
    return wrappedLines(text, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// `text` wrapped into `width` and cut to `lines` lines, the last one ending in an ellipsis when
// more was left.
QString wrappedAndElided(const QString &text, const QFont &font, int width, int lines)
{
    QStringList shown = wrapped(text, font, width);
    if (shown.size() > lines) {
        QStringList rest = shown.mid(lines - 1);
        shown = shown.mid(0, lines - 1);
        shown << QFontMetrics(font).elidedText(rest.join(QLatin1Char(' ')), Qt::ElideRight, width);
    }
    return shown.join(QLatin1Char('\n'));
}

// A failure gives the system's reason first and then names a path in quotes
// ("磁盘已满：无法写入文件“/a/…/b”"). When the line does not fit, the path gives up characters in
// its middle, so both its ends stay in view; only a line too long even so is cut at its end, and
// the reason before it is never cut.
QString fittedFailure(const QString &text, const QFont &font, int width, int lines)
{
    if (width <= 0)
        return text;
    if (const QStringList whole = wrapped(text, font, width); whole.size() <= lines)
        return whole.join(QLatin1Char('\n'));
    const qsizetype open = text.indexOf(QChar(0x201C));
    const qsizetype close = text.lastIndexOf(QChar(0x201D));
    if (open >= 0 && close > open + 1) {
        const QString path = text.mid(open + 1, close - open - 1);
        const auto withPath = [&](qsizetype kept) {
            return text.left(open + 1) + path.left(kept - kept / 2) + QChar(0x2026) + path.right(kept / 2) +
                   text.mid(close);
        };
        // The most characters of the path that still fit.
        qsizetype low = 0;
        qsizetype high = path.size() - 1;
        std::optional<QString> best;
        while (low <= high) {
            const qsizetype kept = (low + high) / 2;
            const QString candidate = withPath(kept);
            const QStringList shown = wrapped(candidate, font, width);
            if (shown.size() <= lines) {
                best = shown.join(QLatin1Char('\n'));
                low = kept + 1;
            } else {
                high = kept - 1;
            }
        }
        if (best)
            return *best;
    }
    return wrappedAndElided(text, font, width, lines);
}

// Readable on the light and the dark window colour alike.
const QColor successColor(0x2f, 0xa8, 0x4f);
const QColor failureColor(0xe0, 0x3e, 0x36);
constexpr int failureLines = 2;
} // namespace

StatusLine::StatusLine(QWidget *parent) : QWidget(parent), done_(new ElidedLabel), failed_(new QLabel)
{
    setObjectName(QStringLiteral("statusLine"));
    done_->setObjectName(QStringLiteral("statusDone"));
    failed_->setObjectName(QStringLiteral("statusFailed"));
    applyTextStyle(done_, TextStyle::callout, successColor);
    applyTextStyle(failed_, TextStyle::callout, failureColor);
    failed_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failed_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    failed_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(done_);
    layout->addWidget(failed_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    present(Kind::idle, {});
}

void StatusLine::setIdle()
{
    present(Kind::idle, {});
}

void StatusLine::setDone(const QString &line)
{
    present(Kind::done, line);
}

void StatusLine::setFailed(const QString &line)
{
    present(Kind::failed, line);
}

void StatusLine::present(Kind kind, const QString &line)
{
    kind_ = kind;
    text_ = line;
    done_->setFullText(kind == Kind::done ? line : QString());
    // Two lines at most; the whole message stays in the tooltip.
    failed_->setToolTip(kind == Kind::failed ? line : QString());
    done_->setVisible(kind == Kind::done);
    failed_->setVisible(kind == Kind::failed);
    layoutFailure();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutFailure();
}

void StatusLine::layoutFailure()
{
    const QString shown = kind_ == Kind::failed
                              ? fittedFailure(text_, failed_->font(), contentsRect().width(), failureLines)
                              : QString();
    if (failed_->text() != shown) {
        failed_->setText(shown);
        // The line's height changes with its number of lines: the layouts above ask again.
        updateGeometry();
    }
}

} // namespace nookly
