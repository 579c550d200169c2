/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "CommandLine.h"

#include "QtRussianTranslator.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace trafocalc {
namespace {

// The options of QGuiApplication and QApplication, which QApplication takes
// out of the arguments itself.
constexpr const char* QtOptionsWithValue[] = {"platform",      "platformpluginpath",
                                              "platformtheme", "plugin",
                                              "qmljsdebugger", "qwindowgeometry",
                                              "qwindowicon",   "qwindowtitle",
                                              "session",       "display",
                                              "geometry",      "name",
                                              "title",         "style",
                                              "stylesheet"};
// These stand alone on the command line, unlike the options above, which take the argument after
// them. Were "style" listed here, "-style Fusion" would leave "Fusion" behind as a surplus
// argument and the program would refuse to start.
constexpr const char* QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The parser together with its own options, so that both passes of HandleCommandLine follow the
// same rules. Constructing it already parses; the result is in ok.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Показать эту справку и выйти.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Показать версию программы и выйти.")};

    explicit Parser(const QStringList& arguments) {
        // Qt's options are usually written with one dash. Without this mode "-style" would be
        // taken as the short options s, t, y, l and e.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "Расчёт трансформатора питания: число витков и диаметр провода первичной\n"
            "и вторичной обмоток маломощного сетевого трансформатора и рекомендуемое\n"
            "сечение магнитопровода. Входные данные выбираются в окне программы.\n"
            "\n"
            "Принимаются также стандартные параметры Qt: -platform, -style, -reverse и другие."));
        parser.addOption(help);
        parser.addOption(version);
        // Declared only so that parse() accepts them and skips their values; acting on them is
        // left to QApplication.
        for (const char* name : QtOptionsWithValue) {
            QCommandLineOption option(QString::fromLatin1(name), QString(),
                                      QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char* name : QtFlags) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        // parse() only reports success, where process() would print and end the program itself. It
        // also needs no application object, which the first pass relies on.
        ok = parser.parse(arguments);
    }

    // Set to false before the constructor's body runs, although declared below it, so the result
    // of parse() is kept.
    bool ok = false;
};

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The argument as the user typed it for the first option the parser did not know.
QString UnknownArgument(const QStringList& arguments, const QStringList& unknownNames) {
    // The first element is the program's name, which the parser skips too.
    for (const QString& argument : arguments.mid(1)) {
        QString name = argument;
        // The parser reports bare names, so dashes and value are cut off before comparing:
        // "--foo=3" becomes "foo".
        while (name.startsWith(QLatin1Char('-'))) {
            name.remove(0, 1);
        }
        name = name.section(QLatin1Char('='), 0, 0);
        // The dash is checked as well, so that in "foo --foo" the plain word is not the one
        // blamed.
        if (argument.startsWith(QLatin1Char('-')) && unknownNames.contains(name)) {
            return argument;
        }
    }
    // If no argument matches, the bare name has to do; value(0) gives an empty string for an empty
    // list.
    return unknownNames.value(0);
}

} // namespace

// Works in two passes over the same arguments: the first only decides whether the window may open,
// the second, with an application object and translations, produces the text to print. Errors are
// checked before help, help before version, and surplus arguments last, so "--help 230" prints the
// help and returns 0.
CommandLineOutcome HandleCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Copied before QCoreApplication is given argv, since it may take out arguments it
        // recognises.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    {
        const Parser quick(arguments);
        if (quick.ok && quick.parser.positionalArguments().isEmpty() &&
            !quick.parser.isSet(quick.help) && !quick.parser.isSet(quick.version)) {
            // The usual start: no core application made and thrown away.
            return {std::nullopt, quick.parser.isSet(QStringLiteral("platform"))};
        }
    }

    // Help and messages in Russian: Qt's parts of them come from its translation.
    int coreArgc = argc;
    // QCoreApplication keeps a reference to the count, so coreArgc must outlive it; being a copy,
    // it leaves the caller's argc unchanged.
    QCoreApplication core(coreArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trafocalc"));
    QtRussianTranslator translator;
    // Must come before helpText() and errorText(), which are translated as they are produced.
    QCoreApplication::installTranslator(&translator);

    const Parser p(arguments);
    const QString seeHelp = QStringLiteral(" Справка: trafocalc --help\n");
    if (!p.ok) {
        // Empty when parsing failed for another reason, such as "-style" at the very end with no
        // value; Qt's own error text then explains it.
        const QStringList unknown = p.parser.unknownOptionNames();
        Print(stderr, QStringLiteral("trafocalc: ") +
                          (unknown.isEmpty() ? p.parser.errorText()
                                             : QStringLiteral("неизвестный параметр «%1».")
                                                   .arg(UnknownArgument(arguments, unknown))) +
                          seeHelp);
        return {2};
    }
    if (p.parser.isSet(p.help)) {
        Print(stdout, p.parser.helpText());
        return {0};
    }
    if (p.parser.isSet(p.version)) {
        Print(stdout, QStringLiteral("trafocalc " TRAFOCALC_VERSION_TEXT "\n"));
        return {0};
    }
    // Only a surplus argument can lead here: parsing succeeded and neither help nor version was
    // asked for, yet the first pass did not return. The list is therefore not empty, as
    // constFirst() requires.
    Print(stderr, QStringLiteral("trafocalc: лишний аргумент «%1».")
                          .arg(p.parser.positionalArguments().constFirst()) +
                      seeHelp);
    return {2};
}

} // namespace trafocalc
