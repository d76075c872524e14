// The update check at start: the server's recommendation, the decision, the download and the end of the program.
// Downloads come from a small HTTP server that the test itself runs on 127.0.0.1 (localhttp.h).
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/updatecheck.h"
#include "localhttp.h"
#include "testkit.h"
#include "widgets/ribbon.h"

namespace {

// Columns of the fake result row, in order; the fifth carries the SHA-256. One test drops it to
// imitate a server that does not send it.
const QStringList kColumns{"app_version_major_recommended", "app_version_minor_recommended", "keterangan_recommended",
                           "update_link", "update_sha256"};
// Compared verbatim, including the trailing space.
const QString kStatement = "call app_version_cek_rolling_v2() ";
// The note from the server is appended straight after "Keterangan : ".
const QString kMessage =
    "Terdapat update aplikasi yang perlu dipasang, aplikasi akan melakukan update!,\r\rKeterangan : ";

// Builds 256 + 4 + 300000 = 300260 bytes. The generator uses a fixed seed, so every call returns
// the same bytes, and a digest computed in a data function matches the body the server sends
// later.
QByteArray installerBytes() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i));  // every byte value, NUL and CR LF among them
    b += "\r\n\r\n";
    QRandomGenerator rng(2026);
    for (int i = 0; i < 300000; ++i) b.append(char(rng.bounded(256)));
    return b;
}

