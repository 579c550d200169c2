/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Form1.h"
#include "Form1Controls.h"
#include "Form1Layout.h"
#include "InputLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace trafocalc {
namespace {

// A toolkit stand-in that records what Form1 does to its controls. In one
// flavour selecting an item from code raises the list's selection event, as
// some toolkits do; in the other it does not.
class FakeControls final : public Form1Controls {
public:
    explicit FakeControls(bool raisesOnCodeSelection)
        : raisesOnCodeSelection_(raisesOnCodeSelection) {}

    void Attach(Form1* form) { form_ = form; }

    void SetItems(int list, const std::vector<std::string>& texts) override {
        auto& l = items[Index(list)];
        l.insert(l.end(), texts.begin(), texts.end());
    }
    void SelectItem(int list, int index) override {
        selected[Index(list)] = index;
        log.push_back("select " + std::to_string(list));
        if (raisesOnCodeSelection_) {
            RaiseSelectionEvent(list);
        }
    }
    std::string SelectedText(int list) const override {
        const auto& l = items[Index(list)];
        const int i = selected[Index(list)];
        return i >= 0 && i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)] : "";
    }
    void SetResultText(int box, std::string_view text) override {
        results[Index(box)] = std::string(text);
        if (box == 1) {
            log.push_back("recalculate");
        }
    }

    // What the user does: picks an item; the toolkit raises the event.
    void UserSelects(int list, int index) {
        selected[Index(list)] = index;
        RaiseSelectionEvent(list);
    }
    void RaiseSelectionEvent(int list) {
        log.push_back("event " + std::to_string(list));
        form_->ComboClick(list);
    }
    int IndexOf(int list, const std::string& text) const {
        const auto& l = items[Index(list)];
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (l[i] == text) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no item " << text << " in list " << list;
        return -1;
    }
    int Recalculations() const {
        int n = 0;
        for (const auto& entry : log) {
            n += entry == "recalculate";
        }
        return n;
    }
    std::vector<std::string> ResultTexts() const { return {results.begin(), results.end()}; }

    std::array<std::vector<std::string>, 5> items;
    std::array<int, 5> selected{-1, -1, -1, -1, -1};
    std::array<std::string, 5> results{"0", "0", "0", "0", "0"};
    std::vector<std::string> log;

private:
    static std::size_t Index(int n) { return static_cast<std::size_t>(n - 1); }

    bool raisesOnCodeSelection_;
    Form1* form_ = nullptr;
};

using Texts = std::vector<std::string>;

class Form1Test : public testing::TestWithParam<bool> {
protected:
    void Load(const std::string& separator = ".") {
        form = std::make_unique<Form1>(controls, separator);
        controls.Attach(form.get());
        form->Form_Load();
    }
    void UserPicks(int list, const std::string& text) {
        controls.UserSelects(list, controls.IndexOf(list, text));
    }

    FakeControls controls{GetParam()};
    std::unique_ptr<Form1> form;
};

TEST_P(Form1Test, LoadingRecalculatesOnceAfterAllDefaultsAreSelected) {
    EXPECT_EQ(controls.ResultTexts(), (Texts{"0", "0", "0", "0", "0"}));
    Load();
    std::vector<std::string> expected{"select 1", "select 2", "select 3", "select 4", "select 5"};
    if (GetParam()) {
        expected = {"select 1", "event 1",  "select 2", "event 2",  "select 3",
                    "event 3",  "select 4", "event 4",  "select 5", "event 5"};
    }
    expected.push_back("recalculate");
    EXPECT_EQ(controls.log, expected);
    EXPECT_EQ(form->fields().ListsReady, 1);
}

TEST_P(Form1Test, LoadingShowsTheDefaultCase) {
    Load();
    EXPECT_EQ(controls.selected, (std::array<int, 5>{138, 21, 9, 13, 1}));
    EXPECT_EQ(controls.ResultTexts(), (Texts{"2484", "0.39", "135", "0.48", "4.3"}));
    const Form1::Fields& f = form->fields();
    EXPECT_EQ(f.InputVoltage, 220);
    EXPECT_EQ(f.OutputVoltage, 12);
    EXPECT_EQ(f.LoadCurrent, 0.5);
    EXPECT_EQ(f.CoreArea, 3);
    EXPECT_EQ(f.Induction, 1.25);
    EXPECT_EQ(f.Power, 11.25);
    EXPECT_EQ(f.CurrentDensity, 4);
    EXPECT_EQ(f.PrimaryTurns, 2484);
    EXPECT_EQ(f.PrimaryWireDiameter, 0.39);
    EXPECT_EQ(f.SecondaryTurns, 135);
    EXPECT_EQ(f.SecondaryWireDiameter, 0.48);
    EXPECT_EQ(f.RecommendedCoreArea, 4.3);
    EXPECT_EQ(f.ItemCounter, 510);
    EXPECT_EQ(f.ItemValue, 10.5);
}

