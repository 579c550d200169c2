#include "Form1Window.h"

#include <QApplication>
#include <QByteArray>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage> heldMessages;

// Qt's messages while it connects to the display are held back. If no display
// (or no usable platform plugin) can be had, Qt would print its diagnostics and
// abort; the user gets one line saying what is wrong instead, and exit code 1.
void HoldStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("trafocalc: no display is available. Start it from a desktop session, set "
                   "DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), or run it under xvfb-run.\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1); // Qt is half set up: run no destructors
    }
    heldMessages.push_back({type, QByteArray(context.category), text});
}

void ReleaseStartMessages() {
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& m : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages.clear();
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(HoldStartMessages);
    QApplication app(argc, argv);
    ReleaseStartMessages();

    QApplication::setApplicationName(QStringLiteral("trafocalc"));
    QApplication::setApplicationVersion(QStringLiteral(TRAFOCALC_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral(TRAFOCALC_APP_ID));

    trafocalc::Form1Window window(QLocale::system());
    window.show();
    return QApplication::exec();
}
