/*
 * Reads the command line and the settings before any QApplication exists, so help, version and
 * usage errors print and end at once. A settings error is shown to the user once the application
 * exists. Otherwise a Program is built and the event loop runs.
 */
#include <QApplication>
#include <cstdio>

#include "app/startup.h"
#include "widgets/seams.h"

int main(int argc, char** argv) {
    // The command line and the settings are read before any window: --help and --version need no display.
    QStringList args;
    for (int i = 0; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    const startup::Launch launch = startup::readCommandLine(args, settings::standardSources());
    using Action = startup::Launch::Action;
    if (launch.action == Action::Print || launch.action == Action::UsageError) {
        std::fputs(launch.text.toLocal8Bit().constData(), launch.action == Action::Print ? stdout : stderr);
        return launch.action == Action::Print ? 0 : 2;
    }
    if (launch.action == Action::SettingsError) std::fprintf(stderr, "%s\n", launch.text.toLocal8Bit().constData());

    QApplication app(argc, argv);
    // The user can only be shown the settings error after the QApplication exists; the program
    // then ends with 1.
    if (launch.action == Action::SettingsError) {
        msg::warning(launch.text);
        return 1;
    }
    startup::Program program(launch.params);
    return app.exec();
}
