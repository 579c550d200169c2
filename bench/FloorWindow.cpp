/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The floor for start-up and memory: a Qt window of the calculator's size with
// one label of Cyrillic text, so that it pays for the same font system, and
// nothing else.
//   trafocalc_floor WIDTH HEIGHT
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Расчёт трансформатора питания"));
    window.setFixedSize(argc > 2 ? std::atoi(argv[1]) : 353, argc > 2 ? std::atoi(argv[2]) : 363);
    QLabel label(QStringLiteral("Расчёт трансформатора питания"), &window);
    label.move(10, 10);
    window.show();
    return QApplication::exec();
}
