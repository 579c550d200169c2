/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "OneLineText.h"

#include <QAccessibleWidget>

class QLineEdit;

namespace trafocalc {

// What screen readers get from a result box: Qt 6.4's line edit, read-only,
// with the faults of its text interface mended (OneLineText): Orca read the
// results one character short ("0,3" for 0,39), and a word at the end of the
// text hung the program.
class ResultBoxAccessible final : public QAccessibleWidget, public OneLineText {
public:
    explicit ResultBoxAccessible(QLineEdit* box);

    // QAccessibleInterface
    QString text(QAccessible::Text t) const override;
    using OneLineText::text; // the other text(), of the text interface
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

private:
    QString content() const override;
    QLineEdit* box() const;
};

} // namespace trafocalc