TEST_P(Form1Test, UserSelectionsRecompute) {
    struct Row {
        const char* name;
        int list;
        const char* item;
        Texts shown;
    };
    const Row rows[] = {
        {"TapeChangesOnlyTurns", 5, "Лента", {"1940", "0.39", "105", "0.48", "4.3"}},
        {"Output24Volts", 2, "24", {"2484", "0.39", "270", "0.48", "6.1"}},
        {"CoreAreaChangesOnlyTurns", 4, "10", {"745", "0.39", "40", "0.48", "4.3"}},
        {"Load75AmpsAtHighPower", 3, "75", {"2484", "5.65", "135", "6.91", "53.4"}},
    };
    for (const Row& row : rows) {
        controls = FakeControls{GetParam()};
        Load();
        UserPicks(row.list, row.item);
        EXPECT_EQ(controls.ResultTexts(), row.shown) << row.name;
        EXPECT_EQ(controls.Recalculations(), 2) << row.name;
    }
}

TEST_P(Form1Test, EveryListsEventRecomputesAllResults) {
    Load();
    UserPicks(1, "111");
    UserPicks(4, "1");
    EXPECT_EQ(controls.ResultTexts(), (Texts{"3759", "0.39", "406", "0.48", "4.3"}));
    for (int list = 1; list <= 5; ++list) {
        // Change the results behind Form1's back: any list's event must rewrite all five.
        controls.results = {"x", "x", "x", "x", "x"};
        controls.RaiseSelectionEvent(list);
        EXPECT_EQ(controls.ResultTexts(), (Texts{"3759", "0.39", "406", "0.48", "4.3"}))
            << "event of list " << list;
    }
    // A front end's number outside 1…5 (the page passes what its script gives)
    // is no list: nothing happens.
    for (int list : {0, 6, -1}) {
        controls.results = {"x", "x", "x", "x", "x"};
        form->ComboClick(list);
        EXPECT_EQ(controls.ResultTexts(), (Texts{"x", "x", "x", "x", "x"})) << "list " << list;
    }
}

TEST_P(Form1Test, DecimalCommaInItemsAndResults) {
    Load(",");
    EXPECT_EQ(controls.items[2][0], "0,05");
    EXPECT_EQ(controls.items[2][9], "0,5");
    EXPECT_EQ(controls.ResultTexts(), (Texts{"2484", "0,39", "135", "0,48", "4,3"}));
    UserPicks(3, "1,25");
    EXPECT_EQ(form->fields().LoadCurrent, 1.25);
}

// An item text that does not read back must never yield a number on screen.
TEST_P(Form1Test, UnreadableItemShowsNoResult) {
    Load();
    controls.items[1][static_cast<std::size_t>(controls.selected[1])] = "12 V";
#if GTEST_HAS_DEATH_TEST
    EXPECT_DEBUG_DEATH(controls.RaiseSelectionEvent(2), "does not read back");
#elif defined(NDEBUG)
    controls.RaiseSelectionEvent(2); // no death tests in WebAssembly, and no assert here
#else
    GTEST_SKIP() << "the assertion would end the run, and death tests are not available";
#endif
#ifdef NDEBUG
    EXPECT_EQ(controls.ResultTexts(), (Texts{"", "", "", "", ""}));
    EXPECT_EQ(form->fields().OutputVoltage, 12);
#endif
}

INSTANTIATE_TEST_SUITE_P(Toolkits, Form1Test, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "CodeSelectionRaisesEvent"
                                                : "CodeSelectionIsSilent";
                         });

struct ListEdge {
    const char* name;
    int list;
    int index;
    const char* text;
};

