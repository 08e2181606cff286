#include "app/command_line.h"

#include "support/product.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string_view>

namespace rova::app {

namespace {

// Options that only the terminal answers. Anything else (Qt's own -platform, -style, a session
// manager's -session) is left to the window system.
bool asksTheTerminal(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" ||
            arg == "--version")
            return true;
    }
    return false;
}

void print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

std::optional<int> answerCommandLine(int argc, char* argv[]) {
    if (!asksTheTerminal(argc, argv))
        return std::nullopt;
    // A core application only: it needs no display.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyrate"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(support::kVersion));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("%1 %2: loan and mortgage calculator.\n\n"
                       "Keeps your saved loan scenarios and solves any one of sales price, amount down,\n"
                       "rate, length, payment or balloon from the others. The saved scenarios live in the\n"
                       "data folder chosen at the first start (by default Documents/Tallyrate).\n"
                       "tallyrate-cli offers the same calculations on the command line.")
            .arg(QString::fromLatin1(support::kApplicationName), QString::fromLatin1(support::kVersion)));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n", parser.errorText().toLocal8Bit().constData());
        return 1;
    }
    if (parser.isSet(version)) {
        print(QStringLiteral("%1 %2\n").arg(QString::fromLatin1(support::kApplicationName),
                                            QString::fromLatin1(support::kVersion)));
        return 0;
    }
    // The usage line names the program as it is installed, not the path it was started by.
    QString text = parser.helpText();
    const qsizetype end = text.indexOf(u'\n');
    text.replace(0, end, QStringLiteral("Usage: tallyrate [options]"));
    print(text);
    return 0;
}

} // namespace rova::app
