#pragma once
// What every benchmark shares: the median of its timings and root access to the benchmark server for
// making its data.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QElapsedTimer>
#include <functional>
#include <initializer_list>
#include <utility>

#include "server/query.h"
#include "server/tdm.h"
#include "services/operation.h"
#include "widgets/seams.h"

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs SQL as root over the server's socket (FARVESTA_DB_DIR); returns the output rows. A failure ends the
// benchmark with the server's message.
inline QStringList rootSql(const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"),
             QStringLiteral("--socket=") + qEnvironmentVariable("FARVESTA_DB_DIR") + QStringLiteral("/mysqld.sock"),
             QStringLiteral("-uroot"), QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("farmasi_karvelo")});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60 * 60 * 1000) || p.exitCode() != 0) {
        fprintf(stderr, "setup failed: %s\n", p.readAllStandardError().constData());
        exit(1);
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The benchmark server's parameters (127.0.0.1, FARVESTA_DB_PORT; FARVESTA_DB_DIR for root access); ends the
// benchmark when either is not set. Any message of the program ends it as well: a benchmark that met one
// measured nothing.
inline ConnParams benchServer() {
    ConnParams p = Tdm::builtInParams();
    p.host = QStringLiteral("127.0.0.1");
    p.port = qEnvironmentVariableIntValue("FARVESTA_DB_PORT");
    if (!p.port || qEnvironmentVariableIsEmpty("FARVESTA_DB_DIR")) {
        fprintf(stderr, "set FARVESTA_DB_DIR and FARVESTA_DB_PORT\n");
        exit(2);
    }
    msg::setHandler([](msg::Kind, const QString& text) {
        fprintf(stderr, "message: %s\n", qPrintable(text));
        exit(1);
        return false;
    });
    return p;
}

// A screen's filter against the bare fetch of its call: `runs` times the call alone through the data module
// (connect, call, open, close), then the screen's handler; the medians in milliseconds and the records the
// call found.
struct BareAndScreen {
    double bare = 0, screen = 0;
    int rows = 0;
};
inline BareAndScreen bareAgainstScreen(int runs, const QString& text,
                                       std::initializer_list<std::pair<QString, QString>> params,
                                       const std::function<void()>& screen) {
    std::vector<double> bare, shown;
    BareAndScreen out;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        op::run(op::kConnectSistem, [&](Query& q) {
            op::prepare(q, text, params);
            q.open();
            out.rows = q.recordCount();
        });
        bare.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        screen();
        shown.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    out.bare = median(bare);
    out.screen = median(shown);
    return out;
}