TEST(FillInputLists, ItemsCountersAndEdges) {
    std::array<std::vector<std::string>, 5> items;
    std::vector<int> order;
    std::int16_t itemCounter = 0;
    double itemValue = 0;
    FillInputLists(
        [&](int list, std::string_view text) {
            items[static_cast<std::size_t>(list - 1)].emplace_back(text);
            if (order.empty() || order.back() != list) {
                order.push_back(list);
            }
        },
        itemCounter, itemValue, ".");

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5})) << "each list filled in one go, in order";
    const std::array<std::size_t, 5> counts{217, 227, 114, 158, 2};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(items[i].size(), counts[i]) << "list " << i + 1;
    }
    EXPECT_EQ(itemCounter, 510);
    EXPECT_EQ(itemValue, 10.5);

    const ListEdge edges[] = {
        {"InputFirst", 1, 0, "1"},
        {"InputLastOfUnitRun", 1, 129, "130"},
        {"InputJumpsTo140", 1, 130, "140"},
        {"InputDefault", 1, 138, "220"},
        {"InputLast", 1, 216, "1000"},
        {"OutputFirst", 2, 0, "0.5"},
        {"OutputLastHalfVolt", 2, 19, "10"},
        {"OutputEleven", 2, 20, "11"},
        {"OutputDefault", 2, 21, "12"},
        {"Output129", 2, 138, "129"},
        {"Output130", 2, 139, "130"},
        {"OutputLast", 2, 226, "1000"},
        {"LoadFirst", 3, 0, "0.05"},
        {"LoadAccumulatedPointFifteen", 3, 2, "0.15"},
        {"LoadDefault", 3, 9, "0.5"},
        {"LoadLastOfFirstRun", 3, 18, "0.95"},
        {"LoadOneOnce", 3, 19, "1"},
        {"LoadQuarterStep", 3, 20, "1.25"},
        {"LoadTen", 3, 55, "10"},
        {"LoadJumpsTo15", 3, 56, "15"},
        {"LoadHundred", 3, 73, "100"},
        {"LoadJumpsTo110", 3, 74, "110"},
        {"LoadLast", 3, 113, "500"},
        {"AreaFirst", 4, 0, "0.1"},
        {"AreaAccumulatedOne", 4, 9, "1"},
        {"AreaOneAndHalf", 4, 10, "1.5"},
        {"AreaDefault", 4, 13, "3"},
        {"AreaTen", 4, 27, "10"},
        {"AreaEleven", 4, 28, "11"},
        {"AreaLast", 4, 157, "500"},
        {"Tape", 5, 0, "Лента"},
        {"Plates", 5, 1, "Пластины"},
    };
    for (const ListEdge& e : edges) {
        EXPECT_EQ(items[static_cast<std::size_t>(e.list - 1)][static_cast<std::size_t>(e.index)],
                  e.text)
            << e.name;
    }
    const auto& load = items[2];
    EXPECT_EQ(std::count(load.begin(), load.end(), "1"), 1);
    EXPECT_EQ(DefaultIndexes, (std::array<int, 5>{138, 21, 9, 13, 1}));
}

// Where the focus goes is where a front end puts its controls, and a screen
// reader names a control by what comes just before it: every row once, the
// controls that take the focus in focus order, each list right after its
// caption and each result box right after a label of its own frame.
TEST(Form1Layout, ReadingOrderIsFocusOrderWithEachControlAfterItsLabel) {
    const auto controls = Form1Layout::Controls();
    const std::vector<std::size_t> order = Form1Layout::ReadingOrder();
    std::vector<std::size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> rows(controls.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = i;
    }
    EXPECT_EQ(sorted, rows);

    std::vector<std::size_t> focusables;
    std::copy_if(order.begin(), order.end(), std::back_inserter(focusables),
                 [&](std::size_t i) { return Form1Layout::TakesFocus(controls[i].kind); });
    EXPECT_EQ(focusables, Form1Layout::FocusOrder());

    for (std::size_t at = 0; at < order.size(); ++at) {
        const ControlLayout& c = controls[order[at]];
        if (!Form1Layout::TakesFocus(c.kind)) {
            continue;
        }
        ASSERT_GT(at, 0U) << c.name;
        const ControlLayout& before = controls[order[at - 1]];
        EXPECT_TRUE(Form1Layout::IsLabel(before.kind)) << c.name << " after " << before.name;
        EXPECT_EQ(before.frame, c.frame) << c.name << " after " << before.name;
        if (c.kind == ControlKind::List) {
            EXPECT_EQ(Form1Layout::ListNamedBy(before), c.number)
                << c.name << " after " << before.name;
        }
    }
}

