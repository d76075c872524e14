// Start-up: the time from the start of the process to the main window shown with its login panel, against a
// minimal Qt Widgets program that shows one empty maximized window, in the same run (target: at most 1.5
// times). Each start is a new process of this program (the program's own start-up, `startup::Program`, or
// the minimal window), on the same platform plugin (offscreen unless QT_QPA_PLATFORM says otherwise); the
// two kinds take turns. The time is taken when the event loop has handled what the showing posted. The update
// check, a server call, is left out: it runs after the window is up.
//   build/bench/bench_startup [runs]
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/startup.h"
#include "benchkit.h"
#include "server/tdm.h"

namespace {

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One start: the child prints the milliseconds from `startedNs` (taken by the parent just before it started
// the process) to the window shown.
int child(int argc, char** argv, const QByteArray& mode, qint64 startedNs) {
    QApplication app(argc, argv);
    std::unique_ptr<startup::Program> p;
    QWidget minimal;
    if (mode == "program") {
        p = std::make_unique<startup::Program>(Tdm::builtInParams(), false);
    } else {
        // "label": the same window with one line of text, so the font system starts as it must for any text
        if (mode == "label") (new QLabel(QStringLiteral("Username"), &minimal))->move(20, 20);
        minimal.showMaximized();
    }
    QTimer::singleShot(0, &app, [&] {
        printf("%.3f\n", double(monotonicNs() - startedNs) / 1e6);
        fflush(stdout);
        std::_Exit(0);  // the measurement ends here; the program would ask before it closes
    });
    return app.exec();
}

double start(const char* self, const char* mode) {
    QProcess p;
    const qint64 t0 = monotonicNs();
    p.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode), QString::number(t0)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) bench::fail(mode, p.readAllStandardError().constData());
    return p.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3) return child(argc, argv, QByteArray(argv[1]), QByteArray(argv[2]).toLongLong());
    const int runs = argc > 1 ? atoi(argv[1]) : 21;
    std::vector<double> program, minimal, label;
    start(argv[0], "program");  // the first start reads the files from disk
    for (int i = 0; i < runs; ++i) {
        program.push_back(start(argv[0], "program"));
        minimal.push_back(start(argv[0], "minimal"));
        label.push_back(start(argv[0], "label"));
    }
    const double a = bench::median(program), b = bench::median(minimal), c = bench::median(label);
    printf("start-up to the window shown, median of %d starts each: minimal Qt window %.1f ms, the program %.1f ms, "
           "ratio %.2f (target 1.5); the minimal window with one label %.1f ms (program / it %.2f)\n",
           runs, b, a, a / b, c, a / c);
    return 0;
}
