/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The icon's files, made from its XPM sources with nothing but the C++
// standard library, so that no build needs a toolkit for them (the browser
// edition runs this under node, the Windows build on the host):
//   trafocalc_icon_files OUTDIR A.xpm [B.xpm ...]
// writes OUTDIR/trafocalc-NxN.png for every side desktops, software centres,
// dense screens and web app manifests want, OUTDIR/trafocalc.svg (the largest
// source, one square per pixel) and OUTDIR/trafocalc.ico (16 to 64 and 256
// pixels, the sides Windows asks for at every scale). Each image is the source whose
// whole-number enlargement fills it best, enlarged without smoothing and
// centred: the rule of the window's icon engine, so every file shows its
// pixels.
#include "IconEnlargement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int PngSides[] = {16, 32, 48, 64, 128, 192, 256, 512};
// Each side Windows asks for at 100, 125, 150, 175 and 200 % (small and big
// icons, and Explorer's), so that it never scales one by a non-whole factor.
constexpr int IcoSides[] = {16, 20, 24, 28, 32, 40, 48, 56, 64, 256};

struct Image {
    int side = 0;
    std::vector<std::uint32_t> rgba; // 0xRRGGBBAA, row by row
};

// The quoted strings of an XPM file: its header, its colours and its rows. Only
// what the icon's sources use: "c None" and "c #RRGGBB", square, one picture.
bool ReadXpm(const char* path, Image& image) {
    std::ifstream in(path);
    std::vector<std::string> strings;
    std::string line;
    while (std::getline(in, line)) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (open != std::string::npos && close > open) {
            strings.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    if (strings.empty()) {
        return false;
    }
    int width = 0, height = 0, colours = 0, perPixel = 0;
    std::istringstream header(strings[0]);
    if (!(header >> width >> height >> colours >> perPixel) || width != height || width <= 0 ||
        perPixel != 1 || strings.size() != std::size_t(1 + colours + height)) {
        return false;
    }
    std::map<char, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string& entry = strings[std::size_t(i)];
        const auto c = entry.find(" c ", 1);
        if (entry.empty() || c == std::string::npos) {
            return false;
        }
        const std::string value = entry.substr(c + 3, entry.find_last_not_of(' ') - c - 2);
        if (value == "None") {
            palette[entry[0]] = 0;
        } else if (value.size() == 7 && value[0] == '#') {
            palette[entry[0]] = std::uint32_t(std::stoul(value.substr(1), nullptr, 16)) << 8 | 0xFF;
        } else {
            return false;
        }
    }
    image.side = width;
    for (int y = 0; y < height; ++y) {
        const std::string& row = strings[std::size_t(1 + colours + y)];
        if (row.size() != std::size_t(width)) {
            return false;
        }
        for (char c : row) {
            const auto colour = palette.find(c);
            if (colour == palette.end()) {
                return false;
            }
            image.rgba.push_back(colour->second);
        }
    }
    return true;
}

Image Enlarged(const std::vector<Image>& sources, int side) {
    std::vector<int> widths;
    for (const Image& source : sources) {
        widths.push_back(source.side);
    }
    const trafocalc::IconEnlargement choice = trafocalc::BestIconEnlargement(widths, side);
    const Image& best = sources[choice.drawing];
    const int drawn = best.side * choice.factor;
    const int offset = (side - drawn) / 2; // centred if it cannot fill
    Image out{side, std::vector<std::uint32_t>(std::size_t(side * side), 0)};
    for (int y = 0; y < drawn && offset + y < side; ++y) {
        for (int x = 0; x < drawn && offset + x < side; ++x) {
            out.rgba[std::size_t((offset + y) * side + offset + x)] =
                best.rgba[std::size_t(y / choice.factor * best.side + x / choice.factor)];
        }
    }
    return out;
}

void PutBe(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char(std::uint8_t(v >> shift));
    }
}

void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += char(std::uint8_t(v >> (8 * i)));
    }
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= std::uint8_t(bytes[i]);
        for (int k = 0; k < 8; ++k) {
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
    }
    return ~crc;
}

