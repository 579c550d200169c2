/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "OneLineText.h"

#include <QAccessibleWidget>

#include <vector>

class QComboBox;

namespace trafocalc {

// What screen readers get from a choice list, beyond Qt 6.4's own: the
// current item as the list's text, which is where Orca reads a combo box's
// value when the toolkit offers no selection (Qt added that in 6.5); the items
// as the list's children; and after each change the new item focused, which
// Orca follows and speaks (Qt's bridge drops active-descendant changes, and
// Orca drops a combo box's name changes). The name is the current text, as
// Qt's own combo box has it; screen readers take the caption from the label.
class ComboBoxAccessible final : public QAccessibleWidget, public OneLineText {
public:
    explicit ComboBoxAccessible(QComboBox* combo);
    ~ComboBoxAccessible() override;

    // Tells screen readers the list's new current item, if the list has the focus.
    static void announceCurrentItem(QComboBox* combo);

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    using OneLineText::text; // the other text(), of the text interface
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // QAccessibleTextInterface, over the current item's text; no selection
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}

private:
    QString content() const override;
    QComboBox* combo() const;

    mutable std::vector<QAccessible::Id> items_; // made when first asked for
};

} // namespace trafocalc
