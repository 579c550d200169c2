/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <QLineEdit>

namespace trafocalc {

// A read-only box for one result. Unlike a plain line edit it does not select
// all its text when Tab brings the focus in: a screen reader then reads the
// value whole, instead of announcing a selection and reading the line at the
// caret left past its end, where Orca with Qt 6.4 loses the last character.
// The caret stays at the first digit; selecting and copying work as always.
class ResultBox final : public QLineEdit {
public:
    explicit ResultBox(const QString& text, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace trafocalc
