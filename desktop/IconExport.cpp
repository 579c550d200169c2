/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// Turns the icon's XPM sources into the files desktops and Windows want, so
// the pixels are drawn once:
//   trafocalc_icon_export OUTDIR A.xpm [B.xpm ...]
// writes OUTDIR/trafocalc-WxH.png for each source, OUTDIR/trafocalc.ico
// holding them all, the larger sizes software centres and dense screens want
// (OUTDIR/trafocalc-NxN.png, each a whole-number enlargement of a source, as
// the window's icon engine makes them), and OUTDIR/trafocalc.svg, the largest
// source as one square per pixel. Reads the XPM subset the sources use: one
// character a pixel, colours as #RRGGBB or None.
#include "IconEnlargement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Image {
    int width = 0;
    int height = 0;
    Bytes rgba;
};

bool ReadXpm(const std::string& path, Image& image) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> strings;
    for (std::size_t pos = text.find('"'); pos != std::string::npos;) {
        const std::size_t end = text.find('"', pos + 1);
        if (end == std::string::npos) {
            return false;
        }
        strings.push_back(text.substr(pos + 1, end - pos - 1));
        pos = text.find('"', end + 1);
    }
    if (strings.empty()) {
        return false;
    }
    int colours = 0, charsPerPixel = 0;
    std::istringstream header(strings[0]);
    header >> image.width >> image.height >> colours >> charsPerPixel;
    if (charsPerPixel != 1 || image.width <= 0 || image.height <= 0 ||
        strings.size() != 1u + static_cast<std::size_t>(colours + image.height)) {
        return false;
    }
    std::map<char, std::array<std::uint8_t, 4>> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string& entry = strings[static_cast<std::size_t>(i)];
        const std::string colour = entry.substr(entry.rfind(' ') + 1);
        if (colour == "None") {
            palette[entry[0]] = {0, 0, 0, 0};
        } else if (colour.size() == 7 && colour[0] == '#') {
            const unsigned long rgb = std::stoul(colour.substr(1), nullptr, 16);
            palette[entry[0]] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb),
                                 255};
        } else {
            return false;
        }
    }
    for (int y = 0; y < image.height; ++y) {
        const std::string& row = strings[static_cast<std::size_t>(1 + colours + y)];
        if (row.size() != static_cast<std::size_t>(image.width)) {
            return false;
        }
        for (char c : row) {
            const auto it = palette.find(c);
            if (it == palette.end()) {
                return false;
            }
            image.rgba.insert(image.rgba.end(), it->second.begin(), it->second.end());
        }
    }
    return true;
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(std::uint8_t(v >> shift));
    }
}

void PutLe(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(std::uint8_t(v >> (8 * i)));
    }
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc32(png.data() + start, png.size() - start));
}

// A PNG with the pixel rows in stored (uncompressed) deflate blocks: the icons
// are tiny, and this needs no compression library.
Bytes Png(const Image& image) {
    Bytes raw;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * std::size_t(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    Bytes zlib{0x78, 0x01};
    for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        zlib.push_back(pos + n == raw.size() ? 1 : 0);
        PutLe(zlib, std::uint32_t(n), 2);
        PutLe(zlib, std::uint32_t(~n & 0xFFFF), 2);
        zlib.insert(zlib.end(), raw.begin() + std::ptrdiff_t(pos),
                    raw.begin() + std::ptrdiff_t(pos + n));
        pos += n;
        if (n == 0) {
            break;
        }
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(zlib, (b << 16) | a);

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, std::uint32_t(image.width));
    Put32(header, std::uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", {});
    return png;
}

// An icon file whose entries are PNG images, as Windows has read since Vista.
Bytes Ico(const std::vector<Image>& images, const std::vector<Bytes>& pngs) {
    Bytes ico;
    PutLe(ico, 0, 2);
    PutLe(ico, 1, 2);
    PutLe(ico, std::uint32_t(images.size()), 2);
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        ico.push_back(std::uint8_t(images[i].width % 256));
        ico.push_back(std::uint8_t(images[i].height % 256));
        ico.push_back(0); // no palette
        ico.push_back(0);
        PutLe(ico, 1, 2);  // planes
        PutLe(ico, 32, 2); // bits per pixel
        PutLe(ico, std::uint32_t(pngs[i].size()), 4);
        PutLe(ico, offset, 4);
        offset += std::uint32_t(pngs[i].size());
    }
    for (const Bytes& png : pngs) {
        ico.insert(ico.end(), png.begin(), png.end());
    }
    return ico;
}

// The source whose whole-number enlargement fills `side` best, as the window's
// icon engine picks it, enlarged without smoothing: every pixel a square block.
Image Enlarged(const std::vector<Image>& sources, int side) {
    std::vector<int> widths;
    for (const Image& source : sources) {
        widths.push_back(source.width);
    }
    const trafocalc::IconEnlargement choice = trafocalc::BestIconEnlargement(widths, side);
    const Image* best = &sources[choice.drawing];
    const int bestFactor = choice.factor;
    Image out;
    out.width = out.height = side;
    out.rgba.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
    const int offset = (side - best->width * bestFactor) / 2; // centred if it cannot fill
    for (int y = 0; y < best->height * bestFactor; ++y) {
        for (int x = 0; x < best->width * bestFactor; ++x) {
            const auto from =
                4 * static_cast<std::size_t>((y / bestFactor) * best->width + x / bestFactor);
            const auto to = 4 * static_cast<std::size_t>((y + offset) * side + x + offset);
            std::copy_n(best->rgba.begin() + std::ptrdiff_t(from), 4,
                        out.rgba.begin() + std::ptrdiff_t(to));
        }
    }
    return out;
}

// A scalable icon: one square per pixel of the image, drawn with crisp edges.
std::string Svg(const Image& image) {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width << "\" height=\""
        << image.height << "\" viewBox=\"0 0 " << image.width << ' ' << image.height
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto at = 4 * static_cast<std::size_t>(y * image.width + x);
            if (image.rgba[at + 3] == 0) {
                continue;
            }
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02x%02x%02x", image.rgba[at],
                          image.rgba[at + 1], image.rgba[at + 2]);
            svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\" fill=\""
                << colour << "\"/>\n";
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

bool Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " OUTDIR ICON.xpm...\n";
        return 2;
    }
    const std::string outDir = argv[1];
    std::vector<Image> images;
    std::vector<Bytes> pngs;
    for (int i = 2; i < argc; ++i) {
        Image image;
        if (!ReadXpm(argv[i], image)) {
            std::cerr << argv[i] << ": not an XPM this tool reads\n";
            return 1;
        }
        pngs.push_back(Png(image));
        const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        if (!Write(outDir + "/trafocalc-" + size + ".png", pngs.back())) {
            std::cerr << "cannot write to " << outDir << "\n";
            return 1;
        }
        images.push_back(std::move(image));
    }
    bool written = Write(outDir + "/trafocalc.ico", Ico(images, pngs));
    for (int side : {48, 64, 128, 256}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        written =
            written && Write(outDir + "/trafocalc-" + size + ".png", Png(Enlarged(images, side)));
    }
    const auto largest =
        std::max_element(images.begin(), images.end(),
                         [](const Image& a, const Image& b) { return a.width < b.width; });
    written = written && Write(outDir + "/trafocalc.svg", Svg(*largest));
    if (!written) {
        std::cerr << "cannot write to " << outDir << "\n";
        return 1;
    }
    return 0;
}
