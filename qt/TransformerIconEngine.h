/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <QIconEngine>
#include <QImage>

namespace trafocalc {

// The transformer icon, drawn as pixel art at 16 and 32 pixels. Larger sizes
// are whole-number enlargements without smoothing, so the icon stays sharp on
// dense screens; images are made only when asked for, keeping start-up light.
class TransformerIconEngine final : public QIconEngine {
public:
    TransformerIconEngine() = default;

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    // The drawn image and the enlargement that best fills `size` without exceeding it.
    struct Rendition {
        const QImage* drawn;
        int factor;
    };
    Rendition bestFor(const QSize& size);

    QImage small_;
    QImage large_;
};

} // namespace trafocalc
