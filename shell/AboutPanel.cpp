/*
 * Builds the About dialog as a centred, fixed-size column of the application icon, name, version
 * and credits. The credits are a single rich-text label whose HTML creditsHtml assembles from
 * aboutCredits. Link clicks go to the LinkOpener passed in, through linkActivated.
 */
#include "shell/AboutPanel.h"

#include "platform/AppVersion.h"
#include "platform/LinkOpener.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "shell/AboutCredits.h"
#include "widgets/AppIcon.h"
#include "widgets/TextStyle.h"
#include "widgets/WindowKeys.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nookly {

namespace {
constexpr int iconSide = 64;
constexpr int panelWidth = 340;
constexpr int headingSize = 11; // the bold "开源" heading, in points (pixels here)
} // namespace

AboutPanel::AboutPanel(LinkOpener &links, QWidget *parent) : QDialog(parent), credits_(new QLabel)
{
    setObjectName(QStringLiteral("aboutPanel"));
    setWindowTitle(text("关于 Nookly"));
    setWindowIcon(appIcon());
    closeOnEscapeAndCloseKey(this);
    const Palette colours = Palette::of(palette());

    auto *icon = new QLabel;
    // The pixmap is requested at the widget's device pixel ratio, so the icon matches the screen's
    // pixel density.
    icon->setPixmap(appIconPixmap(iconSide, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Nookly"));
    name->setObjectName(QStringLiteral("aboutName"));
    name->setAlignment(Qt::AlignCenter);
    applyTextStyle(name, TextStyle::title3, QColor(), Face::bold);
    auto *version = new QLabel(format(text("版本 %@"), {appVersionString()}));
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setAlignment(Qt::AlignCenter);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    applyTextStyle(version, TextStyle::caption, colours.secondary);

    credits_->setObjectName(QStringLiteral("aboutCredits"));
    credits_->setTextFormat(Qt::RichText);
    credits_->setText(creditsHtml());
    credits_->setWordWrap(true);
    credits_->setAlignment(Qt::AlignCenter);
    // TextBrowserInteraction makes the links clickable and reachable by keyboard, and each
    // activation emits linkActivated.
    credits_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    applyTextStyle(credits_, TextStyle::caption);
    // links is captured by reference, so the LinkOpener must outlive this dialog.
    connect(credits_, &QLabel::linkActivated, this,
            [&links](const QString &link) { links.open(QUrl(link)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(6);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(credits_);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The width is the panel width minus the 20-pixel margins on both sides, 340 - 40 = 300; with
    // word wrap, this sets where the credits break and so how wide the dialog is.
    credits_->setFixedWidth(panelWidth - 40);
}

QString AboutPanel::creditsHtml()
{
    QString html = QStringLiteral("<div align=\"center\">");
    for (const CreditRun &run : aboutCredits()) {
        // Escaping comes before the newline replacement, so the inserted <br> tags are not escaped
        // themselves.
        QString part = run.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // An empty QUrl is not valid, so runs without a link get no anchor.
        if (run.link.isValid())
            part = QStringLiteral("<a href=\"%1\">%2</a>").arg(run.link.toString().toHtmlEscaped(), part);
        // Bold runs also take the heading's pixel size; when a run is both bold and linked, the
        // span wraps the anchor.
        if (run.bold)
            part = QStringLiteral("<span style=\"font-weight:600; font-size:%1px\">%2</span>")
                       .arg(headingSize)
                       .arg(part);
        html += part;
    }
    return html + QStringLiteral("</div>");
}

} // namespace nookly
