// One operation through the data module (connect, a one-row procedure call, read, close) against a
// bare Connector/C loop doing the same on the same server. Prints the medians and their ratio.
//   FARVESTA_DB_PORT=30407 build/bench/bench_call [iterations] [--progress]
// With --progress the calls run as in the program: each on a worker thread while the GUI thread waits in its
// local event loop, ready to show progress (run it with QT_QPA_PLATFORM=offscreen without a display).
#include <mysql.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchkit.h"
#include "server/mariadb_driver.h"
#include "server/tdm.h"
#include "widgets/progress.h"

using bench::median;

int main(int argc, char** argv) {
    const bool withProgress = argc > 2 && QByteArray(argv[2]) == "--progress";
    const std::unique_ptr<QCoreApplication> app(withProgress ? new QApplication(argc, argv)
                                                             : new QCoreApplication(argc, argv));
    if (withProgress) progress::showWhenSlow();
    const int n = argc > 1 ? atoi(argv[1]) : 2000;
    ConnParams p = Tdm::builtInParams();
    p.port = qEnvironmentVariableIntValue("FARVESTA_DB_PORT");
    if (!p.port) {
        fprintf(stderr, "set FARVESTA_DB_PORT\n");
        return 2;
    }
    Tdm data(std::make_unique<MariaDbDriver>(), p);
    const QByteArray host = p.host.toUtf8(), user = p.user.toUtf8(), pass = p.password.toUtf8(), db = p.database.toUtf8();
    std::vector<double> viaTdm, bare;
    QString sink;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        data.fdx.setActive(false);
        data.fdx.setActive(true);
        Query& q = data.fdsq1;
        q.close();
        q.setText(QStringLiteral("call app_version_cek_rolling_v2() "));
        q.open();
        sink = q.fieldByName(QStringLiteral("update_link")).asString();
        data.fdx.setActive(false);
        viaTdm.push_back(double(t.nsecsElapsed()) / 1e6);

        t.restart();
        MYSQL* m = mysql_init(nullptr);
        mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(), db.constData(),
                                unsigned(p.port), nullptr, CLIENT_MULTI_RESULTS)) {
            fprintf(stderr, "%s\n", mysql_error(m));
            return 1;
        }
        const char* sql = "call app_version_cek_rolling_v2() ";
        mysql_real_query(m, sql, strlen(sql));
        do {
            if (MYSQL_RES* r = mysql_use_result(m)) {
                while (MYSQL_ROW row = mysql_fetch_row(r)) sink = QString::fromUtf8(row[3]);
                mysql_free_result(r);
            }
        } while (mysql_next_result(m) == 0);
        mysql_close(m);
        bare.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double a = median(viaTdm), b = median(bare);
    progress::off();
    printf("iterations %d%s: data module %.3f ms, bare Connector/C %.3f ms, ratio %.3f\n", n,
           withProgress ? " (calls on a worker thread)" : "", a, b, a / b);
    return 0;
}
