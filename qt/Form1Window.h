/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "Form1Controls.h"

#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QLocale;

namespace trafocalc {

class Form1;

// The calculator's one window. The flow of one selection:
//
//   Combo1…Combo5 (choice lists) → Form1::ComboN_Click → Form1::Recalculate
//     → CalculateWindings → Text1…Text5 (result boxes)
//
// This class only lays out the controls and offers Form1 the operations it
// needs; all behaviour is Form1's. Positions are written in twips and scaled
// uniformly so that every caption fits with the default font, and again
// whenever the font or the screen changes.
class Form1Window final : public QWidget, private Form1Controls {
    Q_OBJECT

public:
    // Builds the controls and runs Form1's load before the window is shown.
    explicit Form1Window(const QLocale& locale, QWidget* parent = nullptr);
    ~Form1Window() override;

    // Pixels per twip: 1/15 at the least, more where the font needs room.
    double pixelsPerTwip() const { return pixelsPerTwip_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Form1Controls
    void SetItems(int list, const std::vector<std::string>& texts) override;
    void SelectItem(int list, int index) override;
    std::string SelectedText(int list) const override;
    void SetResultText(int box, std::string_view text) override;

    void createControls();
    void describeForScreenReaders();
    void layOutControls();
    void orderFocus();
    QComboBox* combo(int list) const;

    std::array<QWidget*, 32> widgets_{}; // in the layout table's order
    std::array<QLabel*, 20> labels_{};
    std::array<QComboBox*, 5> combos_{};
    std::array<QLineEdit*, 5> texts_{};
    double pixelsPerTwip_ = 1.0 / 15;
    bool followsScreen_ = false;
    std::unique_ptr<Form1> form_;
};

} // namespace trafocalc
