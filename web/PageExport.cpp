/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// Writes the browser page from the window's layout table, at build time, so
// that the page shows whole before the WebAssembly arrives:
//   trafocalc_page_export OUTDIR page.css VERSION first-paint.js
// writes OUTDIR/index.html, the controls with their names as ids, in the
// window's order, holding the default case as Form1 works it out with the
// page's own (Russian) separator, and first-paint.js written into it, which
// its CSP allows by the digest in first-paint.js.sha256; OUTDIR/trafocalc.css,
// page.css followed by one rule a control placing it at its twips (scaled by
// --twip, which first-paint.js fits to the font); and
// OUTDIR/trafocalc.webmanifest, which makes the page installable.
#include "Form1.h"
#include "Form1Layout.h"
#include "PageControls.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using trafocalc::ControlKind;
using trafocalc::ControlLayout;
using trafocalc::Form1Layout;
using trafocalc::PageControls;

// The page's language writes a comma; first-paint.js swaps it for the
// browser's separator in the elements marked data-decimal.
constexpr const char* PageSeparator = ",";

// The default case, as Form_Load leaves the controls.
PageControls Loaded(const char* separator) {
    PageControls controls;
    trafocalc::Form1 form(controls, separator);
    form.Form_Load();
    return controls;
}

// The default case in the page's separator, and whether each list and box
// shows a separator at all (its texts differ with another one).
struct DefaultCase {
    PageControls shown = Loaded(PageSeparator);
    PageControls other = Loaded(".");

    std::string Decimal(const ControlLayout& c) const {
        const bool differs = c.kind == ControlKind::List
                                 ? shown.Items(c.number) != other.Items(c.number)
                                 : shown.Result(c.number) != other.Result(c.number);
        return differs ? " data-decimal" : "";
    }
};

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The unit in words, read by screen readers after the name, as on the desktop.
std::string Description(const ControlLayout& c) {
    if (*c.unit == '\0') {
        return {};
    }
    return std::string(" aria-describedby=\"") + c.name + "-unit\"";
}

std::string Unit(const ControlLayout& c) {
    if (*c.unit == '\0') {
        return {};
    }
    return std::string("<span id=\"") + c.name + "-unit\" hidden>" + Escaped(c.unit) + "</span>";
}

std::string Options(const PageControls& shown, int list) {
    std::string options;
    const std::vector<std::string>& items = shown.Items(list);
    for (std::size_t i = 0; i < items.size(); ++i) {
        options += static_cast<int>(i) == shown.Selected(list) ? "<option selected>" : "<option>";
        options += Escaped(items[i]);
        options += "</option>";
    }
    return options;
}

std::string Control(const ControlLayout& c, const DefaultCase& loaded) {
    const std::string id = std::string(" id=\"") + c.name + '"';
    switch (c.kind) {
    case ControlKind::Frame:
        return {};
    case ControlKind::Label:
    case ControlKind::CentredLabel:
    case ControlKind::TransparentLabel: {
        // A list's caption names it, as its buddy does on the desktop.
        const int list = Form1Layout::ListNamedBy(c);
        const std::string tag = list ? "label" : "span";
        const std::string forList =
            list ? " for=\"Combo" + std::to_string(list) + '"' : std::string();
        const std::string centred = c.kind == ControlKind::CentredLabel ? " class=\"centred\"" : "";
        return '<' + tag + id + forList + centred + '>' + Escaped(c.caption) + "</" + tag + '>';
    }
    case ControlKind::List:
        // Combo1 has the focus when the page opens, as in the window, given
        // by the script that enables it (a disabled list takes none), and
        // only where the user has not put it elsewhere meanwhile: WebKit's
        // own autofocus would take it even then. No browser restores a pick
        // on reload beside the prewritten results, and with no script none
        // can be made: first-paint.js enables each list as it is parsed.
        return std::string("<select") + id + (c.number == 1 ? " data-autofocus" : "") +
               Description(c) +
               " autocomplete=\"off\" disabled" + loaded.Decimal(c) + '>' +
               Options(loaded.shown, c.number) + "</select>" + Unit(c);
    case ControlKind::ResultBox:
        return std::string("<input") + id + " type=\"text\" readonly value=\"" +
               Escaped(loaded.shown.Result(c.number)) + "\" aria-label=\"" +
               Escaped(c.accessibleName) + '"' + Description(c) +
               " autocomplete=\"off\" spellcheck=\"false\"" + loaded.Decimal(c) + '>' + Unit(c);
    }
    return {};
}

