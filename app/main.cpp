/*
 * Sets the application's names, shows an empty 1180 by 760 main window and runs the event loop
 * until it quits.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Nookly"));
    window.resize(1180, 760);
    window.show();
    return app.exec();
}
