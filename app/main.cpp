#include "Form1Window.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("trafocalc"));
    QApplication::setApplicationVersion(QStringLiteral(TRAFOCALC_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral(TRAFOCALC_APP_ID));

    trafocalc::Form1Window window(QLocale::system());
    window.show();
    return QApplication::exec();
}
