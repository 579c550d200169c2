/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Form1Window.h"

#include "Form1.h"
#include "StyleImageCache.h"
#include "TransformerIconEngine.h"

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

enum class Kind { Frame, Label, CentredLabel, TransparentLabel, List, ResultBox };

// One control of the window. Frames lie on the window, everything else in the
// frame named by `frame`; rectangles are in twips from the parent's outer corner.
struct ControlLayout {
    const char* name;
    Kind kind;
    int number; // N of FrameN, ComboN, TextN, LabelN
    int frame;  // 0: the window, 1: Frame1, 2: Frame2
    int left, top, width, height;
    const char* caption;
    int tabIndex;
};

constexpr int TwipsPerPixelAt96Dpi = 15;
constexpr int ClientWidth = 4455;
constexpr int ClientHeight = 4575;

// clang-format off
constexpr ControlLayout Controls[] = {
    {"Frame1",  Kind::Frame, 1,  0, 0, 0,    4455, 1935, "Исходные данные:",   0},
    {"Frame2",  Kind::Frame, 2,  0, 0, 2040, 4455, 2535, "Результат расчёта:", 1},

    {"Label1",  Kind::Label, 1,  1, 120,  270,  1815, 255, "Входное напряжение",     6},
    {"Combo1",  Kind::List,  1,  1, 2280, 240,  1455, 315, "",                       2},
    {"Label6",  Kind::Label, 6,  1, 3840, 270,  255,  255, "В",                      12},
    {"Label2",  Kind::Label, 2,  1, 120,  585,  1935, 255, "Выходное напряжение",    7},
    {"Combo2",  Kind::List,  2,  1, 2280, 555,  1455, 315, "",                       3},
    {"Label7",  Kind::Label, 7,  1, 3840, 585,  255,  255, "В",                      13},
    {"Label3",  Kind::Label, 3,  1, 120,  900,  1815, 255, "Ток нагрузки",           8},
    {"Combo3",  Kind::List,  3,  1, 2280, 870,  1455, 315, "",                       4},
    {"Label8",  Kind::Label, 8,  1, 3840, 900,  375,  255, "А",                      14},
    {"Label4",  Kind::Label, 4,  1, 120,  1230, 2055, 255, "Сечение магнитопровода", 9},
    {"Combo4",  Kind::List,  4,  1, 2280, 1185, 1455, 315, "",                       5},
    {"Label9",  Kind::Label, 9,  1, 3840, 1230, 495,  255, "см^2",                   15},
    {"Label5",  Kind::Label, 5,  1, 120,  1530, 1935, 255, "Тип магнитопровода",     11},
    {"Combo5",  Kind::List,  5,  1, 2280, 1500, 1455, 315, "",                       10},

    {"Label10", Kind::CentredLabel,     10, 2, 120,  240,  4215, 255, "Первичная обмотка:",    20},
    {"Label11", Kind::Label,            11, 2, 120,  510,  1575, 255, "Количество витков",     21},
    {"Text1",   Kind::ResultBox,        1,  2, 2280, 480,  1455, 285, "0",                     31},
    {"Label12", Kind::Label,            12, 2, 120,  795,  1575, 255, "Диаметр провода",       22},
    {"Text2",   Kind::ResultBox,        2,  2, 2280, 765,  1455, 285, "0",                     16},
    {"Label18", Kind::Label,            18, 2, 3840, 795,  495,  255, "мм",                    28},
    {"Label13", Kind::CentredLabel,     13, 2, 120,  1200, 4215, 255, "Вторичная обмотка:",    23},
    {"Label14", Kind::Label,            14, 2, 120,  1470, 1815, 255, "Количество витков",     24},
    {"Text3",   Kind::ResultBox,        3,  2, 2280, 1440, 1455, 285, "0",                     17},
    {"Label15", Kind::Label,            15, 2, 120,  1755, 1935, 255, "Диаметр провода",       25},
    {"Text4",   Kind::ResultBox,        4,  2, 2280, 1725, 1455, 285, "0",                     18},
    {"Label19", Kind::Label,            19, 2, 3840, 1755, 495,  255, "мм",                    29},
    {"Label16", Kind::TransparentLabel, 16, 2, 120,  2100, 2055, 255, "Рекомендуемое сечение", 26},
    {"Label17", Kind::TransparentLabel, 17, 2, 360,  2250, 1455, 255, "магнитопровода",        27},
    {"Text5",   Kind::ResultBox,        5,  2, 2280, 2160, 1455, 285, "0",                     19},
    {"Label20", Kind::Label,            20, 2, 3840, 2190, 495,  255, "см^2",                  30},
};
// clang-format on

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsLabel(Kind kind) {
    return kind == Kind::Label || kind == Kind::CentredLabel || kind == Kind::TransparentLabel;
}

std::size_t Index(const ControlLayout& control) {
    return static_cast<std::size_t>(control.number - 1);
}

