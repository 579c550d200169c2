/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <QTranslator>

namespace trafocalc {

// Qt's own texts (a line edit's context menu, the command line help) in
// Russian, like the rest of the program, whatever the user's locale: Qt's
// translation from its translations folder. Without it Qt stays English.
class QtRussianTranslator final : public QTranslator {
    Q_OBJECT

public:
    explicit QtRussianTranslator(QObject* parent = nullptr);

    // Whether Qt's Russian translation was found and read.
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

} // namespace trafocalc
