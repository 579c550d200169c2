/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// Turns the icon's XPM sources into the files desktops and browsers want, so
// the pixels are drawn once (the Windows icon: desktop/ico/):
//   trafocalc_icon_export OUTDIR A.xpm [B.xpm ...]
// writes OUTDIR/trafocalc-WxH.png for each source, the larger sizes software
// centres, dense screens and web app manifests want
// (OUTDIR/trafocalc-NxN.png, each a whole-number
// enlargement of a source, as the window's icon engine makes them), and
// OUTDIR/trafocalc.svg, the largest source as one square per pixel. Qt reads
// the XPM and writes compressed PNG.
#include "IconEnlargement.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every side the exporter writes beyond the sources' own.
constexpr int EnlargedSides[] = {48, 64, 128, 192, 256, 512};

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0); // 0: the smallest file; PNG is lossless at any setting
    return bytes;
}

// The source whose whole-number enlargement fills `side` best, as the window's
// icon engine picks it, enlarged without smoothing: every pixel a square block.
QImage Enlarged(const std::vector<QImage>& sources, int side) {
    std::vector<int> widths;
    for (const QImage& source : sources) {
        widths.push_back(source.width());
    }
    const trafocalc::IconEnlargement choice = trafocalc::BestIconEnlargement(widths, side);
    const QImage& best = sources[choice.drawing];
    const QImage scaled =
        best.scaled(best.size() * choice.factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage out(side, side, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int offset = (side - scaled.width()) / 2; // centred if it cannot fill
    painter.drawImage(offset, offset, scaled);
    return out;
}

// A scalable icon: one square per pixel of the image, drawn with crisp edges.
QByteArray Svg(const QImage& image) {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     QByteArray::number(image.width()) + "\" height=\"" +
                     QByteArray::number(image.height()) + "\" viewBox=\"0 0 " +
                     QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height()) +
                     "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                continue;
            }
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02x%02x%02x", qRed(pixel), qGreen(pixel),
                          qBlue(pixel));
            svg += "<rect x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
                   "\" width=\"1\" height=\"1\" fill=\"" + colour + "\"/>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QString SizeName(const QImage& image) {
    return QString::number(image.width()) + u'x' + QString::number(image.height());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR ICON.xpm...\n", argv[0]);
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    std::vector<QImage> images;
    bool written = true;
    for (int i = 2; i < argc; ++i) {
        QImage image(QString::fromLocal8Bit(argv[i]), "XPM");
        if (image.isNull()) {
            std::fprintf(stderr, "%s: not an XPM image\n", argv[i]);
            return 1;
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
        written = written && Write(outDir + QStringLiteral("/trafocalc-") + SizeName(image) +
                                       QStringLiteral(".png"),
                                   Png(image));
        images.push_back(image);
    }
    for (int side : EnlargedSides) {
        const QImage enlarged = Enlarged(images, side);
        written = written && Write(outDir + QStringLiteral("/trafocalc-") + SizeName(enlarged) +
                                       QStringLiteral(".png"),
                                   Png(enlarged));
    }
    const auto largest =
        std::max_element(images.begin(), images.end(),
                         [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
    written = written && Write(outDir + QStringLiteral("/trafocalc.svg"), Svg(*largest));
    if (!written) {
        std::fprintf(stderr, "cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
