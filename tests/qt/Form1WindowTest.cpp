/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Form1Window.h"
#include "QtRussianTranslator.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

using trafocalc::Form1Window;

namespace {

// Every control as written: name, parent, class, text, rectangle in twips, and
// whether a label is opaque.
// clang-format off
const struct ControlRow { const char* name; const char* parent; const char* kind; const char* caption; QRect twips; bool opaque; } Layout[] = {
    {"Frame1", "Form1", "QGroupBox", "Исходные данные:", {0, 0, 4455, 1935}, false},
    {"Frame2", "Form1", "QGroupBox", "Результат расчёта:", {0, 2040, 4455, 2535}, false},
    {"Label1", "Frame1", "QLabel", "Входное напряжение", {120, 270, 1815, 255}, true},
    {"Combo1", "Frame1", "QComboBox", "220", {2280, 240, 1455, 315}, false},
    {"Label6", "Frame1", "QLabel", "В", {3840, 270, 255, 255}, true},
    {"Label2", "Frame1", "QLabel", "Выходное напряжение", {120, 585, 1935, 255}, true},
    {"Combo2", "Frame1", "QComboBox", "12", {2280, 555, 1455, 315}, false},
    {"Label7", "Frame1", "QLabel", "В", {3840, 585, 255, 255}, true},
    {"Label3", "Frame1", "QLabel", "Ток нагрузки", {120, 900, 1815, 255}, true},
    {"Combo3", "Frame1", "QComboBox", "0.5", {2280, 870, 1455, 315}, false},
    {"Label8", "Frame1", "QLabel", "А", {3840, 900, 375, 255}, true},
    {"Label4", "Frame1", "QLabel", "Сечение магнитопровода", {120, 1230, 2055, 255}, true},
    {"Combo4", "Frame1", "QComboBox", "3", {2280, 1185, 1455, 315}, false},
    {"Label9", "Frame1", "QLabel", "см^2", {3840, 1230, 495, 255}, true},
    {"Label5", "Frame1", "QLabel", "Тип магнитопровода", {120, 1530, 1935, 255}, true},
    {"Combo5", "Frame1", "QComboBox", "Пластины", {2280, 1500, 1455, 315}, false},
    {"Label10", "Frame2", "QLabel", "Первичная обмотка:", {120, 240, 4215, 255}, true},
    {"Label11", "Frame2", "QLabel", "Количество витков", {120, 510, 1575, 255}, true},
    {"Text1", "Frame2", "QLineEdit", "2484", {2280, 480, 1455, 285}, false},
    {"Label12", "Frame2", "QLabel", "Диаметр провода", {120, 795, 1575, 255}, true},
    {"Text2", "Frame2", "QLineEdit", "0.39", {2280, 765, 1455, 285}, false},
    {"Label18", "Frame2", "QLabel", "мм", {3840, 795, 495, 255}, true},
    {"Label13", "Frame2", "QLabel", "Вторичная обмотка:", {120, 1200, 4215, 255}, true},
    {"Label14", "Frame2", "QLabel", "Количество витков", {120, 1470, 1815, 255}, true},
    {"Text3", "Frame2", "QLineEdit", "135", {2280, 1440, 1455, 285}, false},
    {"Label15", "Frame2", "QLabel", "Диаметр провода", {120, 1755, 1935, 255}, true},
    {"Text4", "Frame2", "QLineEdit", "0.48", {2280, 1725, 1455, 285}, false},
    {"Label19", "Frame2", "QLabel", "мм", {3840, 1755, 495, 255}, true},
    {"Label16", "Frame2", "QLabel", "Рекомендуемое сечение", {120, 2100, 2055, 255}, false},
    {"Label17", "Frame2", "QLabel", "магнитопровода", {360, 2250, 1455, 255}, false},
    {"Text5", "Frame2", "QLineEdit", "4.3", {2280, 2160, 1455, 285}, false},
    {"Label20", "Frame2", "QLabel", "см^2", {3840, 2190, 495, 255}, true},
};
// clang-format on

// Whether a rectangle in pixels is the written one in twips at `scale`
// pixels a twip, to within the pixel that rounding may take.
bool AtScale(const QRect& pixels, const QRect& twips, double scale) {
    return std::abs(pixels.x() - twips.x() * scale) <= 1 &&
           std::abs(pixels.y() - twips.y() * scale) <= 1 &&
           std::abs(pixels.width() - twips.width() * scale) <= 1 &&
           std::abs(pixels.height() - twips.height() * scale) <= 1;
}

// Qt's own texts, as a line edit's context menu shows them: no accelerator
// marks and no shortcuts.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
    }
    return texts;
}

