#pragma once

#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"
#include "platform/Palette.h"

#include <QWidget>

namespace nookly {

// A 24-point strip imitating a light or dark menu bar with one icon in its middle, whatever the
// window's own scheme. An icon taller than the strip is cut off.
class MenuBarMock : public QWidget {
    Q_OBJECT

  public:
    MenuBarMock(const IconCandidate &candidate, const PreviewSettings &settings, ColorScheme scheme,
                bool showsLabels = false, QWidget *parent = nullptr);

    const IconCandidate &candidate() const { return candidate_; }
    const PreviewSettings &settings() const { return settings_; }
    ColorScheme scheme() const { return scheme_; }
    bool showsLabels() const { return showsLabels_; }

    void setCandidate(const IconCandidate &candidate);
    void setSettings(const PreviewSettings &settings);
    void setScheme(ColorScheme scheme);
    void setShowsLabels(bool shows);

    // Where the icon stands, in the widget's coordinates.
    QRectF iconRect() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    IconCandidate candidate_;
    PreviewSettings settings_;
    ColorScheme scheme_;
    bool showsLabels_;
};

} // namespace nookly
