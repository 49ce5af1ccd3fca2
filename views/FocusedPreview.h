#pragma once

#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"
#include "platform/Palette.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace nookly {

class LiveMenuBarStatus;
class MenuBarCompareMock;
class MenuBarMock;
class SegmentedPicker;
class ZoomedPreview;

// The workspace while an icon is focused: a header of fixed height with the live status and
// the light and dark mock bars, a divider, and the pixel inspection with its zoom picker. The
// zoom is the user's preference "pixelInspection.zoom" (8 when absent), used as stored.
class FocusedPreview : public QWidget {
    Q_OBJECT

  public:
    explicit FocusedPreview(QWidget *parent = nullptr);

    // Shows `focused`; the mock bars compare the checked icons when there are several.
    void showCandidate(const IconCandidate &focused, const QList<IconCandidate> &checked,
                       const PreviewSettings &settings);

    static constexpr int headerHeight = 150;

  protected:
    void changeEvent(QEvent *event) override;

  private:
    struct AppearanceRow {
        QLabel *label;
        MenuBarMock *single;
        MenuBarCompareMock *compare;
    };
    QWidget *makeHeader();
    QWidget *makeInspection();
    AppearanceRow makeRow(ColorScheme scheme, QWidget *parent);
    void chooseZoom(double zoom);
    void applyColors();

    double zoom_;
    LiveMenuBarStatus *status_ = nullptr;
    AppearanceRow rows_[2]{};
    QLabel *toolLabel_ = nullptr;
    QLabel *toolGlyph_ = nullptr;
    SegmentedPicker *zoomPicker_ = nullptr;
    ZoomedPreview *zoomed_ = nullptr;
};

} // namespace nookly
