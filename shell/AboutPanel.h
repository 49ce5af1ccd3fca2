#pragma once

#include <QDialog>

class QLabel;

namespace nookly {

class LinkOpener;

// The application's About panel: its icon, name and version above the credits, whose links
// open through `links`. One panel for the process, brought forward again when asked again.
class AboutPanel : public QDialog {
    Q_OBJECT

  public:
    explicit AboutPanel(LinkOpener &links, QWidget *parent = nullptr);

    QLabel *credits() const { return credits_; }

    // The credits as rich text: every run centred, links as anchors, bold runs in bold.
    static QString creditsHtml();

  private:
    QLabel *credits_;
};

} // namespace nookly
