#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace nookly {

// A section of a grouped form: a small header above a rounded card that holds the rows, and an
// optional footer note below it. The footer keeps its place while hidden, so showing it never
// moves the rest of a fixed-size window.
class FormSection : public QWidget {
    Q_OBJECT

  public:
    explicit FormSection(const QString &header, QWidget *parent = nullptr);

    // The card's rows go here.
    QVBoxLayout *rows() const { return rows_; }
    QLabel *footer() const { return footer_; }
    void setFooter(const QString &text);

  private:
    QVBoxLayout *rows_;
    QLabel *footer_;
};

} // namespace nookly
