/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <QAccessible>
#include <QString>

namespace trafocalc {

// The text interface screen readers read, for a text that is one word on one
// line, as every item and result of the window is ("230", "0,39",
// "Пластины"): a character, or else the whole text; and no attributes, in one
// run over all of it. Qt 6.4's own code hangs the program on a word at the end
// of a text, and gives empty attribute runs, from which Orca reads the text
// one character short.
class OneLineText : public QAccessibleTextInterface {
public:
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    OneLineText() = default;
    // The text shown.
    virtual QString content() const = 0;
};

} // namespace trafocalc