// DEFLATE with the fixed Huffman codes: literals, and runs of the byte before
// (distance 1). The filtered rows of a pixel icon are mostly such runs.
class Deflater {
public:
    std::string Compress(const std::string& data) {
        Bits(1, 1); // the last block
        Bits(1, 2); // fixed codes
        for (std::size_t i = 0; i < data.size();) {
            std::size_t run = 0;
            while (i > 0 && i + run < data.size() && run < 258 && data[i + run] == data[i - 1]) {
                ++run;
            }
            if (run >= 3) {
                Length(int(run));
                Bits(0, 5); // distance code 0: one byte back
                i += run;
            } else {
                Symbol(std::uint8_t(data[i++]));
            }
        }
        Symbol(256);
        if (count_ > 0) {
            out_ += char(bits_);
        }
        return out_;
    }

private:
    void Bits(std::uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            bits_ |= ((value >> i) & 1) << count_;
            if (++count_ == 8) {
                out_ += char(bits_);
                bits_ = 0;
                count_ = 0;
            }
        }
    }
    // Huffman codes go most significant bit first.
    void Code(std::uint32_t code, int n) {
        for (int i = n - 1; i >= 0; --i) {
            Bits((code >> i) & 1, 1);
        }
    }
    void Symbol(int s) {
        if (s < 144) {
            Code(std::uint32_t(0x30 + s), 8);
        } else if (s < 256) {
            Code(std::uint32_t(0x190 + s - 144), 9);
        } else if (s < 280) {
            Code(std::uint32_t(s - 256), 7);
        } else {
            Code(std::uint32_t(0xC0 + s - 280), 8);
        }
    }
    void Length(int length) {
        static constexpr std::array<int, 29> base{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<int, 29> extra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int code = 28;
        while (base[std::size_t(code)] > length) {
            --code;
        }
        Symbol(257 + code);
        Bits(std::uint32_t(length - base[std::size_t(code)]), extra[std::size_t(code)]);
    }

    std::string out_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBe(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png += type;
    png += data;
    PutBe(png, Crc32(png, start));
}

std::string Zlib(const std::string& raw) {
    std::uint32_t a = 1, b = 0; // Adler-32 of the uncompressed data
    for (char c : raw) {
        a = (a + std::uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    std::string zlib = "\x78\x01";
    zlib += Deflater().Compress(raw);
    PutBe(zlib, b << 16 | a);
    return zlib;
}

// Rows of `bytesPerPixel`-byte pixels, each filtered "up" where it repeats the
// row above and "sub" elsewhere, so that both become runs of zeros.
std::string Filtered(const std::vector<std::string>& rows, std::size_t bytesPerPixel) {
    std::string raw;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::string& row = rows[y];
        if (y > 0 && row == rows[y - 1]) {
            raw += char(2);
            raw.append(row.size(), char(0));
        } else {
            raw += char(1);
            for (std::size_t i = 0; i < row.size(); ++i) {
                raw +=
                    char(std::uint8_t(row[i] - (i >= bytesPerPixel ? row[i - bytesPerPixel] : 0)));
            }
        }
    }
    return raw;
}

std::string Png(const Image& image, bool indexed) {
    // Indexed where the colours fit a palette: far smaller files, for the
    // page above all; Windows' icon entries stay RGBA, as it expects.
    std::vector<std::uint32_t> palette;
    for (std::uint32_t pixel : image.rgba) {
        if (std::find(palette.begin(), palette.end(), pixel) == palette.end()) {
            palette.push_back(pixel);
        }
    }
    indexed = indexed && palette.size() <= 256;
    std::vector<std::string> rows;
    for (int y = 0; y < image.side; ++y) {
        std::string row;
        for (int x = 0; x < image.side; ++x) {
            const std::uint32_t pixel = image.rgba[std::size_t(y * image.side + x)];
            if (indexed) {
                row += char(std::find(palette.begin(), palette.end(), pixel) - palette.begin());
            } else {
                PutBe(row, pixel);
            }
        }
        rows.push_back(row);
    }

    std::string header;
    PutBe(header, std::uint32_t(image.side));
    PutBe(header, std::uint32_t(image.side));
    header += indexed ? "\x08\x03" : "\x08\x06"; // 8 bits: palette, or RGBA
    header.append(3, char(0));
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    if (indexed) {
        std::string colours, alphas;
        for (std::uint32_t entry : palette) {
            colours += char(entry >> 24);
            colours += char(entry >> 16);
            colours += char(entry >> 8);
            alphas += char(entry);
        }
        Chunk(png, "PLTE", colours);
        Chunk(png, "tRNS", alphas);
    }
    Chunk(png, "IDAT", Zlib(Filtered(rows, indexed ? 1 : 4)));
    Chunk(png, "IEND", "");
    return png;
}

// A scalable icon: one square per pixel of the image, drawn with crisp edges.
std::string Svg(const Image& image) {
    const std::string side = std::to_string(image.side);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" +
                      side + "\" viewBox=\"0 0 " + side + ' ' + side +
                      "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.side; ++y) {
        for (int x = 0; x < image.side; ++x) {
            const std::uint32_t pixel = image.rgba[std::size_t(y * image.side + x)];
            if ((pixel & 0xFF) == 0) {
                continue;
            }
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%06x", unsigned(pixel >> 8));
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\" width=\"1\" height=\"1\" fill=\"" + colour + "\"/>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

// An icon file whose entries are PNG images, as Windows has read since Vista.
std::string Ico(const std::vector<Image>& images) {
    std::vector<std::string> pngs;
    for (const Image& image : images) {
        pngs.push_back(Png(image, false));
    }
    std::string ico;
    PutLe(ico, 0, 2);
    PutLe(ico, 1, 2); // an icon
    PutLe(ico, std::uint32_t(images.size()), 2);
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        ico += char(images[i].side % 256); // 0 stands for 256
        ico += char(images[i].side % 256);
        PutLe(ico, 0, 2); // no palette
        PutLe(ico, 1, 2); // planes
        PutLe(ico, 32, 2);
        PutLe(ico, std::uint32_t(pngs[i].size()), 4);
        PutLe(ico, offset, 4);
        offset += std::uint32_t(pngs[i].size());
    }
    for (const std::string& png : pngs) {
        ico += png;
    }
    return ico;
}

} // namespace

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR ICON.xpm...\n", argv[0]);
        return 2;
    }
    std::vector<Image> sources;
    for (int i = 2; i < argc; ++i) {
        Image image;
        if (!ReadXpm(argv[i], image)) {
            std::fprintf(stderr, "%s: not an icon XPM this tool reads\n", argv[i]);
            return 1;
        }
        sources.push_back(image);
    }
    const std::string dir = argv[1];
    bool written = true;
    for (int side : PngSides) {
        const std::string name = std::to_string(side) + 'x' + std::to_string(side);
        written = written &&
                  Write(dir + "/trafocalc-" + name + ".png", Png(Enlarged(sources, side), true));
    }
    const auto largest =
        std::max_element(sources.begin(), sources.end(),
                         [](const Image& a, const Image& b) { return a.side < b.side; });
    written = written && Write(dir + "/trafocalc.svg", Svg(*largest));
    std::vector<Image> icoImages;
    for (int side : IcoSides) {
        icoImages.push_back(Enlarged(sources, side));
    }
    written = written && Write(dir + "/trafocalc.ico", Ico(icoImages));
    if (!written) {
        std::fprintf(stderr, "cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