// What a screen reader says for each list and result box: the label, with its
// frame's heading where the label alone is ambiguous, and the unit in words.
struct AccessibleText {
    const char* name;
    const char* accessibleName;
    const char* unit;
};

// clang-format off
constexpr AccessibleText AccessibleTexts[] = {
    {"Combo1", "Входное напряжение",                   "в вольтах"},
    {"Combo2", "Выходное напряжение",                  "в вольтах"},
    {"Combo3", "Ток нагрузки",                         "в амперах"},
    {"Combo4", "Сечение магнитопровода",               "в квадратных сантиметрах"},
    {"Combo5", "Тип магнитопровода",                   ""},
    {"Text1",  "Первичная обмотка: количество витков", ""},
    {"Text2",  "Первичная обмотка: диаметр провода",   "в миллиметрах"},
    {"Text3",  "Вторичная обмотка: количество витков", ""},
    {"Text4",  "Вторичная обмотка: диаметр провода",   "в миллиметрах"},
    {"Text5",  "Рекомендуемое сечение магнитопровода", "в квадратных сантиметрах"},
};
// clang-format on

} // namespace

Form1Window::Form1Window(const QLocale& locale, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Расчёт трансформатора питания"));
    setWindowIcon(QIcon(new TransformerIconEngine));
    PreloadStyleImages();
    createControls();
    describeForScreenReaders();
    layOutControls();
    orderFocus();

    Form1Controls& controls = *this;
    form_ = std::make_unique<Form1>(controls, locale.decimalPoint().toStdString());
    using Handler = void (Form1::*)();
    static constexpr Handler handlers[] = {&Form1::Combo1_Click, &Form1::Combo2_Click,
                                           &Form1::Combo3_Click, &Form1::Combo4_Click,
                                           &Form1::Combo5_Click};
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        // `activated` is the user's choice, by mouse, key or wheel, even of the
        // same item; selections made from code do not raise it.
        connect(combos_[i], &QComboBox::activated, this,
                [this, handler = handlers[i]] { (form_.get()->*handler)(); });
    }
    form_->Form_Load();
    combos_[0]->setFocus();
}

Form1Window::~Form1Window() = default;

// One widget per row of the layout table, in the table's order, with the
// control's name as its object name.
void Form1Window::createControls() {
    static_assert(std::size(Controls) == std::tuple_size_v<decltype(widgets_)>);
    std::array<QWidget*, 3> parents{this, nullptr, nullptr};
    for (const ControlLayout& control : Controls) {
        QWidget* parentWidget = parents[static_cast<std::size_t>(control.frame)];
        QWidget* w = nullptr;
        if (control.kind == Kind::Frame) {
            auto* frame = new QGroupBox(QString::fromUtf8(control.caption), parentWidget);
            parents[static_cast<std::size_t>(control.number)] = frame;
            w = frame;
        } else if (IsLabel(control.kind)) {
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
            auto* box = new QLineEdit(QString::fromUtf8(control.caption), parentWidget);
            box->setReadOnly(true);
            texts_[Index(control)] = box;
            w = box;
        }
        w->setObjectName(QString::fromLatin1(control.name));
        widgets_[static_cast<std::size_t>(&control - Controls)] = w;
    }
}

// Label1…Label5 name Combo1…Combo5: the relation screen readers on Linux use.
// Every list and result box also gets a name and its unit in words.
void Form1Window::describeForScreenReaders() {
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        labels_[i]->setBuddy(combos_[i]);
    }
    for (const AccessibleText& text : AccessibleTexts) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(text.name));
        w->setAccessibleName(QString::fromUtf8(text.accessibleName));
        w->setAccessibleDescription(QString::fromUtf8(text.unit));
    }
}

// Places every control at its written rectangle, enlarged by the smallest
// uniform factor at which every caption fits with the font in use, the way
// dialog units follow the dialog font.
void Form1Window::layOutControls() {
    double scale = 1;
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const ControlLayout& control = Controls[i];
        if (IsLabel(control.kind) || control.kind == Kind::Frame) {
            const QSize need = control.kind == Kind::Frame ? widgets_[i]->minimumSizeHint()
                                                           : widgets_[i]->sizeHint();
            scale = std::max({scale, need.width() * double(TwipsPerPixelAt96Dpi) / control.width,
                              need.height() * double(TwipsPerPixelAt96Dpi) / control.height});
        }
    }
    pixelsPerTwip_ = scale / TwipsPerPixelAt96Dpi;
    const auto px = [this](int twips) { return int(std::lround(twips * pixelsPerTwip_)); };
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const ControlLayout& control = Controls[i];
        widgets_[i]->setGeometry(px(control.left), px(control.top), px(control.width),
                                 px(control.height));
    }
    setFixedSize(px(ClientWidth), px(ClientHeight));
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
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (Controls[i].kind == Kind::List || Controls[i].kind == Kind::ResultBox) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        return Controls[a].tabIndex < Controls[b].tabIndex;
    });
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