// The focus runs as the rows lie, frame by frame, top to bottom, so that a
// wrong tab index in the table fails here before any front end shows it; the
// one exception is the form's own: Text1, the first result, is tabbed to last.
TEST(Form1Layout, FocusOrderFollowsTheRowsPositions) {
    const auto controls = Form1Layout::Controls();
    const auto frameTop = [&](const ControlLayout& c) {
        for (const ControlLayout& frame : controls) {
            if (frame.kind == ControlKind::Frame && frame.number == c.frame) {
                return frame.top;
            }
        }
        return 0;
    };
    std::vector<const ControlLayout*> byPosition;
    for (const ControlLayout& c : controls) {
        if (Form1Layout::TakesFocus(c.kind)) {
            byPosition.push_back(&c);
        }
    }
    std::sort(byPosition.begin(), byPosition.end(),
              [&](const ControlLayout* a, const ControlLayout* b) {
                  return std::tuple(frameTop(*a), a->top, a->left) <
                         std::tuple(frameTop(*b), b->top, b->left);
              });
    std::vector<std::string> expected;
    for (const ControlLayout* c : byPosition) {
        if (std::string_view(c->name) != "Text1") {
            expected.emplace_back(c->name);
        }
    }
    expected.emplace_back("Text1");
    std::vector<std::string> focus;
    for (std::size_t i : Form1Layout::FocusOrder()) {
        focus.emplace_back(controls[i].name);
    }
    EXPECT_EQ(focus, expected);
}

// Which label belongs to which control, and as what: every front end names,
// orders and (on a phone) places the labels by this alone.
struct LabelCase {
    const char* label;
    const char* control;
    LabelRole role;
};

class LabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, BelongsToItsControl) {
    const LabelCase& c = GetParam();
    const auto controls = Form1Layout::Controls();
    const auto label =
        std::find_if(controls.begin(), controls.end(), [&](const ControlLayout& row) {
            return std::string_view(row.name) == c.label;
        });
    ASSERT_NE(label, controls.end());
    const ControlLayout* control = Form1Layout::LabelledControl(*label);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->name, c.control);
    EXPECT_EQ(control->frame, label->frame);
    EXPECT_EQ(Form1Layout::RoleOf(*label), c.role);
}

using enum LabelRole;
INSTANTIATE_TEST_SUITE_P(
    Form1Layout, LabelTest,
    testing::Values(LabelCase{"Label1", "Combo1", Caption}, LabelCase{"Label6", "Combo1", Unit},
                    LabelCase{"Label2", "Combo2", Caption}, LabelCase{"Label7", "Combo2", Unit},
                    LabelCase{"Label3", "Combo3", Caption}, LabelCase{"Label8", "Combo3", Unit},
                    LabelCase{"Label4", "Combo4", Caption}, LabelCase{"Label9", "Combo4", Unit},
                    LabelCase{"Label5", "Combo5", Caption}, LabelCase{"Label10", "Text1", Heading},
                    LabelCase{"Label11", "Text1", Caption}, LabelCase{"Label12", "Text2", Caption},
                    LabelCase{"Label18", "Text2", Unit}, LabelCase{"Label13", "Text3", Heading},
                    LabelCase{"Label14", "Text3", Caption}, LabelCase{"Label15", "Text4", Caption},
                    LabelCase{"Label19", "Text4", Unit}, LabelCase{"Label16", "Text5", Caption},
                    LabelCase{"Label17", "Text5", Caption}, LabelCase{"Label20", "Text5", Unit}),
    [](const testing::TestParamInfo<LabelCase>& row) { return std::string(row.param.label); });

// Only labels belong to a control, and a list's caption names it.
TEST(Form1Layout, OnlyLabelsBelongAndCaptionsNameLists) {
    for (const ControlLayout& c : Form1Layout::Controls()) {
        EXPECT_EQ(Form1Layout::LabelledControl(c) != nullptr, Form1Layout::IsLabel(c.kind))
            << c.name;
        int named = 0;
        for (int list = 1; list <= 5; ++list) {
            if ("Label" + std::to_string(list) == c.name) {
                named = list;
            }
        }
        EXPECT_EQ(Form1Layout::ListNamedBy(c), named) << c.name;
    }
}

// The one rule all front ends lay the window out by, with a stand-in for a
// toolkit's measure: every caption as wide as `perByte` pixels a byte of its
// UTF-8, `height` high (only `tallOnly`'s, if named; the others none), and a
// frame's `allowance` beside its caption.
struct FitCase {
    const char* name;
    double floor, perByte, height, allowance;
    double expected;
    const char* tallOnly = nullptr;

    double Height(const ControlLayout& control) const {
        return tallOnly == nullptr || std::strcmp(control.name, tallOnly) == 0 ? height : 0;
    }
};

