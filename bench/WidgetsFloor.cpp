/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The second floor for start-up and memory: the calculator's 32 controls as
// plain Qt widgets, at the same places, with the same captions and as many
// list items (718), in a window of the same size, and nothing of the program's
// own: no Form1, no calculation or number texts, no translator, no icon, no
// style cache. Against it the tables show what the program's own code costs.
//   trafocalc_widgets_floor WIDTH HEIGHT
#include "Form1Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstdlib>

int main(int argc, char* argv[]) {
    using trafocalc::ControlKind;
    using trafocalc::Form1Layout;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(Form1Layout::Caption));
    const int width = argc > 2 ? std::atoi(argv[1]) : 353;
    const int height = argc > 2 ? std::atoi(argv[2]) : 363;
    window.setFixedSize(width, height);
    const double scale = double(width) / Form1Layout::ClientWidth;
    const auto px = [scale](int twips) { return int(std::lround(twips * scale)); };

    constexpr std::array itemCounts{217, 227, 114, 158, 2};
    std::array<QWidget*, 3> parents{&window, nullptr, nullptr};
    for (const trafocalc::ControlLayout& c : Form1Layout::Controls()) {
        QWidget* parent = parents[std::size_t(c.frame)];
        QWidget* w = nullptr;
        const QString caption = QString::fromUtf8(c.caption);
        if (c.kind == ControlKind::Frame) {
            w = parents[std::size_t(c.number)] = new QGroupBox(caption, parent);
        } else if (Form1Layout::IsLabel(c.kind)) {
            w = new QLabel(caption, parent);
        } else if (c.kind == ControlKind::List) {
            auto* combo = new QComboBox(parent);
            QStringList items;
            for (int i = 1; i <= itemCounts[std::size_t(c.number - 1)]; ++i) {
                items.append(QString::number(i));
            }
            combo->setModel(new QStringListModel(items, combo));
            w = combo;
        } else {
            auto* box = new QLineEdit(caption, parent);
            box->setReadOnly(true);
            w = box;
        }
        w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
    }
    window.show();
    return QApplication::exec();
}