// Where a screenshot for people to look at goes: the build folder, beside the
// one the X server test takes, named after the run (scale, platform, locale)
// so that runs side by side do not write the same file.
QString Screenshot(const char* what) {
    QString name = QStringLiteral("trafocalc-window-") + QLatin1String(what);
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_QPA_PLATFORM", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty() && value != QLatin1String("offscreen")) {
            name += QLatin1Char('-') + value;
        }
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../") + name +
           QStringLiteral(".png");
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(55, 55, 58));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

} // namespace

// The real window, driven through its widgets as a user would.
class Form1WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form1Window> window;

    QComboBox* combo(int n) const {
        return window->findChild<QComboBox*>(QStringLiteral("Combo%1").arg(n));
    }
    QLineEdit* text(int n) const {
        return window->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n));
    }
    QStringList results() const {
        QStringList shown;
        for (int n = 1; n <= 5; ++n) {
            shown << text(n)->text();
        }
        return shown;
    }
    void showWindow() {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

private slots:
    void init() { window = std::make_unique<Form1Window>(QLocale::c()); }
    void cleanup() { window.reset(); }

    void loadShowsTheDefaultCaseBeforeShowing() {
        QVERIFY(!window->isVisible());
        QCOMPARE(results(), QStringList({"2484", "0.39", "135", "0.48", "4.3"}));
        const QStringList selected{"220", "12", "0.5", "3", "Пластины"};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(combo(n)->currentText(), selected[n - 1]);
        }
        const int counts[] = {217, 227, 114, 158, 2};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(combo(n)->count(), counts[n - 1]);
        }
    }

    // Drawing the window, frames included, loads no image-format plugin: the
    // style's frame image is read by the built-in PNG reader alone. (First of
    // the tests that show the window, before anything else draws.)
    void drawingLoadsNoImagePlugin() {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly)) {
            QSKIP("no /proc/self/maps to read the loaded libraries from");
        }
        showWindow();
        const QImage drawn = window->grab().toImage();
        QVERIFY(!drawn.isNull());
        QByteArrayList plugins;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            if (line.contains("/imageformats/")) {
                plugins << line.mid(line.lastIndexOf(' ') + 1);
            }
        }
        QVERIFY2(plugins.isEmpty(), plugins.join(' ').constData());
    }

    void controls_data() {
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        for (const auto& row : Layout) {
            QTest::newRow(row.name)
                << QString::fromLatin1(row.parent) << QString::fromLatin1(row.kind)
                << QString::fromUtf8(row.caption) << row.twips;
        }
    }

    // Every control by its name, with its caption and its written rectangle
    // scaled by the window's one factor.
    void controls() {
        QFETCH(QString, parentName);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(w);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        QCOMPARE(w->parentWidget()->objectName(), parentName);
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            shown = label->text();
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            shown = frame->title();
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            shown = box->currentText();
            QVERIFY(!box->isEditable());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            shown = edit->text();
            QVERIFY(edit->isReadOnly());
            QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
        }
        QCOMPARE(shown, caption);

        const double scale = window->pixelsPerTwip();
        const QRect r = w->geometry();
        QVERIFY2(AtScale(r, twips, scale), qPrintable(QStringLiteral("geometry %1,%2 %3x%4")
                                                          .arg(r.x())
                                                          .arg(r.y())
                                                          .arg(r.width())
                                                          .arg(r.height())));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QSize need = label->sizeHint();
            QVERIFY2(
                need.width() <= r.width() && need.height() <= r.height(),
                qPrintable(
                    QStringLiteral("caption needs %1x%2").arg(need.width()).arg(need.height())));
        }
        if (qobject_cast<QGroupBox*>(w)) {
            QVERIFY(w->minimumSizeHint().width() <= r.width());
        }
    }

    void centredLabelsAndUnitLetters() {
        for (const char* name : {"Label10", "Label13"}) {
            auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(label->alignment() & Qt::AlignHCenter);
        }
        // Cyrillic Ve and A, not the Latin letters.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label6"))->text(),
                 QString(QChar(0x0412)));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label8"))->text(),
                 QString(QChar(0x0410)));
    }

    // The scale is the smallest that fits: 1 (15 twips a pixel), or exactly what
    // the widest or tallest caption needs.
    void scaleIsTheSmallestThatFits() {
        const double scale = window->pixelsPerTwip() * 15;
        QVERIFY(scale >= 1);
        qInfo("scale factor %.4f: window %dx%d", scale, window->width(), window->height());
        QCOMPARE(window->size(), QSize(qRound(4455 * scale / 15), qRound(4575 * scale / 15)));
        if (scale > 1) {
            bool tight = false;
            for (auto* label : window->findChildren<QLabel*>()) {
                const QSize need = label->sizeHint();
                tight = tight || need.width() >= label->width() - 1 ||
                        need.height() >= label->height() - 1;
            }
            QVERIFY2(tight, "a smaller scale would fit every caption too");
        }
    }

    void windowIsFixedWithOnlyACloseButton() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Расчёт трансформатора питания"));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    }

    void iconAtBothSizes() {
        const QIcon icon = window->windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        const QImage image = icon.pixmap(QSize(32, 32), 1.0).toImage();
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);         // transparent background
        QCOMPARE(image.pixelColor(15, 15), QColor(Qt::red)); // the core
    }

    // The exported files (desktop, Windows, the web manifest) are the window's
    // icon pixel for pixel, at every size.
    void exportedIconsAreTheWindowIcon_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 32, 48, 64, 128, 192, 256, 512}) {
            QTest::addRow("%dpx", side) << side;
        }
    }
    void exportedIconsAreTheWindowIcon() {
        QFETCH(int, side);
        const QString path = QStringLiteral(TRAFOCALC_ICON_DIR "/trafocalc-%1x%1.png").arg(side);
        const QImage exported(path);
        QVERIFY2(!exported.isNull(), qPrintable(path));
        const QImage drawn = window->windowIcon()
                                 .pixmap(QSize(side, side), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(exported.convertToFormat(QImage::Format_ARGB32), drawn);
    }

    // The Windows icon, made without Qt, holds the same pixels at each side
    // Windows asks for at 100 to 200 %, in that order: none of them a copy of
    // another scaled by Windows.
    void windowsIconIsTheWindowIcon_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("side");
        int entry = 0;
        for (int side : {16, 20, 24, 28, 32, 40, 48, 56, 64, 256}) {
            QTest::addRow("%dpx", side) << entry++ << side;
        }
    }
    void windowsIconIsTheWindowIcon() {
        QFETCH(int, entry);
        QFETCH(int, side);
        QFile file(QStringLiteral(TRAFOCALC_ICO_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ico = file.readAll();
        const auto le = [&ico](qsizetype at, int bytes) {
            quint32 v = 0;
            for (int i = bytes - 1; i >= 0; --i) {
                v = v << 8 | quint8(ico.at(at + i));
            }
            return v;
        };
        QCOMPARE(le(2, 2), 1u); // an icon
        QCOMPARE(le(4, 2), 10u);
        const qsizetype directory = 6 + 16 * entry;
        QCOMPARE(int(le(directory, 1)), side % 256);
        const QImage image = QImage::fromData(
            ico.mid(qsizetype(le(directory + 12, 4)), qsizetype(le(directory + 8, 4))), "PNG");
        QVERIFY(!image.isNull());
        // Where no whole enlargement fills the side (20, 24, 28...), the icon engine gives
        // the drawing at its own size; the file holds it centred.
        const QImage drawing = window->windowIcon().pixmap(QSize(side, side), 1.0).toImage();
        QImage drawn(side, side, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage((side - drawing.width()) / 2, (side - drawing.height()) / 2, drawing);
        painter.end();
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), drawn);
    }

    void accessibleNamesAndUnits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("Combo1") << "Входное напряжение"
                                << "в вольтах";
        QTest::newRow("Combo2") << "Выходное напряжение"
                                << "в вольтах";
        QTest::newRow("Combo3") << "Ток нагрузки"
                                << "в амперах";
        QTest::newRow("Combo4") << "Сечение магнитопровода"
                                << "в квадратных сантиметрах";
        QTest::newRow("Combo5") << "Тип магнитопровода"
                                << "";
        QTest::newRow("Text1") << "Первичная обмотка: количество витков"
                               << "";
        QTest::newRow("Text2") << "Первичная обмотка: диаметр провода"
                               << "в миллиметрах";
        QTest::newRow("Text3") << "Вторичная обмотка: количество витков"
                               << "";
        QTest::newRow("Text4") << "Вторичная обмотка: диаметр провода"
                               << "в миллиметрах";
        QTest::newRow("Text5") << "Рекомендуемое сечение магнитопровода"
                               << "в квадратных сантиметрах";
    }

    // What assistive technology reads, through Qt's accessibility interfaces.
    void accessibleNamesAndUnits() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(w->accessibleName(), name);
        QCOMPARE(a->text(QAccessible::Description), description);
        if (qobject_cast<QComboBox*>(w)) {
            // A list's name on Linux is its value; its label comes by relation
            // (with its frame's caption).
            QStringList labels;
            for (const auto& relation : a->relations(QAccessible::Label)) {
                labels << relation.first->text(QAccessible::Name);
            }
            QVERIFY2(labels.contains(name), qPrintable(labels.join(QLatin1Char('|'))));
        } else {
            QCOMPARE(a->text(QAccessible::Name), name);
            QCOMPARE(a->text(QAccessible::Value), qobject_cast<QLineEdit*>(w)->text());
            QVERIFY(a->state().readOnly);
        }
    }

    // A screen reader finds a list's value as the list's text, and hears each
    // change as the new item taking the focus: Qt 6.4's bridge drops the other
    // events that would tell it. (The event itself needs a live bridge; the
    // Orca test hears it.)
    void listsTellTheirValueAndEachChange() {
        showWindow();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo(1));
        QAccessibleTextInterface* value = list->textInterface();
        QVERIFY(value);
        QCOMPARE(value->text(0, value->characterCount()), QStringLiteral("220"));
        QCOMPARE(list->childCount(), combo(1)->count());

        QTest::keyClick(combo(1), Qt::Key_Down);
        QCOMPARE(value->text(0, -1), QStringLiteral("230"));
        QAccessibleInterface* item = list->child(combo(1)->currentIndex());
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("230"));
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), combo(1)->currentIndex());
        QVERIFY(item->state().focused);
        QVERIFY(item->state().selected);
    }

    // The text of a list or a result box is one word on one line: a word or a
    // line at any offset, the end included, is all of it (Qt 6.4 hangs on a
    // word at the end), and the attributes are one run over all of it (from
    // Qt 6.4's empty runs Orca read results one character short).
    void textsReadWhole_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Combo3") << "Combo3"
                                << "0.5";
        QTest::newRow("Combo5") << "Combo5"
                                << "Пластины";
        QTest::newRow("Text2") << "Text2"
                               << "0.39";
        QTest::newRow("Text1") << "Text1"
                               << "2484";
    }
    void textsReadWhole() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        auto* w = window->findChild<QWidget*>(name);
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(w)->textInterface();
        QVERIFY(t);
        const int length = int(shown.size());
        QCOMPARE(t->characterCount(), length);
        int start = -1, end = -1;
        for (int offset : {0, length - 1, length}) {
            for (auto boundary : {QAccessible::WordBoundary, QAccessible::LineBoundary,
                                  QAccessible::SentenceBoundary}) {
                QCOMPARE(t->textAtOffset(offset, boundary, &start, &end), shown);
                QCOMPARE(start, 0);
                QCOMPARE(end, length);
            }
            t->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, length);
        }
        QCOMPARE(t->textAtOffset(length - 1, QAccessible::CharBoundary, &start, &end),
                 shown.right(1));
        QCOMPARE(t->textAfterOffset(0, QAccessible::WordBoundary, &start, &end), QString());
        QCOMPARE(t->textBeforeOffset(length, QAccessible::CharBoundary, &start, &end),
                 shown.right(1));
    }

    // Character offsets and ranges exact at the first, a middle and the last
    // character: a screen reader spells a value, or reads it by character,
    // from these.
    void textOffsetsAreExact_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("offset");
        for (const auto& [name, shown] : {std::pair{"Combo5", "Пластины"},
                                          std::pair{"Text1", "2484"}, std::pair{"Text2", "0.39"}}) {
            const int length = int(QString::fromUtf8(shown).size());
            for (const auto& [where, offset] :
                 {std::pair{"first", 0}, std::pair{"middle", length / 2},
                  std::pair{"last", length - 1}}) {
                QTest::addRow("%s %s", name, where)
                    << QString::fromLatin1(name) << QString::fromUtf8(shown) << offset;
            }
        }
    }
    void textOffsetsAreExact() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(int, offset);
        auto* w = window->findChild<QWidget*>(name);
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(w)->textInterface();
        QVERIFY(t);
        const int length = int(shown.size());
        int start = -2, end = -2;
        QCOMPARE(t->textAtOffset(offset, QAccessible::CharBoundary, &start, &end),
                 shown.mid(offset, 1));
        QCOMPARE(std::pair(start, end), std::pair(offset, offset + 1));
        QCOMPARE(t->text(offset, offset + 1), shown.mid(offset, 1));
        const QString after = t->textAfterOffset(offset, QAccessible::CharBoundary, &start, &end);
        if (offset + 1 < length) {
            QCOMPARE(after, shown.mid(offset + 1, 1));
            QCOMPARE(std::pair(start, end), std::pair(offset + 1, offset + 2));
        } else {
            QCOMPARE(after, QString());
            QCOMPARE(std::pair(start, end), std::pair(-1, -1));
        }
        const QString before = t->textBeforeOffset(offset, QAccessible::CharBoundary, &start, &end);
        if (offset > 0) {
            QCOMPARE(before, shown.mid(offset - 1, 1));
            QCOMPARE(std::pair(start, end), std::pair(offset - 1, offset));
        } else {
            QCOMPARE(before, QString());
            QCOMPARE(std::pair(start, end), std::pair(-1, -1));
        }
        auto* box = qobject_cast<QLineEdit*>(w);
        if (!box) {
            return;
        }
        // A selection from here to the end, set and read back through the
        // interface, is the box's own.
        t->setSelection(0, offset, length);
        QCOMPARE(box->selectedText(), shown.mid(offset));
        t->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(offset, length));
        QCOMPARE(t->selectionCount(), 1);
        t->removeSelection(0);
        QCOMPARE(t->selectionCount(), 0);
    }

    // Where a result box's characters are: inside the box, side by side from
    // left to right, where the box itself finds them, nowhere for an offset
    // outside the text.
    void characterRectsLieInTheBox() {
        showWindow();
        for (int n = 1; n <= 5; ++n) {
            QAccessibleTextInterface* t =
                QAccessible::queryAccessibleInterface(text(n))->textInterface();
            const QRect box(text(n)->mapToGlobal(QPoint(0, 0)), text(n)->size());
            QRect previous;
            for (int offset = 0; offset < t->characterCount(); ++offset) {
                const QRect character = t->characterRect(offset);
                QVERIFY2(!character.isEmpty() && box.contains(character),
                         qPrintable(QStringLiteral("Text%1 offset %2").arg(n).arg(offset)));
                // The box's own hit test finds the character there.
                QCOMPARE(t->offsetAtPoint(character.center()), offset);
                if (offset > 0) {
                    // Next to the one before, give or take a rounded pixel.
                    QVERIFY(character.left() > previous.left());
                    QVERIFY(std::abs(character.left() - (previous.left() + previous.width())) <= 1);
                    QCOMPARE(character.top(), previous.top());
                }
                previous = character;
            }
            QVERIFY(t->characterRect(t->characterCount()).isEmpty());
            QVERIFY(t->characterRect(-1).isEmpty());
        }
    }

    // Only the list with the focus, and its current item, say they have it.
    void onlyTheFocusedListReportsFocus() {
        showWindow();
        for (QWidget* focus : {static_cast<QWidget*>(text(2)), static_cast<QWidget*>(combo(3))}) {
            focus->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), focus);
            for (int n = 1; n <= 5; ++n) {
                QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo(n));
                const bool has = combo(n) == focus;
                QCOMPARE(list->state().focused, has);
                for (int row = 0; row < list->childCount();
                     row += std::max(1, list->childCount() / 7)) {
                    QVERIFY(!list->child(row)->state().focused ||
                            (has && row == combo(n)->currentIndex()));
                }
                QCOMPARE(list->child(combo(n)->currentIndex())->state().focused, has);
            }
        }
    }

    // Tab brings the focus into a result box without selecting its text, so a
    // screen reader reads the value once instead of announcing a selection;
    // the user can still select and copy it.
    void tabIntoResultBoxSelectsNothing() {
        showWindow();
        combo(5)->setFocus();
        QTest::keyClick(combo(5), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), text(2));
        QVERIFY(!text(2)->hasSelectedText());
        QCOMPARE(text(2)->cursorPosition(), 0);
        QTest::keyClick(text(2), Qt::Key_Backtab);
        QTest::keyClick(combo(5), Qt::Key_Tab);
        QVERIFY(!text(2)->hasSelectedText());
        QTest::keyClick(text(2), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(text(2)->selectedText(), QStringLiteral("0.39"));
    }

    // On a high-density screen the icon is drawn at its device size with whole
    // pixels, not smoothed from a smaller one.
    void iconStaysSharpOnDenseScreens() {
        const qreal ratio = window->devicePixelRatio();
        const QPixmap pixmap = window->windowIcon().pixmap(QSize(32, 32), ratio);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.width(), qRound(32 * ratio));
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        // Transparent, red, yellow: smoothing would have mixed in more.
        QCOMPARE(colours.size(), 3);
    }

    void tabOrderFollowsTabIndex() {
        showWindow();
        QCOMPARE(QApplication::focusWidget(), combo(1));
        const QStringList order{"Combo2", "Combo3", "Combo4", "Combo5", "Text2",
                                "Text3",  "Text4",  "Text5",  "Text1",  "Combo1"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }

    void keyboardSelectionRecomputes_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("DownArrow") << 2 << "Down"
                                   << "13" << QStringList{"2484", "0.39", "146", "0.48", "4.5"};
        QTest::newRow("UpArrow") << 2 << "Up"
                                 << "11" << QStringList{"2484", "0.39", "124", "0.48", "4.1"};
        QTest::newRow("Home") << 1 << "Home"
                              << "1" << QStringList{"11", "0.39", "135", "0.48", "4.3"};
        QTest::newRow("End") << 2 << "End"
                             << "1000" << QStringList{"2484", "0.46", "11291", "0.56", "39.8"};
        // A closed list pages one item at a time.
        QTest::newRow("PageUp") << 2 << "PageUp"
                                << "11" << QStringList{"2484", "0.39", "124", "0.48", "4.1"};
        QTest::newRow("PageDown") << 3 << "PageDown"
                                  << "0.55" << QStringList{"2484", "0.41", "135", "0.51", "4.5"};
        QTest::newRow("TypedItemStart")
            << 2 << "24"
            << "24" << QStringList{"2484", "0.39", "270", "0.48", "6.1"};
        QTest::newRow("CoreTypeUp") << 5 << "Up"
                                    << "Лента" << QStringList{"1940", "0.39", "105", "0.48", "4.3"};
    }

    void keyboardSelectionRecomputes() {
        QFETCH(int, list);
        QFETCH(QString, keys);
        QFETCH(QString, item);
        QFETCH(QStringList, shown);
        showWindow();
        QComboBox* box = combo(list);
        box->setFocus();
        const QHash<QString, Qt::Key> named{
            {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},         {"Home", Qt::Key_Home},
            {"End", Qt::Key_End},   {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}};
        if (named.contains(keys)) {
            QTest::keyClick(box, named[keys]);
        } else {
            QTest::keyClicks(box, keys);
        }
        QCOMPARE(box->currentText(), item);
        QCOMPARE(results(), shown);
    }

    void wheelSelectionRecomputes() {
        showWindow();
        QComboBox* box = combo(2);
        const QPoint centre = box->rect().center();
        QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QCOMPARE(box->currentText(), QStringLiteral("13"));
        QCOMPARE(results(), QStringList({"2484", "0.39", "146", "0.48", "4.5"}));
    }

    // Choosing the item already shown is still a selection and recomputes.
    void choosingTheSameItemAgainRecomputes() {
        showWindow();
        QComboBox* box = combo(3);
        text(2)->setText(QStringLiteral("stale"));
        box->setFocus();
        box->showPopup();
        QAbstractItemView* popup = box->view();
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("0.5"));
        QCOMPARE(text(2)->text(), QStringLiteral("0.39"));
    }

    void resultBoxesCannotBeEditedButCanBeCopied() {
        showWindow();
        QLineEdit* box = text(1);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("99"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("2484"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box->selectedText(), QStringLiteral("2484"));
    }

    void listsAcceptNoTyping() {
        showWindow();
        QComboBox* box = combo(4);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("xyz"));
        QCOMPARE(box->currentText(), QStringLiteral("3"));
        QCOMPARE(box->findText(box->currentText()), box->currentIndex());
    }

    // Qt's own texts are Russian like the window, whatever the locale: run by
    // CTest in the C, en_US and ru_RU locales too.
    void contextMenuIsRussian() {
        std::unique_ptr<QMenu> menu(text(1)->createStandardContextMenu());
        QCOMPARE(MenuTexts(menu.get()), QStringList({"Копировать", "Выделить всё"}));
        menu->grab().save(Screenshot("context-menu"));
    }

    void opaqueLabelsShowNoBox_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("FusionDefaultPalette") << false;
        QTest::newRow("FusionDarkPalette") << true;
    }

    // An opaque label's empty area looks exactly like its frame without the
    // label: no lighter or darker box behind the caption.
    void opaqueLabelsShowNoBox() {
        QFETCH(bool, dark);
        const QString styleName = QApplication::style()->name();
        const QPalette palette = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        showWindow();
        QCoreApplication::processEvents();
        QString boxes;
        for (const auto& row : Layout) {
            auto* label = window->findChild<QLabel*>(QString::fromLatin1(row.name));
            if (!label || !row.opaque) {
                continue;
            }
            const QString caption = label->text();
            label->setText(QString());
            const QImage withLabel =
                window->grab(label->geometry().translated(label->parentWidget()->pos())).toImage();
            label->hide();
            const QImage withoutLabel =
                window->grab(label->geometry().translated(label->parentWidget()->pos())).toImage();
            label->show();
            label->setText(caption);
            if (withLabel != withoutLabel) {
                QPoint at;
                for (int y = 0; y < withLabel.height() && at.isNull(); ++y) {
                    for (int x = 0; x < withLabel.width() && at.isNull(); ++x) {
                        if (withLabel.pixel(x, y) != withoutLabel.pixel(x, y)) {
                            at = QPoint(x, y);
                        }
                    }
                }
                boxes +=
                    QStringLiteral(" %1 at %2,%3 (%4 on %5)")
                        .arg(QLatin1String(row.name))
                        .arg(at.x())
                        .arg(at.y())
                        .arg(withLabel.pixelColor(at).name(), withoutLabel.pixelColor(at).name());
            }
        }
        if (dark) {
            window->grab().save(Screenshot("dark"));
        }
        QApplication::setPalette(palette);
        QApplication::setStyle(QStyleFactory::create(styleName));
        QVERIFY2(boxes.isEmpty(), qPrintable(QStringLiteral("boxes behind:") + boxes));
    }

    // When the desktop font grows, the window grows with it by one factor,
    // every caption still fits, and the size stays fixed.
    void layoutFollowsTheFont() {
        showWindow();
        const double before = window->pixelsPerTwip();
        const QFont font = QApplication::font();
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() * 1.5);
        QApplication::setFont(larger);
        QCoreApplication::processEvents(); // Qt hands the new font on in posted events
        const double scale = window->pixelsPerTwip();
        QString clipped;
        for (const auto& row : Layout) {
            auto* w = window->findChild<QWidget*>(QString::fromLatin1(row.name));
            const QRect r = w->geometry();
            if (!AtScale(r, row.twips, scale)) {
                clipped += QStringLiteral(" %1 misplaced").arg(QLatin1String(row.name));
            }
            if (auto* label = qobject_cast<QLabel*>(w)) {
                const QSize need = label->sizeHint();
                if (need.width() > r.width() || need.height() > r.height()) {
                    clipped += QStringLiteral(" %1 clipped").arg(QLatin1String(row.name));
                }
            }
        }
        const QSize size = window->size();
        const QSize minimum = window->minimumSize();
        const QSize maximum = window->maximumSize();
        window->grab().save(Screenshot("font-1.5"));
        QApplication::setFont(font);
        QCoreApplication::processEvents();
        qInfo("scale %.4f -> %.4f: window %dx%d", before * 15, scale * 15, size.width(),
              size.height());
        QVERIFY(scale > before * 1.3);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        QCOMPARE(size, QSize(qRound(4455 * scale), qRound(4575 * scale)));
        QCOMPARE(minimum, size);
        QCOMPARE(maximum, size);
        QCOMPARE(window->pixelsPerTwip(), before); // and back with the font
    }

    void localeSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("firstLoad");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "0,05"
                                 << QStringList{"2484", "0,39", "135", "0,48", "4,3"};
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "0,05"
                                << QStringList{"2484", "0,39", "135", "0,48", "4,3"};
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "0.05"
                                 << QStringList{"2484", "0.39", "135", "0.48", "4.3"};
        QTest::newRow("ArabicEgypt") << QLocale(QLocale::Arabic, QLocale::Egypt) << "0٫05"
                                     << QStringList{"2484", "0٫39", "135", "0٫48", "4٫3"};
    }

    void localeSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(QString, firstLoad);
        QFETCH(QStringList, shown);
        window = std::make_unique<Form1Window>(locale);
        QCOMPARE(combo(3)->itemText(0), firstLoad);
        QCOMPARE(results(), shown);
        // Every item the user can choose reads back: choosing the last of each
        // list still shows five numbers.
        for (int n = 1; n <= 4; ++n) {
            combo(n)->setFocus();
            QTest::keyClick(combo(n), Qt::Key_End);
            for (const QString& result : results()) {
                QVERIFY2(!result.isEmpty(), qPrintable(combo(n)->objectName()));
            }
        }
    }

    // Run by CTest with a locale in the environment: the program's own choice
    // of separator, and every item of every list, chosen in turn with the
    // keyboard, reads back and gives five results.
    void systemLocaleFromEnvironment() {
        const QString expected = qEnvironmentVariable("TRAFOCALC_EXPECTED_SEPARATOR");
        if (expected.isEmpty()) {
            QSKIP("run with a locale in the environment");
        }
        window = std::make_unique<Form1Window>(QLocale::system());
        QCOMPARE(combo(3)->itemText(0), QStringLiteral("0") + expected + QStringLiteral("05"));
        QCOMPARE(text(2)->text(), QStringLiteral("0") + expected + QStringLiteral("39"));
        showWindow();
        for (int n = 1; n <= 5; ++n) {
            QComboBox* box = combo(n);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < box->count(); ++i) {
                if (i > 0) {
                    QTest::keyClick(box, Qt::Key_Down);
                }
                QCOMPARE(box->currentIndex(), i);
                for (const QString& result : results()) {
                    QVERIFY2(!result.isEmpty(), qPrintable(box->currentText()));
                }
            }
        }
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // As the program does: Qt's own texts in Russian.
    trafocalc::QtRussianTranslator qtTexts;
    QApplication::installTranslator(&qtTexts);
    Form1WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "Form1WindowTest.moc"