// The SHA-256 the server gives for an installer, as 64 hex digits.
QString sha(const QByteArray& bytes) {
    // toHex gives lower-case digits; some rows upper-case them to show that the comparison ignores
    // case.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// An unreadable or absent file reads as "<missing>", so a comparison against it fails with
// readable text.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestShellUpdate : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    // Counts how many times the program asked to end, since the handler replaces the real exit.
    int endRequests_ = 0;

private slots:
    void initTestCase() {
        QVERIFY(tmp_.isValid());
        // On Unix, QDir::tempPath follows TMPDIR; the comparison confirms the installer's folder
        // is now this test's directory.
        qputenv("TMPDIR", tmp_.path().toLocal8Bit());  // the installer goes to the user's temporary folder
        QCOMPARE(QDir::tempPath(), QDir(tmp_.path()).canonicalPath());
        // Stays in place for the whole run and is removed again in cleanupTestCase.
        program_end::setHandler([this] { ++endRequests_; });
    }
    void cleanupTestCase() { program_end::setHandler(nullptr); }
    // Runs before every test function and every data row. removeRecursively also deletes the
    // folder itself, so mkpath recreates it empty.
    void init() {
        endRequests_ = 0;
        QDir(tmp_.path()).removeRecursively();
        QDir().mkpath(tmp_.path());
    }
    // Two tests switch the check on show on; this turns it off again whatever the outcome.
    void cleanup() { TfMain::setChecksForUpdateOnShow(false); }

    void installerPathKeepsTheExtension_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");
        // The file name is fixed, and only the last extension of the URL's final path segment is
        // kept. The query is ignored, "tar.gz" keeps ".gz", and a dot in a folder, a trailing
        // slash, an escaped blank or an empty link all give no extension.
        QTest::newRow("exe") << "http://h/rilis/setup.exe"
                             << "farvesta-karvelo-update.exe";
        QTest::newRow("query left out") << "https://h/d/farvesta_2.2.msi?token=a.b"
                                        << "farvesta-karvelo-update.msi";
        QTest::newRow("two dots: the last") << "http://h/farvesta.tar.gz"
                                            << "farvesta-karvelo-update.gz";
        QTest::newRow("no extension") << "http://h/download"
                                      << "farvesta-karvelo-update";
        QTest::newRow("dot in a folder only") << "http://h/v2.2/setup"
                                              << "farvesta-karvelo-update";
        QTest::newRow("folder link") << "http://h/setup.exe/"
                                     << "farvesta-karvelo-update";
        QTest::newRow("odd extension dropped") << "http://h/setup.ex%20e"
                                               << "farvesta-karvelo-update";
        QTest::newRow("no path at all") << ""
                                        << "farvesta-karvelo-update";
    }
    void installerPathKeepsTheExtension() {
        QFETCH(QString, link);
        QFETCH(QString, name);
        // The expected path sits in QDir::tempPath, which initTestCase pointed at the test's
        // directory.
        QCOMPARE(update::installerPath(QUrl(link)), QDir(QDir::tempPath()).filePath(name));
    }

    // The whole check for each recommendation; where an update is due, the installer really comes down.
    void decision_data() {
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        QTest::addColumn<bool>("update");
        // The rows imply the program's own version is 2.1. Versions compare as numbers, major
        // first: 1.5 is older despite its larger minor, 2.10 is newer because 10 > 1, "02"/"02"
        // reads as 2.2, and surrounding white space is trimmed.
        QTest::newRow("2.1 same") << "2"
                                  << "1" << false;
        QTest::newRow("2.0 older") << "2"
                                   << "0" << false;
        QTest::newRow("2.2 newer") << "2"
                                   << "2" << true;
        QTest::newRow("3.0 newer") << "3"
                                   << "0" << true;
        QTest::newRow("1.5 older, though its minor is larger") << "1"
                                                               << "5" << false;
        QTest::newRow("1.9 older") << "1"
                                   << "9" << false;
        QTest::newRow("2.10 newer") << "2"
                                    << "10" << true;
        QTest::newRow("10.0 newer") << "10"
                                    << "0" << true;
        QTest::newRow("0.0 older") << "0"
                                   << "0" << false;
        QTest::newRow("blanks around the 3") << "  3 "
                                             << "0" << true;
        QTest::newRow("tab and line end around the 3") << "\t3\r\n"
                                                       << " 0\n"
                                                       << true;
        QTest::newRow("blanks around 2.1") << " 2 "
                                           << " 1 " << false;
        QTest::newRow("leading zero 02.02") << "02"
                                            << "02" << true;
    }
    // Every field of the fake row is padded with blanks or line ends. The expectations show the
    // note, link and digest arrive trimmed: the message has the bare note and the request asks for
    // the clean path.
    void decision() {
        QFETCH(QString, major);
        QFETCH(QString, minor);
        QFETCH(bool, update);
        FakeEnv env;
        LocalHttp http;
        http.body = "MZ installer";
        const QString link = http.url("/rilis/farvesta.exe");
        env.fake->queueRows(
            kColumns, {{major, minor, " Perbaikan laporan stok\r\n", " " + link + " ", " " + sha(http.body) + "\n"}});
        // Preset to "1" so that a "0" in the no-update case proves the check itself wrote it.
        env.main->need_update = "1";
        env.main->checkForUpdate();

        // Exactly one statement was sent, as a query without parameters, on a connection that was
        // opened and then closed.
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].text, kStatement);
        QVERIFY(env.fake->calls[0].open);
        QCOMPARE(env.fake->calls[0].paramNames(), QStringList{});
        QCOMPARE(env.fake->events, (QStringList{"connect", "open " + kStatement, "close"}));
        const QString installer = update::installerPath(QUrl(link));
        // An update means: an information message with the note, one GET for the installer, the
        // file holding exactly the served bytes, the installer opened, and one request to end the
        // program.
        if (update) {
            QCOMPARE(env.main->need_update, QString("1"));
            QCOMPARE(env.seams.messages, QList<Message>{information(kMessage + "Perbaikan laporan stok")});
            QCOMPARE(http.requests, QStringList{"GET /rilis/farvesta.exe"});
            QCOMPARE(fileBytes(installer), QByteArray("MZ installer"));
            QCOMPARE(env.seams.opened, QStringList{installer});
            QCOMPARE(endRequests_, 1);
        } else {
            QCOMPARE(env.main->need_update, QString("0"));
            QVERIFY(env.seams.messages.isEmpty());
            QVERIFY(http.requests.isEmpty());
            QVERIFY(!QFile::exists(installer));
            QVERIFY(env.seams.opened.isEmpty());
            QCOMPARE(endRequests_, 0);
        }
    }

    void progressText_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // Sizes use one decimal and a comma, in KB below a megabyte and in MB above it. A total of
        // 0 or less counts as unknown and is left out. For example, 1536*1024 bytes is 1,5 MB and
        // 1000 bytes is 1000/1024 ≈ 0.98, shown as 1,0 KB.
        QTest::newRow("nothing yet, size unknown") << qint64(0) << qint64(-1) << "Mengunduh update aplikasi: 0,0 KB";
        QTest::newRow("part of a known size")
            << qint64(1536 * 1024) << qint64(12 * 1024 * 1024) << "Mengunduh update aplikasi: 1,5 MB dari 12,0 MB";
        QTest::newRow("kilobytes, size unknown") << qint64(2048) << qint64(0) << "Mengunduh update aplikasi: 2,0 KB";
        QTest::newRow("KB of MB") << qint64(1000) << qint64(3 * 1024 * 1024 + 512 * 1024)
                                  << "Mengunduh update aplikasi: 1,0 KB dari 3,5 MB";
    }
    void progressText() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(update::progressText(received, total), text);
    }

    // While the installer downloads, a progress dialog without a cancel button shows; it is gone afterwards.
    void downloadShowsProgress() {
        LocalHttp http;
        http.body = QByteArray(300 * 1024, 'x');
        QStringList seen;
        bool cancellable = false;
        QTimer poll;
        // With a zero interval the timer fires on each pass of the event loop that fetch runs
        // while downloading. It records each new label text once and notes any push button inside
        // the dialog.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                    if (seen.isEmpty() || seen.last() != p->labelText()) seen.append(p->labelText());
                    cancellable = cancellable || p->findChild<QPushButton*>() != nullptr;
                    QCOMPARE(p->objectName(), QString("updateProgress"));
                }
        });
        poll.start(0);
        // Called directly, without the update check, so only the download and its dialog are
        // exercised.
        const update::Download d = update::fetch(QUrl(http.url("/setup.exe")));
        poll.stop();
        QVERIFY(d.ok);
        QCOMPARE(d.body.size(), 300 * 1024);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), QString("Mengunduh update aplikasi: 0,0 KB"));
        QVERIFY(!cancellable);
        // No progress dialog may still be visible once fetch has returned.
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<QProgressDialog*>(w) || !w->isVisible());
    }

    // What the server gives cannot be read: its own text, no update, and the program goes on.
    void unreadableRecommendation_data() {
        // The text column is the exact warning expected. A blank major is trimmed to '' before
        // parsing, and 99999999999 is too large to be read as an integer.
        QTest::addColumn<int>("kind");  // 0 rows as given, 1 no row, 2 server error, 3 connect refused
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter for the minor")
            << 0 << QStringList{"2", "l", "", "", ""} << "'l' is not a valid integer value";
        QTest::newRow("letter for the major")
            << 0 << QStringList{"B", "1", "", "", ""} << "'B' is not a valid integer value";
        QTest::newRow("letter after the digit")
            << 0 << QStringList{"3a", "0", "", "", ""} << "'3a' is not a valid integer value";
        QTest::newRow("decimal") << 0 << QStringList{"2.5", "0", "", "", ""} << "'2.5' is not a valid integer value";
        QTest::newRow("empty major") << 0 << QStringList{" ", "1", "", "", ""} << "'' is not a valid integer value";
        QTest::newRow("too large") << 0 << QStringList{"99999999999", "0", "", "", ""}
                                   << "'99999999999' is not a valid integer value";
        QTest::newRow("no row") << 1 << QStringList{} << "Field 'app_version_major_recommended': no current record";
        QTest::newRow("server error") << 2 << QStringList{}
                                      << "PROCEDURE farmasi_karvelo.app_version_cek_rolling_v2 does not exist";
        QTest::newRow("server unreachable") << 3 << QStringList{} << "Can't connect to server on '127.0.0.1' (111)";
    }
    void unreadableRecommendation() {
        QFETCH(int, kind);
        QFETCH(QStringList, row);
        QFETCH(QString, text);
        FakeEnv env;
        // Sets up the failure that the row's kind selects: a result row, an empty result, a server
        // error, or a refused connection.
        if (kind == 0) env.fake->queueRows(kColumns, {row});
        if (kind == 1) env.fake->queueRows(kColumns, {});
        if (kind == 2) env.fake->queueError(text);
        if (kind == 3) env.fake->failConnects(1, text);
        // Preset to "1" so each failure can be seen to reset it to "0".
        env.main->need_update = "1";
        env.main->checkForUpdate();
        // Only the warning is shown; no update message comes before it.
        QCOMPARE(env.seams.messages, QList<Message>{warning(text)});
        QCOMPARE(env.main->need_update, QString("0"));
        QVERIFY(!env.connectionActive());
        // After a query the connection is closed; when the connection was refused, the failed
        // connect is the last event.
        QCOMPARE(env.fake->events.last(), kind == 3 ? QString("connect failed") : QString("close"));
        QVERIFY(env.seams.opened.isEmpty());
        QCOMPARE(endRequests_, 0);
    }

    void missingColumnIsAnError() {
        FakeEnv env;
        // Three columns only. The missing update_link is reported by name, and no update happens
        // even though 3.0 is newer.
        env.fake->queueRows(
            {"app_version_major_recommended", "app_version_minor_recommended", "keterangan_recommended"},
            {{"3", "0", "x"}});
        env.main->checkForUpdate();
        QCOMPARE(env.seams.messages, QList<Message>{warning("Field 'update_link' not found")});
        QCOMPARE(env.main->need_update, QString("0"));
        QCOMPARE(endRequests_, 0);
    }

    void emptyNoteStillShowsTheMessage() {
        FakeEnv env;
        LocalHttp http;
        http.body = "x";
        // The note is empty, yet the message still appears, ending at "Keterangan : ".
        env.fake->queueRows(kColumns, {{"2", "2", "", http.url("/a.exe"), sha("x")}});
        env.main->checkForUpdate();
        QCOMPARE(env.seams.messages, QList<Message>{information("Terdapat update aplikasi yang perlu dipasang, "
                                                                "aplikasi akan melakukan update!,\r\rKeterangan : ")});
    }

    void downloadIsWrittenWholeAndOpened() {
        FakeEnv env;
        LocalHttp http;
        http.body = installerBytes();
        const QString link = http.url("/rilis/farvesta-2.2.exe");
        const QString installer = QDir(QDir::tempPath()).filePath("farvesta-karvelo-update.exe");
        {
            // The stale file holds 400000 bytes, more than the 300260 about to be served. If the
            // old file were not truncated, its tail would survive and the byte comparison would
            // fail.
            QFile old(installer);  // an earlier download is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(400000, 'o'));
        }
        // The digest is upper-cased and still accepted.
        env.fake->queueRows(kColumns, {{"2", "2", "Versi baru", link, sha(http.body).toUpper()}});
        env.main->checkForUpdate();
        QCOMPARE(env.seams.messages, QList<Message>{information(kMessage + "Versi baru")});
        QCOMPARE(http.requests, QStringList{"GET /rilis/farvesta-2.2.exe"});
        QCOMPARE(fileBytes(installer), http.body);
        QCOMPARE(env.seams.opened, QStringList{installer});
        QCOMPARE(endRequests_, 1);
        // Nothing but the installer is left in the temporary folder.
        QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{"farvesta-karvelo-update.exe"});
    }

    // The installer runs only when it is the one recommended: the server's SHA-256 must match the downloaded
    // bytes, and without one only an HTTPS link is taken. A refusal warns, and the program goes on.
    void installerIsVerified_data() {
        // refusal is the exact warning expected. A digest that is not 64 hex digits is refused
        // before any download; a well-formed but wrong digest is refused after the download; and a
        // missing digest with an HTTP link is never fetched.
        QTest::addColumn<bool>("withColumn");  // a server that gives the SHA-256 column at all
        QTest::addColumn<QString>("digest");
        QTest::addColumn<bool>("requested");   // the download was made
        QTest::addColumn<QString>("refusal");  // empty: installed and the program ends
        const QString kBad = "Update dibatalkan: installer yang diunduh tidak sesuai dengan SHA-256 dari server.";
        const QString kInvalid = "Update dibatalkan: SHA-256 installer dari server tidak valid.";
        const QString kPlain = "Update dibatalkan: link installer bukan HTTPS dan tidak disertai SHA-256.";
        // Upper-cased to show that the digest matches regardless of case. "shifted by a digit" is
        // still 64 hex digits, so the installer is downloaded before it is rejected.
        const QString right = sha(installerBytes()).toUpper();
        QTest::newRow("right, in capitals") << true << right << true << "";
        QTest::newRow("another file's") << true << sha("MZ other") << true << kBad;
        QTest::newRow("shifted by a digit") << true << "0" + right.left(63) << true << kBad;
        QTest::newRow("63 digits") << true << right.left(63) << false << kInvalid;
        QTest::newRow("not hex") << true << QString(64, u'g') << false << kInvalid;
        QTest::newRow("none for an http link") << true << "" << false << kPlain;
        QTest::newRow("an older server without the column") << false << "" << false << kPlain;
    }
    void installerIsVerified() {
        QFETCH(bool, withColumn);
        QFETCH(QString, digest);
        QFETCH(bool, requested);
        QFETCH(QString, refusal);
        FakeEnv env;
        LocalHttp http;
        http.body = installerBytes();
        const QString link = http.url("/rilis/farvesta.exe");
        if (withColumn) {
            env.fake->queueRows(kColumns, {{"2", "2", "Baru", link, digest}});
        } else {
            // Only the first four columns are sent, so the SHA-256 column is absent altogether.
            env.fake->queueRows(kColumns.mid(0, 4), {{"2", "2", "Baru", link}});
        }
        env.main->checkForUpdate();
        const QString installer = update::installerPath(QUrl(link));
        QCOMPARE(http.requests.size(), requested ? 1 : 0);
        if (refusal.isEmpty()) {
            QCOMPARE(env.seams.messages, QList<Message>{information(kMessage + "Baru")});
            QCOMPARE(fileBytes(installer), http.body);
            QCOMPARE(env.seams.opened, QStringList{installer});
            QCOMPARE(endRequests_, 1);
            return;
        }
        // The information message always comes first; the refusal is the second message.
        QCOMPARE(env.seams.messages, (QList<Message>{information(kMessage + "Baru"), warning(refusal)}));
        // Even a downloaded file whose digest failed is not left in the temporary folder.
        QVERIFY(QDir(QDir::tempPath()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(env.seams.opened.isEmpty());
        QCOMPARE(endRequests_, 0);
    }

    // Without a SHA-256 an HTTPS link is taken (the secure connection vouches for the file), any other is not.
    void linkWithoutDigest_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("taken");
        // refuseLink returns an empty string when the link is accepted. Without a digest only the
        // https scheme passes, in either case; a link without a scheme does not pass.
        QTest::newRow("https") << "https://update.farvesta.example/setup.exe" << true;
        QTest::newRow("HTTPS in capitals") << "HTTPS://update.farvesta.example/setup.exe" << true;
        QTest::newRow("http") << "http://update.farvesta.example/setup.exe" << false;
        QTest::newRow("ftp") << "ftp://update.farvesta.example/setup.exe" << false;
        QTest::newRow("file") << "file:///tmp/setup.exe" << false;
        QTest::newRow("no scheme") << "update.farvesta.example/setup.exe" << false;
    }
    void linkWithoutDigest() {
        QFETCH(QString, link);
        QFETCH(bool, taken);
        QCOMPARE(update::refuseLink(QUrl(link), QString()).isEmpty(), taken);
        QVERIFY(update::refuseLink(QUrl(link), sha("x")).isEmpty());  // with a SHA-256 every link is fetched
    }

    // A failed download: its text, nothing written or opened, and the login panel still works.
    void failedDownloadCarriesOn_data() {
        // Status 0 means nothing listens on the port, so no request is made; the %1 in the text is
        // filled in with the link.
        QTest::addColumn<int>("status");  // 0: nothing listens on the port
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QString>("text");  // %1 the link
        QTest::newRow("404") << 404 << QByteArray("Not Found") << "Error transferring %1 - server replied: Not Found";
        QTest::newRow("500") << 500 << QByteArray("Internal Server Error")
                             << "Error transferring %1 - server replied: Internal Server Error";
        QTest::newRow("closed port") << 0 << QByteArray() << "Connection refused";
    }
    void failedDownloadCarriesOn() {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(QString, text);
        FakeEnv env;
        LocalHttp http;
        http.status = status;
        http.reason = reason;
        http.body = "<html>error page</html>";
        // closedPort gives a port that nothing listens on, so the connection is refused.
        const QString link =
            status ? http.url("/setup.exe") : QString("http://127.0.0.1:%1/setup.exe").arg(LocalHttp::closedPort());
        env.fake->queueRows(kColumns, {{"3", "0", "Wajib", link, sha(http.body)}});
        env.main->checkForUpdate();
        // Only the rows that contain %1 get the link substituted into their expected text.
        if (text.contains("%1")) text = text.arg(link);
        QCOMPARE(env.seams.messages, (QList<Message>{information(kMessage + "Wajib"), warning(text)}));
        QVERIFY(QDir(QDir::tempPath()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(env.seams.opened.isEmpty());
        QCOMPARE(endRequests_, 0);
        QCOMPARE(http.requests.size(), status ? 1 : 0);

        // After the failed download, a normal login must still go through and show the login tab.
        TfMain& m = *env.main;
        env.fake->queueRows(
            {"user_uuid", "user_unit", "user_nip", "user_nama", "user_role_uuid", "unit_nama", "unit_jenis"},
            {{"u-1", "unit-1", "197001012000031001", "Siti", "r-1", "Instalasi Farmasi", "i"}});
        m.edUsername->setText("197001012000031001");
        m.edPassword->setText("12345678");
        m.btnLoginClick();
        QVERIFY(m.TabLogIn->tabVisible());
    }

    void unwritableInstallerCarriesOn() {
        FakeEnv env;
        LocalHttp http;
        http.body = "MZ";
        const QString link = http.url("/setup.exe");
        // A folder sits where the installer file would go, so writing it fails. The warning's
        // wording is not pinned, only that it is a non-empty warning.
        QVERIFY(QDir(QDir::tempPath()).mkdir("farvesta-karvelo-update.exe"));  // a folder where the file would go
        env.fake->queueRows(kColumns, {{"3", "0", "", link, sha("MZ")}});
        env.main->checkForUpdate();
        QCOMPARE(env.seams.messages.size(), 2);
        QCOMPARE(env.seams.messages[1].kind, msg::Kind::Warning);
        QVERIFY(!env.seams.messages[1].text.isEmpty());
        QVERIFY(env.seams.opened.isEmpty());
        QCOMPARE(endRequests_, 0);
    }

    // Ending the program without a running installer would leave the user with neither.
    void installerThatWillNotOpenKeepsTheProgram() {
        FakeEnv env;
        LocalHttp http;
        http.body = "MZ";
        // Makes opening the installer fail. The installer is still attempted and a warning is
        // shown, but no end of program is requested.
        env.seams.shellResult = false;
        env.fake->queueRows(kColumns, {{"3", "0", "", http.url("/setup.exe"), sha("MZ")}});
        env.main->checkForUpdate();
        const QString installer = QDir(QDir::tempPath()).filePath("farvesta-karvelo-update.exe");
        QCOMPARE(env.seams.opened, QStringList{installer});
        // The note is empty, so the information message is exactly kMessage.
        QCOMPARE(env.seams.messages,
                 (QList<Message>{information(kMessage), warning("Installer update tidak dapat dibuka: " + installer)}));
        QCOMPARE(endRequests_, 0);
    }

    void runsOnceWhenFirstShown() {
        FakeEnv env;
        TfMain::setChecksForUpdateOnShow(true);
        // Version 2.1 is not newer, so the check sends its statement and then shows nothing.
        env.fake->answerFor("app_version_cek_rolling_v2", kColumns, {{"2", "1", "", "", ""}});
        TfMain& m = *env.main;
        // Pending events alone must not start the check; only showing the window does.
        QCoreApplication::processEvents();
        QVERIFY(env.fake->calls.isEmpty());  // not before the window shows
        m.show();
        QCoreApplication::processEvents();
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].text, kStatement);
        // Hiding the window and showing it again does not run the check a second time.
        m.hide();
        m.show();
        QCoreApplication::processEvents();
        QCOMPARE(env.fake->calls.size(), 1);
        QVERIFY(env.seams.messages.isEmpty());
    }

    void unreachableAtStartThenLogin() {
        FakeEnv env;
        TfMain::setChecksForUpdateOnShow(true);
        TfMain& m = *env.main;
        // The check at start cannot connect. The user is warned, need_update drops to "0", and the
        // login panel stays usable.
        env.fake->failConnects(1, "Can't connect to server on '127.0.0.1' (111)");
        m.show();
        QCoreApplication::processEvents();
        QCOMPARE(env.seams.messages, QList<Message>{warning("Can't connect to server on '127.0.0.1' (111)")});
        QCOMPARE(m.need_update, QString("0"));
        QVERIFY(!m.pnlLogin->isHidden());
        QCOMPARE(endRequests_, 0);

        env.fake->queueRows(
            {"user_uuid", "user_unit", "user_nip", "user_nama", "user_role_uuid", "unit_nama", "unit_jenis"},
            {{"u-1", "unit-1", "197001012000031001", "Siti", "r-1", "Instalasi Farmasi", "i"}});
        m.edUsername->setText("197001012000031001");
        m.edPassword->setText("12345678");
        // Logs in with Return in the password field. The message count stays at one, so the login
        // adds no message of its own.
        QTest::keyClick(m.edPassword, Qt::Key_Return);
        QVERIFY(m.TabLogIn->tabVisible());
        QCOMPARE(m.user_uuid, QString("u-1"));
        QCOMPARE(env.seams.messages.size(), 1);
    }
};

// Creates the application object and runs the private slots, with the init and cleanup slots
// around each one.
QTEST_MAIN(TestShellUpdate)
#include "tst_shell_update.moc"