// The longest caption, whose size changes with any of theirs.
std::string ProbeCaption() {
    std::string longest;
    for (const ControlLayout& c : Form1Layout::Controls()) {
        if (c.kind != ControlKind::List && c.kind != ControlKind::ResultBox &&
            std::string_view(c.caption).size() > longest.size()) {
            longest = c.caption;
        }
    }
    return longest;
}

// first-paint.js is in the page, not fetched: it runs as soon as the page
// has come, while the style is still on its way, and the parser never waits
// for it. The style and the module are asked for before it runs.
std::string Page(const std::string& version, const std::string& firstPaint,
                 const std::string& digest) {
    std::ostringstream html;
    html
        << R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'self'; script-src 'self' 'sha256-)"
        << digest << R"(' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; form-action 'none'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<meta name="description" content="Витки и диаметры провода обмоток малого сетевого трансформатора и рекомендуемое сечение магнитопровода">
<meta name="generator" content="trafocalc )"
        << Escaped(version) << R"(">
<title>)"
        << Escaped(Form1Layout::Caption) << R"(</title>
<link rel="icon" href="icons/trafocalc.svg" type="image/svg+xml">
<link rel="icon" href="icons/trafocalc-32x32.png" sizes="32x32" type="image/png">
<link rel="apple-touch-icon" href="icons/trafocalc-192x192.png">
<link rel="manifest" href="trafocalc.webmanifest">
<link rel="preload" href="trafocalc.css" as="style">
<link rel="modulepreload" href="trafocalc-core.js">
<script>)"
        << firstPaint << R"(</script>
<link rel="stylesheet" href="trafocalc.css">
<link rel="expect" href="#fontProbe" blocking="render">
<script type="module" src="trafocalc.js"></script>
</head>
<body>
<div id="window">
<header><h1><img src="icons/trafocalc.svg" alt="" width="16" height="16">)"
        << Escaped(Form1Layout::Caption)
        << R"(</h1></header>
)"
        // Above the form, where a phone shows it before the results. Shown
        // by the scripts when the calculation cannot run: the default case
        // stays, and a pick clears the results.
        << R"(<p id="Unavailable" role="alert" hidden>Модуль расчёта не загрузился: показан расчёт для значений по умолчанию, другие значения не рассчитываются.</p>
<noscript><p>Для расчёта в браузере нужен JavaScript: показан расчёт для значений по умолчанию; значения, сохранённые в адресе страницы, без него не показываются.</p></noscript>
<main id="Form1">
)";
    // Each frame, then the controls in it, in the window's order: the focus
    // follows the document, and each control comes after its caption.
    const auto controls = Form1Layout::Controls();
    const std::vector<std::size_t> order = Form1Layout::ReadingOrder();
    const DefaultCase loaded;
    for (const ControlLayout& frame : controls) {
        if (frame.kind != ControlKind::Frame) {
            continue;
        }
        // The caption sits in the band above the first row (PageFit.cpp).
        html << "<fieldset id=\"" << frame.name << "\"><legend>" << Escaped(frame.caption)
             << "</legend>\n";
        for (std::size_t i : order) {
            if (controls[i].kind != ControlKind::Frame && controls[i].frame == frame.number) {
                html << Control(controls[i], loaded) << '\n';
            }
        }
        html << "</fieldset>\n";
    }
    // Last, after every caption, in the captions' font: first-paint.js
    // refits the layout whenever this caption's size changes.
    html << "<div id=\"fontProbe\" aria-hidden=\"true\">" << Escaped(ProbeCaption()) << R"(</div>
</main>
)"
            // Below the form, so that it never moves it, in a landmark of its
            // own (the page's footer): the case's address sent or copied, for
            // an installed app with no address bar.
            // Hidden and disabled until first-paint.js has written the
            // address, so it never sends one the lists do not show; with no
            // script it never shows.
            << R"(<footer id="Share" hidden><button type="button" id="ShareLink" disabled>Ссылка на этот расчёт</button>
<span id="ShareStatus" role="status"></span>
<input id="ShareAddress" type="text" readonly hidden aria-label="Адрес этого расчёта"></footer>
</div>
</body>
</html>
)";
    return html.str();
}

