#pragma once

#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"
#include "platform/Palette.h"

#include <QList>
#include <QWidget>

namespace nookly {

// The mock menu bar with several icons side by side, 12 points apart, in the given order. The
// strip never wraps or scrolls: icons beyond its width are cut off. The caller chooses how many
// icons to pass.
class MenuBarCompareMock : public QWidget {
    Q_OBJECT

  public:
    MenuBarCompareMock(const QList<IconCandidate> &candidates, const PreviewSettings &settings,
                       ColorScheme scheme, bool showsLabels = false, QWidget *parent = nullptr);

    const QList<IconCandidate> &candidates() const { return candidates_; }
    const PreviewSettings &settings() const { return settings_; }
    ColorScheme scheme() const { return scheme_; }
    bool showsLabels() const { return showsLabels_; }

    void setCandidates(const QList<IconCandidate> &candidates);
    void setSettings(const PreviewSettings &settings);
    void setScheme(ColorScheme scheme);
    void setShowsLabels(bool shows);

    // Where each icon stands, in order, in the widget's coordinates.
    QList<QRectF> iconRects() const;

    static constexpr double iconSpacing = 12;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QList<IconCandidate> candidates_;
    PreviewSettings settings_;
    ColorScheme scheme_;
    bool showsLabels_;
};

} // namespace nookly
