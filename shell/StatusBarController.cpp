/*
 * Turns the model's first selected candidates into one tray row shown through TrayHost, and keeps
 * that row current. startObserving ties the model's change announcements and ScreenDrawings
 * arrivals to a once-per-turn refresh. refresh compares a signature of the shown icons and
 * settings with the last one drawn, and redraws only when they differ; otherwise it updates just
 * the tooltip. The menu's actions write settings or the selection back into the model, and the
 * controller reads the new state on a later refresh. removeStatusItem clears the signature, so the
 * next row shown is always drawn afresh.
 */
#include "shell/StatusBarController.h"

#include "library/NooklyModel.h"
#include "library/StatusBarImage.h"
#include "platform/ScreenDrawings.h"
#include "platform/Text.h"
#include "platform/ui/TrayHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QStringList>

#include <cmath>

namespace nookly {

namespace {

// Keeps only the x position and width of each piece: the opening bracket if present, then the
// icons in layout order, then the closing bracket if present.
TrayRow trayRow(const StatusBarImage &bar)
{
    using Kind = TrayRow::Piece::Kind;
    TrayRow row{bar.image, bar.isTemplate, {}};
    const StatusBarLayout &layout = bar.layout;
    if (layout.openingBracket)
        row.pieces.append({Kind::openingMark, layout.openingBracket->x(), layout.openingBracket->width()});
    for (const QRectF &icon : layout.icons)
        row.pieces.append({Kind::icon, icon.x(), icon.width()});
    if (layout.closingBracket)
        row.pieces.append({Kind::closingMark, layout.closingBracket->x(), layout.closingBracket->width()});
    return row;
}

// Falls back to a ratio of 1.0 when there is no primary screen.
double screenPixelRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

StatusBarController::StatusBarController(NooklyModel &model, TrayHost &host,
                                         std::function<void()> onShowControlWindow,
                                         std::function<void()> onShowAbout, QObject *parent)
    : QObject(parent), model_(model), host_(host), onShowControlWindow_(std::move(onShowControlWindow)),
      onShowAbout_(std::move(onShowAbout))
{
}

StatusBarController::~StatusBarController()
{
    removeStatusItem();
}

void StatusBarController::startObserving()
{
    // A pass later: the announcement comes before the write. Once for a burst: a folder loading
    // announces every icon it appends, and each refresh walks the whole library.
    if (!observing_) {
        // The observing_ guard makes these connections only once, so calling startObserving again
        // just refreshes.
        connect(&model_, &NooklyModel::objectWillChange, this, [this] { refreshSoon_.schedule(); });
        connect(&ScreenDrawings::shared(), &ScreenDrawings::arrived, this, [this] {
            // Schedules a redraw only while an item is shown whose last drawing was incomplete,
            // which refresh marks by leaving the signature empty.
            if (itemShown_ && lastSignature_.isEmpty())
                refreshSoon_.schedule();
        });
    }
    observing_ = true;
    refresh();
}

void StatusBarController::refresh()
{
    // Takes at most maxBarItems candidates from the selection; an empty result takes the item off
    // the tray.
    const QList<IconCandidate> shown = model_.firstSelectedCandidates(model_.settings().maxBarItems);
    if (shown.isEmpty()) {
        removeStatusItem();
        return;
    }
    const QString toolTip = makeTooltip(shown);
    const QString signature = barSignature(shown, model_.settings());
    // The signature of a shown row is never empty, so a new item always gets its image.
    if (signature == lastSignature_) {
        // The tooltip can change without the signature changing, because it names the focused
        // icon; it is sent to the host only when its text differs.
        if (toolTip != lastToolTip_)
            host_.setToolTip(toolTip);
        lastToolTip_ = toolTip;
        return;
    }
    lastToolTip_ = toolTip;
    lastSignature_ = signature;
    // The window text colour of the application palette is passed to the drawing as the label
    // colour.
    const QColor label = QGuiApplication::palette().color(QPalette::WindowText);
    // Vector icons are drawn off this thread; a row shown without one is drawn again when it is.
    const ScreenDrawings::Scope drawing;
    const StatusBarImage bar = makeBarImage(shown, model_.settings(), screenPixelRatio(), label);
    TrayRow row = trayRow(bar);
    // StatusNotifier hosts that draw larger pick the sharper picture.
    row.sharper = makeBarImage(shown, model_.settings(), 2 * screenPixelRatio(), label).image;
    // An incomplete drawing leaves the signature empty, so the arrival of the missing drawings
    // redraws the row even though the same icons are shown.
    if (!drawing.complete())
        lastSignature_.clear();
    // The menu is passed as a factory: each call to makeStatusMenu builds a fresh menu whose check
    // marks match the settings at that moment.
    host_.showRow(
        row, toolTip, [this] { return makeStatusMenu(); },
        [this] {
            if (onShowControlWindow_)
                onShowControlWindow_();
        });
    itemShown_ = true;
}

void StatusBarController::removeStatusItem()
{
    // hideAll is called only when an item is shown, but the signature is cleared either way, so a
    // later refresh never skips drawing.
    if (itemShown_)
        host_.hideAll();
    itemShown_ = false;
    lastSignature_.clear();
}

QString StatusBarController::makeTooltip(const QList<IconCandidate> &shown) const
{
    // Builds one line per shown icon in row order, plus a final line for the colour mode, joined
    // with line feeds; two icons give three lines.
    QStringList lines;
    for (qsizetype i = 0; i < shown.size(); ++i)
        lines.append(tooltipLine(i, shown[i]));
    lines.append(model_.settings().isTemplate ? text("模板") : text("原色"));
    return lines.join(QLatin1Char('\n'));
}

QString StatusBarController::tooltipLine(qsizetype position, const IconCandidate &candidate) const
{
    // The focused candidate is labelled as the current preview; any other candidate gets its
    // 1-based position, so the third shown icon reads #3.
    const QString label = model_.focusedID() == candidate.id
                              ? text("当前预览")
                              : format(text("并排 #%lld"), {static_cast<qint64>(position + 1)});
    return candidate.displayName + QStringLiteral("（") + label + QStringLiteral("）");
}

std::unique_ptr<QMenu> StatusBarController::makeStatusMenu()
{
    // The caller owns the menu. Every connection uses this controller as its context, so the
    // handlers stop running once the controller is destroyed.
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("statusMenu"));
    const PreviewSettings &settings = model_.settings();