class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, SmallestScaleAtWhichEveryCaptionFits) {
    const FitCase& c = GetParam();
    const double pixelsPerTwip =
        Form1Layout::FitPixelsPerTwip(c.floor, [&c](const ControlLayout& control) {
            const double width = c.perByte * static_cast<double>(std::strlen(control.caption));
            return PixelSize{width + (control.kind == ControlKind::Frame ? c.allowance : 0),
                             c.Height(control)};
        });
    EXPECT_DOUBLE_EQ(pixelsPerTwip, c.expected);
    // Every caption then fits, and one of them, or the floor, just fits.
    bool tight = pixelsPerTwip == c.floor;
    for (const ControlLayout& control : Form1Layout::Controls()) {
        if (!Form1Layout::IsLabel(control.kind) && control.kind != ControlKind::Frame) {
            continue;
        }
        const PixelRect r = Form1Layout::Rect(control, pixelsPerTwip);
        const double width = c.perByte * static_cast<double>(std::strlen(control.caption)) +
                             (control.kind == ControlKind::Frame ? c.allowance : 0);
        EXPECT_GE(r.width + 0.5, width) << control.name;
        EXPECT_GE(r.height + 0.5, c.Height(control)) << control.name;
        tight = tight || width == control.width * pixelsPerTwip ||
                c.Height(control) == control.height * pixelsPerTwip;
    }
    EXPECT_TRUE(tight);
}

// "Количество витков" is 33 bytes in Label11's 1575 twips, the widest caption
// for its rectangle; "Результат расчёта:" 34 bytes in Frame2's 4455 twips.
INSTANTIATE_TEST_SUITE_P(
    Form1Layout, FitTest,
    testing::Values(FitCase{"FloorWhereCaptionsAreSmall", 1.0 / 15, 1, 8, 4, 1.0 / 15},
                    FitCase{"FloorOfAHighDpi", 144.0 / 1440, 2, 13, 8, 144.0 / 1440},
                    FitCase{"WidestCaptionForItsRoom", 1.0 / 15, 4, 13, 8, 4 * 33.0 / 1575},
                    FitCase{"TallFont", 1.0 / 15, 1, 40, 0, 40.0 / 255},
                    FitCase{"FrameAllowance", 1.0 / 15, 1, 8, 400, (34 + 400.0) / 4455},
                    // Label11's 1575 × 255 twips: its height decides, not its width.
                    FitCase{"TallCaptionInAWideShortRectangle", 1.0 / 15, 0, 40, 0, 40.0 / 255,
                            "Label11"}),
    [](const testing::TestParamInfo<FitCase>& row) { return std::string(row.param.name); });

// A control's pixels from the client area's corner include its frame's
// origin, rounded once: Text5 lies at 2280, 2040 + 2160 twips.
TEST(Form1Layout, ClientRectAddsTheFrameOrigin) {
    const auto controls = Form1Layout::Controls();
    const auto text5 = std::find_if(controls.begin(), controls.end(), [](const ControlLayout& c) {
        return std::string_view(c.name) == "Text5";
    });
    ASSERT_NE(text5, controls.end());
    const PixelRect inFrame = Form1Layout::Rect(*text5, 1.0 / 15);
    const PixelRect inWindow = Form1Layout::ClientRect(*text5, 1.0 / 15);
    EXPECT_EQ(inFrame.left, 152);
    EXPECT_EQ(inFrame.top, 144);
    EXPECT_EQ(inWindow.left, 152);
    EXPECT_EQ(inWindow.top, 280);
    EXPECT_EQ(inWindow.width, 97);
    EXPECT_EQ(inWindow.height, 19);
    // Rounded once: 4200 twips give 6298.6 → 6299 pixels, where the frame's
    // and the row's own roundings would add to 3059 + 3239.
    const double ppt = 1.5 - 1.0 / 3000;
    EXPECT_EQ(Form1Layout::ClientRect(*text5, ppt).top, Form1Layout::Pixels(4200, ppt));
}

// A frame's caption has the band above its first row: Combo1's top in
// Frame1 (Label1 sits lower), Label10's in Frame2.
TEST(Form1Layout, FirstRowTopIsTheHighestControlInTheFrame) {
    const auto controls = Form1Layout::Controls();
    EXPECT_EQ(Form1Layout::FirstRowTop(controls[0]), 240);
    EXPECT_EQ(Form1Layout::FirstRowTop(controls[1]), 240);
}

} // namespace
} // namespace trafocalc
