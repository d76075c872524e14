// The connection settings: the server list, the settings files, the environment and the command line, their
// order, malformed settings, and the program's own --help, --version and start with a bad setting.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/startup.h"
#include "server/settings.h"
#include "server/tdm.h"

using settings::Sources;

namespace {
// Aborts the whole run through qFatal if the file can't be created, and returns the full path so
// it can serve as a settings source.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(text);
    return path;
}
// Gives the main server followed by its alternates in the same host:port,... form the expected
// values are written in.
QString servers(const ConnParams& p) {
    QStringList out{QStringLiteral("%1:%2").arg(p.host).arg(p.port)};
    for (const auto& a : p.alternates) out.append(QStringLiteral("%1:%2").arg(a.host).arg(a.port));
    return out.join(QLatin1Char(','));
}
}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // parseServers gives either a list or an error, so the second column holds whichever the row
    // expects.
    void serverLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("servers");  // host:port,... or the error
        QTest::newRow("host alone takes the built-in port") << "db.dinkes.local" << "db.dinkes.local:30306";
        QTest::newRow("host and port") << "10.0.0.5:3306" << "10.0.0.5:3306";
        QTest::newRow("a list, spaces around entries")
            << "db1:3307, db2 ,10.1.1.1:30306" << "db1:3307,db2:30306,10.1.1.1:30306";
        // Brackets are dropped from the host once parsed, the zone suffix is kept, and an entry
        // without a port gets the built-in 30306.
        QTest::newRow("IPv6 in brackets") << "[::1]:3310,[fe80::1%eth0]" << "::1:3310,fe80::1%eth0:30306";
        QTest::newRow("port not a number")
            << "db1:abc" << "port \"abc\" pada alamat \"db1:abc\" bukan bilangan 1 sampai 65535.";
        QTest::newRow("port zero") << "db1:0" << "port \"0\" pada alamat \"db1:0\" bukan bilangan 1 sampai 65535.";
        QTest::newRow("port too large")
            << "db1:65536" << "port \"65536\" pada alamat \"db1:65536\" bukan bilangan 1 sampai 65535.";
        // A colon with nothing after it is refused, not read as the default port.
        QTest::newRow("colon without port") << "db1:" << "port \"\" pada alamat \"db1:\" bukan bilangan 1 sampai 65535.";
        QTest::newRow("empty entry") << "db1,,db2" << "daftar server \"db1,,db2\" memuat alamat kosong.";
        // An empty list is reported the same way as an empty entry inside a list.
        QTest::newRow("empty list") << "" << "daftar server \"\" memuat alamat kosong.";
        // Without brackets the colons of an IPv6 address can't be told from a port separator, so
        // it is refused with a hint; a space or a quote in a name gets the same message, while an
        // unclosed bracket gets the shorter one.
        QTest::newRow("IPv6 without brackets")
            << "::1" << "alamat server \"::1\" tidak sah (alamat IPv6 ditulis dalam kurung siku, [::1]:30306).";
        QTest::newRow("space inside a name")
            << "db 1" << "alamat server \"db 1\" tidak sah (alamat IPv6 ditulis dalam kurung siku, [::1]:30306).";
        QTest::newRow("unclosed bracket") << "[::1:3306" << "alamat server \"[::1:3306\" tidak sah.";
        QTest::newRow("quote in a name")
            << "db'1" << "alamat server \"db'1\" tidak sah (alamat IPv6 ditulis dalam kurung siku, [::1]:30306).";
    }
    void serverLists() {
        QFETCH(QString, text);
        QFETCH(QString, servers);
        QList<ServerAddress> list;
        QString error;
        // The port passed here is the default given to entries that have none.
        if (settings::parseServers(text, 30306, list, error)) {
            QStringList got;
            for (const auto& a : list) got.append(QStringLiteral("%1:%2").arg(a.host).arg(a.port));
            QCOMPARE(got.join(QLatin1Char(',')), servers);
        } else {
            QCOMPARE(error, servers);
        }
    }

    void display_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("shown");
        // The port is left out only when it is 30306, and an IPv6 host is bracketed whenever a
        // port is shown.
        QTest::newRow("built-in port") << "db1" << 30306 << "db1";
        QTest::newRow("other port") << "db1" << 3307 << "db1:3307";
        QTest::newRow("IPv6") << "::1" << 3307 << "[::1]:3307";
    }
    void display() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, shown);
        QCOMPARE(settings::display(ServerAddress{host, port}), shown);
    }

    // Built-in < system file < user file < FARVESTA_SERVER < --server, key by key.
    void laterSourcesWin() {
        // The system file sets two servers, a quoted password holding ; # , and escaped quote and
        // backslash, a database, TLS and a CA path; the user file's path has no file at all, and
        // load goes on without it.
        QTemporaryDir dir;
        const QString ca = write(dir, "ca.pem", "-----BEGIN CERTIFICATE-----\n");
        Sources s;
        s.systemFile = write(dir, "system.conf",
                             "[server]\nserver=sys1:3301,sys2\npassword=\"Kantor;#,\\\"Rahasia\\\\1\"\n"
                             "database=farmasi_kota\ntls=yes\ntls_ca=" +
                                 ca.toUtf8() + "\n");
        s.userFile = dir.filePath("missing.conf");
        const ConnParams builtIn = Tdm::builtInParams();

        // With no sources at all every value is the built-in one.
        settings::Result r = settings::load(Sources{}, builtIn);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(servers(r.params), QString("127.0.0.1:30306"));
        QCOMPARE(r.params.password, QString("!Kubiret5846$"));
        QCOMPARE(r.params.database, QString("farmasi_karvelo"));
        QCOMPARE(r.params.user, QString("farmasi_app"));
        QVERIFY(!r.params.tls);

        r = settings::load(s, builtIn);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(servers(r.params), QString("sys1:3301,sys2:30306"));
        QCOMPARE(r.params.password, QString("Kantor;#,\"Rahasia\\1"));
        QCOMPARE(r.params.database, QString("farmasi_kota"));
        // A key the file leaves out, here user, keeps the built-in value.
        QCOMPARE(r.params.user, QString("farmasi_app"));
        QVERIFY(r.params.tls);
        QCOMPARE(r.params.tlsCa, ca);

        // The user file replaces only the keys it sets: the servers and tls. With tls=no the CA
        // path still set by the system file is no error.
        s.userFile = write(dir, "user.conf", "[server]\nserver=mine:3302\ntls=no\n");
        r = settings::load(s, builtIn);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(servers(r.params), QString("mine:3302"));
        QCOMPARE(r.params.password, QString("Kantor;#,\"Rahasia\\1"));  // the office's, untouched by the user's file
        QVERIFY(!r.params.tls);

        // envServers counts only when envSet is true; its list replaces the servers of both files.
        s.envSet = true;
        s.envServers = "env1,env2:3303";
        r = settings::load(s, builtIn);
        QCOMPARE(servers(r.params), QString("env1:30306,env2:3303"));

        // The command line's list beats the environment's, and the database still comes from the
        // system file, so these two sources change only the servers.
        s.cliSet = true;
        s.cliServers = "cli:3304";
        r = settings::load(s, builtIn);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(servers(r.params), QString("cli:3304"));
        QCOMPARE(r.params.database, QString("farmasi_kota"));
    }

    // A malformed setting is refused naming its place; the message never holds the password.
    void malformedSettings_data() {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QString>("env");  // "-" for unset
        QTest::addColumn<QString>("error");  // %1 is the system file's path
        // Every row puts a password in the file so the last check can make sure no message ever
        // repeats it.
        const QByteArray pw = "password=GeheimKantor77\n";
        // An error in a file names the file's path and the key at fault.
        QTest::newRow("bad port in the file")
            << "[server]\n" + pw + "server=db1:99999\n" << "-"
            << "Pengaturan koneksi tidak sah (%1, server): port \"99999\" pada alamat \"db1:99999\" bukan bilangan 1 "
               "sampai 65535.";
        // An unknown key is named with its section and followed by every key the section knows.
        QTest::newRow("misspelt key")
            << "[server]\n" + pw + "sever=db1\n" << "-"
            << "Pengaturan koneksi tidak sah (%1): kunci \"server/sever\" tidak dikenal; yang dikenal di bagian "
               "[server]: server, database, user, password, tls, tls_ca.";
        // A key before any section header is named without a section.
        QTest::newRow("key outside [server]")
            << pw + "server=db1\n" << "-"
            << "Pengaturan koneksi tidak sah (%1): kunci \"password\" tidak dikenal; yang dikenal di bagian "
               "[server]: server, database, user, password, tls, tls_ca.";
        QTest::newRow("tls not a flag")
            << "[server]\n" + pw + "tls=maybe\n" << "-"
            << "Pengaturan koneksi tidak sah (%1, tls): nilai \"maybe\" bukan yes atau no.";
        // This check spans two keys, and its message names tls_ca but not the file.
        QTest::newRow("tls without CA")
            << "[server]\n" + pw + "tls=yes\n" << "-"
            << "Pengaturan koneksi tidak sah (tls_ca): tls = yes memerlukan tls_ca, berkas CA server.";
        // on is taken as yes here, so the error is the unreadable CA, not the flag.
        QTest::newRow("CA file missing")
            << "[server]\n" + pw + "tls=on\ntls_ca=/nonexistent/ca.pem\n" << "-"
            << "Pengaturan koneksi tidak sah (tls_ca): berkas CA \"/nonexistent/ca.pem\" tidak dapat dibaca.";
        QTest::newRow("empty database")
            << "[server]\n" + pw + "database=\n" << "-" << "Pengaturan koneksi tidak sah (%1, database): nilainya kosong.";
        QTest::newRow("bad environment list")
            << "[server]\n" + pw << "db1;db2"
            << "Pengaturan koneksi tidak sah (variabel lingkungan FARVESTA_SERVER): alamat server \"db1;db2\" tidak "
               "sah (alamat IPv6 ditulis dalam kurung siku, [::1]:30306).";
    }
    void malformedSettings() {
        QFETCH(QByteArray, system);
        QFETCH(QString, env);
        QFETCH(QString, error);
        QTemporaryDir dir;
        Sources s;
        s.systemFile = write(dir, "farvesta.conf", system);
        // - leaves the variable unset; any other text sets it to that text.
        s.envSet = env != "-";
        s.envServers = env;
        const settings::Result r = settings::load(s, Tdm::builtInParams());
        // The system file's path is put into the message only for rows that hold %1.
        QCOMPARE(r.error, error.contains("%1") ? error.arg(s.systemFile) : error);
        QVERIFY(!r.error.contains("GeheimKantor77"));
    }

    // A settings path that cannot be read as a file (a folder in its place; for a user other than root
    // also a file without read permission) is named, not taken for a missing file.
    // The example file as installed reads as the built-in parameters; with every key uncommented, as written.
    void exampleFile() {
        // QFINDTESTDATA looks for the example relative to the test's source and build directories.
        QFile f(QFINDTESTDATA("../../packaging/farvesta.conf.example"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray example = f.readAll();
        QTemporaryDir dir;
        Sources s;
        s.systemFile = write(dir, "example.conf", example);
        // Every key in the example is commented out with a leading ;, so the file reads as the
        // built-in values.
        settings::Result r = settings::load(s, Tdm::builtInParams());
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(servers(r.params), QString("127.0.0.1:30306"));
        QCOMPARE(r.params.password, QString("!Kubiret5846$"));
        QVERIFY(!r.params.tls);

        const QString ca = write(dir, "ca.pem", "-----BEGIN CERTIFICATE-----\n");
        QByteArray every = example;
        // A key is uncommented by dropping the ; after a line break; the tls_ca line is pointed at
        // the temporary CA so the check that it can be read passes.
        every.replace("\n;server=", "\nserver=").replace("\n;database=", "\ndatabase=").replace("\n;user=", "\nuser=");
        every.replace("\n;password=", "\npassword=").replace("\n;tls=", "\ntls=");
        every.replace("\n;tls_ca=/etc/farvesta-karvelo/ca.pem", "\ntls_ca=" + ca.toUtf8());
        s.systemFile = write(dir, "every.conf", every);
        r = settings::load(s, Tdm::builtInParams());
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(servers(r.params), QString("db1.dinkes.example:30306,db2.dinkes.example:30306"));
        QCOMPARE(r.params.database, QString("farmasi_karvelo"));
        QCOMPARE(r.params.user, QString("farmasi_app"));
        QCOMPARE(r.params.password, QString("the office's password"));
        QVERIFY(r.params.tls);
        QCOMPARE(r.params.tlsCa, ca);
    }

    void unreadableFileIsNamed() {
        QTemporaryDir dir;
        QStringList paths{dir.filePath("folder.conf")};
        QVERIFY(QDir(dir.path()).mkdir("folder.conf"));
        // Root reads a file whatever its permissions, so the write-only case is only tried for
        // other users.
        if (geteuid() != 0) {
            paths.append(write(dir, "farvesta.conf", "[server]\npassword=x\n"));
            QFile::setPermissions(paths.last(), QFile::WriteOwner);
        }
        for (const QString& path : paths) {
            Sources s;
            s.userFile = path;
            // A folder and a file without read permission both give the same message naming their
            // path, not the quiet skip a path with no file gets.
            QCOMPARE(settings::load(s, Tdm::builtInParams()).error,
                     QString("Pengaturan koneksi tidak sah (%1): berkas tidak dapat dibaca oleh pengguna ini.").arg(path));
        }
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");  // the text, or for Run the servers
        using A = startup::Launch::Action;
        // For Run the expected text is the server list of the parameters, and for the other
        // actions it is the text to print.
        QTest::newRow("nothing") << QStringList{} << int(A::Run) << "127.0.0.1:30306";
        QTest::newRow("--server") << QStringList{"--server", "db9:3309"} << int(A::Run) << "db9:3309";
        QTest::newRow("--server=list") << QStringList{"--server=a,b:2"} << int(A::Run) << "a:30306,b:2";
        // A repeated --server adds its list after the earlier one instead of replacing it.
        QTest::newRow("--server twice adds") << QStringList{"--server", "a", "--server", "b"} << int(A::Run)
                                             << "a:30306,b:30306";
        QTest::newRow("--version") << QStringList{"--version"} << int(A::Print) << "farvesta 2.1\n";
        // There is no option for a password, so it is an unknown option and a usage error.
        QTest::newRow("no password option")
            << QStringList{"--password", "x"} << int(A::UsageError)
            << "farvesta: Unknown option 'password'.\nLihat farvesta --help.\n";
        QTest::newRow("--server without value")
            << QStringList{"--server"} << int(A::UsageError)
            << "farvesta: Missing value after '--server'.\nLihat farvesta --help.\n";
        QTest::newRow("stray argument") << QStringList{"db1"} << int(A::UsageError)
                                        << "farvesta: argumen \"db1\" tidak dikenal.\nLihat farvesta --help.\n";
        // A well-formed option with a bad value is a SettingsError, not a UsageError, and the
        // message names the option as its source.
        QTest::newRow("malformed --server")
            << QStringList{"--server", "db1:x"} << int(A::SettingsError)
            << "Pengaturan koneksi tidak sah (opsi --server): port \"x\" pada alamat \"db1:x\" bukan bilangan 1 "
               "sampai 65535.";
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, text);
        // The program name is put in front as the first argument, and empty Sources leave only the
        // built-in values and the command line.
        const startup::Launch l = startup::readCommandLine(QStringList{"farvesta"} + args, Sources{});
        QCOMPARE(int(l.action), action);
        QCOMPARE(l.action == startup::Launch::Action::Run ? servers(l.params) : l.text, text);
    }

    void helpNamesEveryOptionAndSource() {
        const startup::Launch l = startup::readCommandLine({"farvesta", "--help"}, Sources{});
        QCOMPARE(int(l.action), int(startup::Launch::Action::Print));
        // Each option, the system settings path and the environment variable name must appear in
        // the help text.
        for (const char* part : {"--server <HOST[:PORT][,HOST[:PORT]...]>", "--help", "--version",
                                 "/etc/farvesta-karvelo/farvesta.conf", "FARVESTA_SERVER"})
            QVERIFY2(l.text.contains(QLatin1String(part)), part);
    }

    // The program itself: --help and --version need no display; a bad setting is said on standard error and
    // ends the program without a crash; the environment's password-free list is read.
    void theProgram_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");  // "*text": standard output holds the text
        QTest::addColumn<QString>("err");
        // An exit code of -1 marks the row where the program does not end by itself.
        QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << "farvesta 2.1\n" << "";
        QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << "*--server <HOST[:PORT][,HOST[:PORT]...]>" << "";
        // An unknown option ends the program with exit code 2 and a message on standard error
        // only.
        QTest::newRow("unknown option") << QStringList{"--pasword"} << "" << 2 << ""
                                        << "farvesta: Unknown option 'pasword'.\nLihat farvesta --help.\n";
        QTest::newRow("bad FARVESTA_SERVER")
            << QStringList{} << "db1:70000" << -1 << ""
            << "Pengaturan koneksi tidak sah (variabel lingkungan FARVESTA_SERVER): port \"70000\" pada alamat "
               "\"db1:70000\" bukan bilangan 1 sampai 65535.\n";
    }
    void theProgram() {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // A fresh config home keeps the tester's own user settings file out of the run, the
        // offscreen platform means no display is needed, and the variable is removed unless the
        // row sets it.
        QTemporaryDir home;
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("XDG_CONFIG_HOME", home.path());
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.remove("FARVESTA_SERVER");
        if (!env.isEmpty()) e.insert("FARVESTA_SERVER", env);
        p.setProcessEnvironment(e);
        // FARVESTA_PROGRAM is a string macro that gives the path of the program to start.
        p.start(QStringLiteral(FARVESTA_PROGRAM), args);
        QVERIFY(p.waitForStarted());
        if (exitCode >= 0) {
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), exitCode);
            const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
            // Text that begins with * only has to be contained in standard output; any other text
            // has to match it whole.
            if (out.startsWith('*')) QVERIFY2(stdOut.contains(out.mid(1)), qPrintable(stdOut));
            else QCOMPARE(stdOut, out);
            QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
            return;
        }
        // The message is also shown in a window, which waits for the user: read standard error, then end it.
        QByteArray got;
        // Each try appends what standard error holds by then, and QTRY keeps the event loop
        // running until a whole line has come or 30 seconds have passed.
        QTRY_VERIFY_WITH_TIMEOUT((got += p.readAllStandardError(), got.contains('\n')), 30000);
        // Only the first line, up to and including its line break, is compared.
        QCOMPARE(QString::fromUtf8(got.left(got.indexOf('\n') + 1)), err);
        QCOMPARE(p.state(), QProcess::Running);  // no crash: it waits on the message
        // The program waits on its window, so it is killed and reaped here so that it does not
        // outlive the test.
        p.kill();
        p.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
