/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "TransformerIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

// The pixels, kept as XPM text in icon/ and compiled in as C data: no file
// lookup and no image plugin scan at start.
#include "IconEnlargement.h"
#include "trafocalc-16.xpm"
#include "trafocalc-32.xpm"

namespace trafocalc {

// Serves an icon at any requested size from two XPM drawings compiled into the program. bestFor
// decodes both on first use, keeps them in the members and picks one with a whole-number factor.
// actualSize reports the size that choice gives, pixmap builds its pixels, and paint goes through
// pixmap at device resolution. A Rendition points into the engine's own images, so it must not
// outlive the engine.
TransformerIconEngine::Rendition TransformerIconEngine::bestFor(const QSize& size) {
    // large_ is assigned last, so once it is set both drawings are loaded.
    if (large_.isNull()) {
        small_ = QImage(trafocalc_16);
        large_ = QImage(trafocalc_32);
    }
    const int widths[] = {small_.width(), large_.width()};
    // The shorter side decides: a 48 × 20 request is served like 20 × 20.
    const IconEnlargement best = BestIconEnlargement(widths, std::min(size.width(), size.height()));
    return {best.drawing == 0 ? &small_ : &large_, best.factor};
}

QSize TransformerIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const Rendition r = bestFor(size);
    const QSize enlarged = r.drawn->size() * r.factor;
    // The cap matters below 16 pixels, where even factor 1 is too big: 10 × 10 gives 10 × 10.
    return enlarged.boundedTo(size);
}

QPixmap TransformerIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    const Rendition r = bestFor(size);
    // Without smoothing, each drawn pixel becomes a solid block of factor × factor pixels.
    QImage image =
        r.drawn->scaled(r.drawn->size() * r.factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.width() > size.width() || image.height() > size.height()) {
        // Below 16 pixels there is no whole-pixel rendition left: smooth it down.
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap result = QPixmap::fromImage(image);
    if (mode != QIcon::Normal) {
        QStyleOption option;
        result = QApplication::style()->generatedIconPixmap(mode, result, &option);
    }
    return result;
}

void TransformerIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                  QIcon::State state) {
    // A 16-unit square at ratio 2 needs 32 device pixels.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = pixmap(rect.size() * ratio, mode, state);
    pm.setDevicePixelRatio(ratio);
    const QSize shown = pm.deviceIndependentSize().toSize();
    // The pixmap can be smaller than the rectangle, so it is centred, not stretched.
    painter->drawPixmap(QRect(rect.center() - QPoint(shown.width() / 2, shown.height() / 2), shown),
                        pm);
}

QList<QSize> TransformerIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return {QSize(16, 16), QSize(32, 32)};
}

QIconEngine* TransformerIconEngine::clone() const {
    return new TransformerIconEngine(*this);
}

QString TransformerIconEngine::key() const {
    return QStringLiteral("TransformerIconEngine");
}

} // namespace trafocalc
