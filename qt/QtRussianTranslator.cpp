/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "QtRussianTranslator.h"

#include <QLibraryInfo>

namespace trafocalc {

QtRussianTranslator::QtRussianTranslator(QObject* parent) : QTranslator(parent) {
    loaded_ = load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace trafocalc
