// The floor of bench/start_to_window: a Qt Widgets program that only shows a labelled main
// window of the application's size, built like the application and marked the same way.

#include "start_marks.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    nookly::bench::startmarks::mark("main");
    QApplication app(argc, argv);
    QMainWindow window;
    auto *label = new QLabel(QStringLiteral("Nookly"));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.setWindowTitle(QStringLiteral("Nookly"));
    window.resize(1180, 760);
    window.show();
    return app.exec();
}
