#pragma once

#include <QWidget>

class QLabel;

namespace nookly {

class ElidedLabel;

// The outcome line of the export sheets: nothing while idle; a success in green on one line,
// shortened in the middle; a failure in red on at most two lines.
class StatusLine : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { idle, done, failed };

    explicit StatusLine(QWidget *parent = nullptr);

    Kind kind() const { return kind_; }
    // The whole line as shown; empty while idle.
    QString text() const { return text_; }

    void setIdle();
    void setDone(const QString &line);
    void setFailed(const QString &line);

    QSize minimumSizeHint() const override { return {0, QWidget::minimumSizeHint().height()}; }

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void present(Kind kind, const QString &line);
    void layoutFailure();

    Kind kind_ = Kind::idle;
    QString text_;
    ElidedLabel *done_;
    QLabel *failed_;
};

} // namespace nookly
