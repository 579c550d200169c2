/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "StyleImageCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

#include <cstring>

namespace trafocalc {
namespace {

constexpr char FrameImage[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

// A value's bytes in memory order, each as its low then its high hex digit:
// how Qt writes numbers into its cache keys.
template <typename T> QString HexBytes(T value) {
    static constexpr char digits[] = "0123456789abcdef";
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    QString text;
    for (unsigned char byte : bytes) {
        text += QLatin1Char(digits[byte & 0xf]);
        text += QLatin1Char(digits[byte >> 4]);
    }
    return text;
}

} // namespace

QString PixmapFileCacheKey(const QString& fileName) {
    const QFileInfo info(fileName);
    constexpr unsigned int plainPixmapType = 0; // QPlatformPixmap::PixmapType
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
           HexBytes(static_cast<unsigned int>(info.lastModified().toSecsSinceEpoch())) +
           HexBytes(static_cast<quint64>(info.size())) + HexBytes(plainPixmapType);
}

void PreloadStyleImages() {
    const QString fileName = QString::fromLatin1(FrameImage);
    const QString key = PixmapFileCacheKey(fileName);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        return;
    }
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false); // the built-in reader, no plugin asked
    const QImage image = reader.read();
    if (!image.isNull()) {
        QPixmapCache::insert(key, QPixmap::fromImage(image));
    }
}

} // namespace trafocalc