    connect(menu->addAction(text("显示主窗口")), &QAction::triggered, this, [this] {
        if (onShowControlWindow_)
            onShowControlWindow_();
    });
    menu->addSeparator();

    QAction *templateAction = menu->addAction(text("模板图标"));
    templateAction->setCheckable(true);
    templateAction->setChecked(settings.isTemplate);
    connect(templateAction, &QAction::triggered, this, &StatusBarController::toggleTemplate);

    QAction *bracketAction = menu->addAction(text("分组括号"));
    bracketAction->setCheckable(true);
    bracketAction->setChecked(settings.showGroupBracket);
    connect(bracketAction, &QAction::triggered, this, &StatusBarController::toggleBracket);

    QMenu *sizes = menu->addMenu(text("图标尺寸"));
    for (const double size : pointSizeChoices) {
        // Sizes are data, not texts: never translated.
        QAction *action = sizes->addAction(QString::number(size, 'f', 0) + QStringLiteral(" pt"));
        action->setData(size);
        action->setCheckable(true);
        // A size counts as chosen when it is within half a point of the setting, so 20.3 checks
        // the 20 pt item and 21 checks none.
        action->setChecked(std::abs(settings.pointSize - size) < 0.5);
        connect(action, &QAction::triggered, this, [this, action] {
            bool isNumber = false;
            // The size is read back from the action's data, and nothing is written if that data
            // does not convert to a number.
            const double chosen = action->data().toDouble(&isNumber);
            if (isNumber)
                setPointSize(chosen);
        });
    }

    // The item that clears the selection appears only while something is selected.
    if (!model_.selectedIDs().isEmpty()) {
        menu->addSeparator();
        connect(menu->addAction(text("取消全选")), &QAction::triggered, this,
                &StatusBarController::clearSelection);
    }
    menu->addSeparator();
    connect(menu->addAction(text("关于 Nookly")), &QAction::triggered, this, [this] {
        if (onShowAbout_)
            onShowAbout_();
    });
    QAction *quit = menu->addAction(text("退出 Nookly"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
    return menu;
}

void StatusBarController::toggleTemplate()
{
    // These setters only write the model; none of them redraws the tray directly.
    model_.updateSettings([](PreviewSettings &settings) { settings.isTemplate = !settings.isTemplate; });
}

void StatusBarController::toggleBracket()
{
    model_.updateSettings(
        [](PreviewSettings &settings) { settings.showGroupBracket = !settings.showGroupBracket; });
}

void StatusBarController::setPointSize(double pointSize)
{
    model_.updateSettings([pointSize](PreviewSettings &settings) { settings.pointSize = pointSize; });
}

void StatusBarController::clearSelection()
{
    // The selection is emptied first and the focus is synced afterwards, in that order.
    model_.setSelectedIDs({});
    model_.syncFocus();
}

} // namespace nookly