// Each control's place in the one-column layout of a narrow screen, as
// "row / columns" of its frame's grid: a heading across, then each list or
// box with its captions each on a row of their own above it and its unit
// beside it, top to bottom.
std::vector<std::string> NarrowPlaces() {
    const auto controls = Form1Layout::Controls();
    std::vector<std::string> places(controls.size());
    using trafocalc::LabelRole;
    for (const ControlLayout& frame : controls) {
        if (frame.kind != ControlKind::Frame) {
            continue;
        }
        std::vector<std::size_t> lines;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].frame == frame.number &&
                (Form1Layout::TakesFocus(controls[i].kind) ||
                 Form1Layout::RoleOf(controls[i]) == LabelRole::Heading)) {
                lines.push_back(i);
            }
        }
        std::stable_sort(lines.begin(), lines.end(), [&](std::size_t a, std::size_t b) {
            return controls[a].top < controls[b].top;
        });
        int row = 1;
        for (std::size_t line : lines) {
            if (!Form1Layout::TakesFocus(controls[line].kind)) {
                places[line] = std::to_string(row++) + " / 1 / auto / -1";
                continue;
            }
            for (std::size_t caption : Form1Layout::LabelsOf(line, LabelRole::Caption)) {
                places[caption] = std::to_string(row++) + " / 1 / auto / -1";
            }
            places[line] = std::to_string(row) + " / 1";
            for (std::size_t unit : Form1Layout::LabelsOf(line, LabelRole::Unit)) {
                places[unit] = std::to_string(row) + " / 2";
            }
            ++row;
        }
    }
    return places;
}

std::string Twips(int twips) {
    return "calc(" + std::to_string(twips) + " * var(--twip))";
}

std::string Positions() {
    std::ostringstream css;
    css << "\n/* Generated from the layout table: each control at its twips, and its\n"
           "   place in the one column of a narrow screen. */\n"
        << "#Form1 { width: " << Twips(Form1Layout::ClientWidth)
        << "; height: " << Twips(Form1Layout::ClientHeight) << "; }\n";
    const auto controls = Form1Layout::Controls();
    const std::vector<std::string> narrow = NarrowPlaces();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlLayout& c = controls[i];
        css << '#' << c.name << " { left: " << Twips(c.left) << "; top: " << Twips(c.top)
            << "; width: " << Twips(c.width) << "; height: " << Twips(c.height) << ';'
            << (narrow[i].empty() ? "" : " --narrow: " + narrow[i] + ';') << " }\n";
    }
    return css.str();
}

std::string Manifest() {
    return std::string(R"({
  "name": ")") +
           Form1Layout::Caption + R"(",
  "short_name": "trafocalc",
  "description": "Витки и диаметры провода обмоток малого сетевого трансформатора",
  "lang": "ru",
  "id": "./",
  "start_url": "./",
  "scope": "./",
  "display": "standalone",
  "icons": [
    { "src": "icons/trafocalc-192x192.png", "sizes": "192x192", "type": "image/png" },
    { "src": "icons/trafocalc-512x512.png", "sizes": "512x512", "type": "image/png" },
    { "src": "icons/trafocalc.svg", "sizes": "any", "type": "image/svg+xml" }
  ]
}
)";
}

bool Read(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    if (!in) {
        std::cerr << "trafocalc_page_export: cannot read " << path << '\n';
        return false;
    }
    text = read.str();
    return true;
}

// What would end the script element early, or hide its end, in HTML.
bool Inlinable(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("</script") == std::string::npos && text.find("<!--") == std::string::npos;
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "trafocalc_page_export: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::cerr << "usage: trafocalc_page_export OUTDIR page.css VERSION first-paint.js\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::string script = argv[4];
    std::string style;
    std::string firstPaint;
    std::string digest;
    if (!Read(argv[2], style) || !Read(script, firstPaint) || !Read(script + ".sha256", digest)) {
        return 1;
    }
    if (!Inlinable(firstPaint)) {
        std::cerr << "trafocalc_page_export: " << script << " has </script or <!--\n";
        return 1;
    }
    const bool ok = Write(dir + "/index.html", Page(argv[3], firstPaint, digest)) &&
                    Write(dir + "/trafocalc.css", style + Positions()) &&
                    Write(dir + "/trafocalc.webmanifest", Manifest());
    return ok ? 0 : 1;
}
