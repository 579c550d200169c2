/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "ResultBoxAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace trafocalc {
// Answers a screen reader's questions about one line edit from the widget itself, keeping no copy,
// so text, caret and selection are those of the moment. The inherited text methods work on what
// content() returns, while selection, caret and geometry are handled here with offsets into that
// same text. Requests without a special answer go on to QAccessibleWidget.
ResultBoxAccessible::ResultBoxAccessible(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

QString ResultBoxAccessible::content() const {
    return box()->text();
}

QLineEdit* ResultBoxAccessible::box() const {
    // The unchecked cast holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

QString ResultBoxAccessible::text(QAccessible::Text t) const {
    // The value is the result shown; the name and description still come from the base class.
    if (t == QAccessible::Value) {
        return content();
    }
    return QAccessibleWidget::text(t);
}

// As Qt's line edit reports it: editable as a kind, read-only in fact.
QAccessible::State ResultBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.readOnly = box()->isReadOnly();
    s.selectableText = true;
    return s;
}

void* ResultBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The cast matters: the text interface is a second base with its own address inside the
        // object, and the caller turns the void pointer back into exactly that type.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void ResultBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Only selection 0 can exist; any other index gives 0 and 0. The end is one past the last
    // character: ",3" selected in "0,39" is 1 to 3.
    if (selectionIndex == 0 && box()->hasSelectedText()) {
        *startOffset = box()->selectionStart();
        *endOffset = *startOffset + box()->selectionLength();
    }
}

int ResultBoxAccessible::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void ResultBoxAccessible::addSelection(int startOffset, int endOffset) {
    // A line edit holds one selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void ResultBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        box()->deselect();
    }
}

void ResultBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // QLineEdit wants a start and a length, so offsets 1 and 3 become 1 and 2.
        box()->setSelection(startOffset, endOffset - startOffset);
    }
}

int ResultBoxAccessible::cursorPosition() const {
    return box()->cursorPosition();
}

void ResultBoxAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

// Where a character is drawn, in screen coordinates: the box's text area,
// measured with its font from the first character, which SetResultText keeps
// in view.
QRect ResultBoxAccessible::characterRect(int offset) const {
    const QString all = content();
    if (offset < 0 || offset >= all.size()) {
        return {};
    }
    QStyleOptionFrame option;
    option.initFrom(box());
    const QRect area = box()->style()->subElementRect(QStyle::SE_LineEditContents, &option, box()) -
                       box()->textMargins();
    const QFontMetrics metrics = box()->fontMetrics();
    // The text before the character gives its distance from the left: for offset 2 in "0,39" that
    // is the width of "0,".
    const int x = area.left() + metrics.horizontalAdvance(all.left(offset));
    const QRect character(x, area.top(), metrics.horizontalAdvance(all.at(offset)), area.height());
    // Up to here the rectangle is in the box's own coordinates.
    return character.translated(box()->mapToGlobal(QPoint(0, 0)));
}

int ResultBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void ResultBoxAccessible::scrollToSubstring(int, int endIndex) {
    // A line edit scrolls to keep its caret visible, so the caret is moved to the end of the
    // wanted part; the start is not used.
    box()->setCursorPosition(endIndex);
}

} // namespace trafocalc
