/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "OneLineText.h"

namespace trafocalc {
namespace {

// The character at `offset`, or nothing (offsets -1) outside the text.
QString CharacterAt(const QString& text, int offset, int* startOffset, int* endOffset) {
    // For "0,39" the valid offsets are 0 to 3; 4 is already outside, and an empty text has none.
    if (offset < 0 || offset >= text.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = offset;
    *endOffset = offset + 1;
    return text.mid(offset, 1);
}

} // namespace

QString OneLineText::text(int startOffset, int endOffset) const {
    const QString all = content();
    // A negative end, or one past the text, means up to the end: 1 and -1 on "0,39" give ",39".
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = int(all.size());
    }
    // The end is settled first because qBound needs its upper limit to be no less than 0. A start
    // past the end gives an empty string.
    startOffset = qBound(0, startOffset, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

QString OneLineText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                  int* startOffset, int* endOffset) const {
    const QString all = content();
    // Any other boundary yields the whole text, whatever the offset, even one outside it.
    if (boundaryType == QAccessible::CharBoundary) {
        return CharacterAt(all, offset, startOffset, endOffset);
    }
    *startOffset = 0;
    *endOffset = int(all.size());
    return all;
}

QString OneLineText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const {
    if (boundaryType == QAccessible::CharBoundary) {
        // At offset 0 this asks for -1 and so gives nothing; at 4 in "0,39" it gives "9".
        return CharacterAt(content(), offset - 1, startOffset, endOffset);
    }
    *startOffset = *endOffset = -1;
    // The whole text is a single unit, so no word or line comes before it.
    return {};
}

QString OneLineText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    if (boundaryType == QAccessible::CharBoundary) {
        // After the last character there is nothing: offset 3 in "0,39" asks for 4.
        return CharacterAt(content(), offset + 1, startOffset, endOffset);
    }
    *startOffset = *endOffset = -1;
    return {};
}

int OneLineText::characterCount() const {
    return int(content().size());
}

// The offset is ignored because one run covers everything; for an empty text it is 0 to 0.
QString OneLineText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace trafocalc
