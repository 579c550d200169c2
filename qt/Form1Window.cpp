/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Form1Window.h"

#include "ComboBoxAccessible.h"
#include "Form1.h"
#include "Form1Layout.h"
#include "NumberText.h"
#include "ResultBox.h"
#include "ResultBoxAccessible.h"
#include "StyleImageCache.h"
#include "TransformerIconEngine.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QStringListModel>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace trafocalc {
namespace {

using Kind = ControlKind;
constexpr int TwipsPerPixelAt96Dpi = Form1Layout::TwipsPerPixelAt96Dpi;

// What screen readers get from the lists and result boxes, beyond Qt 6.4's own.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox")) {
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    }
    if (auto* box = dynamic_cast<ResultBox*>(object)) {
        return new ResultBoxAccessible(box);
    }
    return nullptr;
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::size_t Index(const ControlLayout& control) {
    return static_cast<std::size_t>(control.number - 1);
}

} // namespace

Form1Window::Form1Window(const QLocale& locale, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(Form1Layout::Caption));
    setWindowIcon(QIcon(new TransformerIconEngine));
    PreloadStyleImages();
    // Before any list or box is asked for its interface; once for the program.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(AccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    createControls();
    describeForScreenReaders();
    layOutControls();
    orderFocus();

    Form1Controls& controls = *this;
    form_ = std::make_unique<Form1>(controls,
                                    UsableDecimalSeparator(locale.decimalPoint().toStdString()));
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        // `activated` is the user's choice, by mouse, key or wheel, even of the
        // same item; selections made from code do not raise it.
        connect(combos_[i], &QComboBox::activated, this,
                [this, list = static_cast<int>(i) + 1] { form_->ComboClick(list); });
    }
    form_->Form_Load();
    combos_[0]->setFocus();
}

Form1Window::~Form1Window() = default;

// One widget per row of the layout table, in the table's order, with the
// control's name as its object name.
void Form1Window::createControls() {
    static_assert(Form1Layout::ControlCount == std::tuple_size_v<decltype(widgets_)>);
    std::array<QWidget*, 3> parents{this, nullptr, nullptr};
    for (const ControlLayout& control : Form1Layout::Controls()) {
        QWidget* parentWidget = parents[static_cast<std::size_t>(control.frame)];
        QWidget* w = nullptr;
        if (control.kind == Kind::Frame) {
            auto* frame = new QGroupBox(QString::fromUtf8(control.caption), parentWidget);
            parents[static_cast<std::size_t>(control.number)] = frame;
            w = frame;
        } else if (Form1Layout::IsLabel(control.kind)) {
            auto* label = new QLabel(QString::fromUtf8(control.caption), parentWidget);
            label->setAlignment(
                (control.kind == Kind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
                Qt::AlignTop);
            // An opaque label fills its rectangle with the colour behind it: its
            // frame's, which styles such as Fusion shade apart from the window, so
            // a fill of its own would show a box. Only Label16 and Label17
            // (transparent) overlap anything, each other; every other label lies
            // on its frame alone, so leaving the fill to the frame is exact in
            // every style, palette and scale.
            label->setAutoFillBackground(false);
            labels_[Index(control)] = label;
            w = label;
        } else if (control.kind == Kind::List) {
            auto* combo = new QComboBox(parentWidget);
            combo->setModel(new QStringListModel(combo));
            combos_[Index(control)] = combo;
            w = combo;
        } else {
            auto* box = new ResultBox(QString::fromUtf8(control.caption), parentWidget);
            texts_[Index(control)] = box;
            w = box;
        }
        w->setObjectName(QString::fromLatin1(control.name));
        widgets_[static_cast<std::size_t>(&control - Form1Layout::Controls().data())] = w;
    }
}

// Label1…Label5 name Combo1…Combo5: the relation screen readers on Linux use.
// Every list and result box also gets a name and its unit in words, and each
// change of a list is told to screen readers as its new item.
void Form1Window::describeForScreenReaders() {
    for (QComboBox* list : combos_) {
        connect(list, &QComboBox::currentIndexChanged, this,
                [list] { ComboBoxAccessible::announceCurrentItem(list); });
    }
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const ControlLayout& control = Form1Layout::Controls()[i];
        if (const int list = Form1Layout::ListNamedBy(control)) {
            labels_[Index(control)]->setBuddy(combo(list));
        }
        if (Form1Layout::TakesFocus(control.kind)) {
            widgets_[i]->setAccessibleName(QString::fromUtf8(control.accessibleName));
            widgets_[i]->setAccessibleDescription(QString::fromUtf8(control.unit));
        }
    }
}

// Places every control at its written rectangle, enlarged by the smallest
// uniform factor at which every caption fits with the font in use, the way
// dialog units follow the dialog font.
void Form1Window::layOutControls() {
    // Qt measures in device-independent pixels: 15 twips each at the least.
    pixelsPerTwip_ = Form1Layout::FitPixelsPerTwip(
        1.0 / TwipsPerPixelAt96Dpi, [this](const ControlLayout& control) {
            const QWidget* widget =
                widgets_[static_cast<std::size_t>(&control - Form1Layout::Controls().data())];
            const QSize need =
                control.kind == Kind::Frame ? widget->minimumSizeHint() : widget->sizeHint();
            return PixelSize{double(need.width()), double(need.height())};
        });
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const PixelRect r = Form1Layout::Rect(Form1Layout::Controls()[i], pixelsPerTwip_);
        widgets_[i]->setGeometry(r.left, r.top, r.width, r.height);
    }
    setFixedSize(Form1Layout::Pixels(Form1Layout::ClientWidth, pixelsPerTwip_),
                 Form1Layout::Pixels(Form1Layout::ClientHeight, pixelsPerTwip_));
}

// The layout follows the font: when the desktop font or the screen's density
// changes, the captions are measured again with the same rule as at start.
void Form1Window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOutControls();
    }
}

void Form1Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (followsScreen_ || !windowHandle()) {
        return;
    }
    followsScreen_ = true;
    const auto watchDensity = [this](QScreen* screen) {
        if (screen) {
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Form1Window::layOutControls,
                    Qt::UniqueConnection);
        }
    };
    connect(windowHandle(), &QWindow::screenChanged, this, [this, watchDensity](QScreen* screen) {
        layOutControls();
        watchDensity(screen);
    });
    watchDensity(windowHandle()->screen());
}

// Focus follows the tab index over the controls that take it.
void Form1Window::orderFocus() {
    const std::vector<std::size_t> order = Form1Layout::FocusOrder();
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(widgets_[order[i - 1]], widgets_[order[i]]);
    }
}

// A whole list goes into its plain string model in one update: far cheaper in
// time and memory than an item object per entry, inserted one by one.
void Form1Window::SetItems(int list, const std::vector<std::string>& texts) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) {
        items.append(Utf8(text));
    }
    auto* model = static_cast<QStringListModel*>(combo(list)->model());
    model->setStringList(model->stringList() + items);
}

void Form1Window::SelectItem(int list, int index) {
    combo(list)->setCurrentIndex(index);
}

std::string Form1Window::SelectedText(int list) const {
    return combo(list)->currentText().toStdString();
}

void Form1Window::SetResultText(int box, std::string_view text) {
    QLineEdit* edit = texts_[static_cast<std::size_t>(box - 1)];
    edit->setText(Utf8(text));
    edit->setCursorPosition(0); // show the number from its first digit
}

QComboBox* Form1Window::combo(int list) const {
    return combos_[static_cast<std::size_t>(list - 1)];
}

} // namespace trafocalc
