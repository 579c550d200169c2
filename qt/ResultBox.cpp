/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "ResultBox.h"

#include <QFocusEvent>

namespace trafocalc {

ResultBox::ResultBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setReadOnly(true);
}

// QLineEdit selects everything when the focus comes by Tab, Backtab or a
// shortcut; any other reason leaves the text as it is.
void ResultBox::focusInEvent(QFocusEvent* event) {
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&plain);
}

} // namespace trafocalc
