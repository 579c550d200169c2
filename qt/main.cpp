/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "CommandLine.h"
#include "Form1Window.h"
#include "QtRussianTranslator.h"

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
bool platformNamed = false; // -platform on the command line

bool DisplayNamed() {
    return platformNamed || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Qt's messages while it connects to the display are held back. If Qt cannot
// start, it would print its diagnostics and abort. Instead: where no display
// was named at all, one line saying what to do; otherwise a line saying what
// failed, then Qt's own messages, which carry the reason. Exit code 1 either way.
void HoldStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, QByteArray(context.category), text});
        return;
    }
    if (!DisplayNamed()) {
        std::fputs("trafocalc: no display is available. Start it from a desktop session, set "
                   "DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), or run it under xvfb-run.\n",
                   stderr);
    } else {
        std::fputs("trafocalc: Qt could not start its window system. Qt says:\n", stderr);
        heldMessages.push_back({type, QByteArray(context.category), text});
        for (const HeldMessage& m : heldMessages) {
            const QByteArray category =
                m.category.isEmpty() || m.category == "default" ? QByteArray() : m.category + ": ";
            std::fprintf(stderr, "%s%s\n", category.constData(), m.text.toLocal8Bit().constData());
        }
    }
    std::fflush(stderr);
    std::_Exit(1); // Qt is half set up: run no destructors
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
    const trafocalc::CommandLineOutcome commandLine = trafocalc::HandleCommandLine(argc, argv);
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    platformNamed = commandLine.platformNamed;

    qInstallMessageHandler(HoldStartMessages);
    QApplication app(argc, argv);
    ReleaseStartMessages();

    QApplication::setApplicationName(QStringLiteral("trafocalc"));
    QApplication::setApplicationVersion(QStringLiteral(TRAFOCALC_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral(TRAFOCALC_APP_ID));
    trafocalc::QtRussianTranslator qtTexts;
    QApplication::installTranslator(&qtTexts);

    trafocalc::Form1Window window(QLocale::system());
    window.show();
    return QApplication::exec();
}
