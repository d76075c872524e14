/*
 * Provides the pieces of the update check: reading the server's version fields, deciding whether
 * an installer link and its downloaded bytes may be used, choosing where the installer goes,
 * downloading it behind a progress dialog and writing it to disk. The refusal and write functions
 * return a text (empty when all is well) for the caller to show, and only versionNumber throws.
 * fetch waits in a local event loop until the reply finishes, so its caller gets the whole body in
 * one call. program_end keeps one replaceable handler that request calls instead of quitting the
 * event loop.
 */
#include "app/updatecheck.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>

#include "server/errors.h"
#include "server/tdm.h"
#include "widgets/seams.h"

namespace update {

QString trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

int versionNumber(const QString& text) {
    // Only an optional sign followed by ASCII digits passes, so "2.1", " 2" or an empty text skip
    // toInt, leave ok false and throw; a digit string too large for int also leaves ok false.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int v = decimal.match(text).hasMatch() ? text.toInt(&ok, 10) : 0;
    if (!ok) throw ServerError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool isNewer(int major, int minor) {
    // For a built-in 2.1: (3,0) and (2,2) are newer, while (2,1) and (1,9) are not, so an equal
    // version never starts an update.
    return major > kMajor || (major == kMajor && minor > kMinor);
}

QString refuseLink(const QUrl& link, const QString& sha256) {
    static const QRegularExpression hex64(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    // A hash that is given must be exactly 64 hex digits, and a malformed one refuses even an
    // HTTPS link; the scheme is checked only when no hash is given, and the comparison ignores
    // case, so "HTTPS" passes.
    if (!sha256.isEmpty() && !hex64.match(sha256).hasMatch())
        return QStringLiteral("Update dibatalkan: SHA-256 installer dari server tidak valid.");
    if (sha256.isEmpty() && link.scheme().compare(u"https", Qt::CaseInsensitive) != 0)
        return QStringLiteral("Update dibatalkan: link installer bukan HTTPS dan tidak disertai SHA-256.");
    return {};
}

QString refuseInstaller(const QByteArray& bytes, const QString& sha256) {
    if (sha256.isEmpty()) return {};
    // toHex gives lowercase digits, so the comparison ignores case to accept an uppercase hash
    // from the server; an empty hash lets any bytes pass here.
    const QByteArray got = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (QString::fromLatin1(got).compare(sha256, Qt::CaseInsensitive) == 0) return {};
    return QStringLiteral("Update dibatalkan: installer yang diunduh tidak sesuai dengan SHA-256 dari server.");
}

QString installerPath(const QUrl& link) {
    // Only a plain extension is kept, so the name stays one file in the temporary folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    // suffix() is the text after the last dot of the path's final name: a path ending in
    // "setup.exe" gives "exe" and the file gets ".exe", while a suffix with other characters or
    // longer than 16 is dropped. The name is the same on every run, so each download replaces the
    // last one.
    const QString suffix = QFileInfo(link.path()).suffix();
    QString name = QStringLiteral("farvesta-karvelo-update");
    if (plain.match(suffix).hasMatch()) name += u'.' + suffix;
    return QDir(QDir::tempPath()).filePath(name);
}

namespace {
// KB below one MB, MB above, one decimal with the Indonesian comma.
QString sizeText(qint64 bytes) {
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    // Example: 1,572,864 bytes is at least 1,048,576, so it is divided by 1,048,576 and printed as
    // "1,5 MB"; 512 bytes gives "0,5 KB".
    const bool mb = bytes >= 1024 * 1024;
    return id.toString(double(bytes) / (mb ? 1024.0 * 1024.0 : 1024.0), 'f', 1) +
           (mb ? QStringLiteral(" MB") : QStringLiteral(" KB"));
}
}  // namespace

QString progressText(qint64 received, qint64 total) {
    // Qt reports a total of -1 while the size is unknown, and any total of 0 or less drops the
    // "dari" part.
    return total > 0 ? QStringLiteral("Mengunduh update aplikasi: %1 dari %2").arg(sizeText(received), sizeText(total))
                     : QStringLiteral("Mengunduh update aplikasi: %1").arg(sizeText(received));
}

Download fetch(const QUrl& link) {
    WaitCursor busy;
    QNetworkAccessManager client;  // made for this download and discarded with it
    QNetworkRequest request(link);
    request.setTransferTimeout(30000);  // gives up when nothing arrives for 30 seconds
    QNetworkReply* reply = client.get(request);
    // The download cannot be declined, but the user sees it move: received and expected size.
    QProgressDialog progress(progressText(0, -1), QString(), 0, 0);
    progress.setObjectName(QStringLiteral("updateProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    // Minimum duration 0 shows the dialog at once; with auto-close and auto-reset off it neither
    // hides nor resets when the value reaches the maximum.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumWidth(360);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &progress, [&progress](qint64 received, qint64 total) {
        // The bar counts kilobytes, so byte counts beyond int's range still fit, and the +1 keeps
        // the maximum above zero for a file under 1 KB. With no total, a maximum of 0 turns the
        // bar into a busy indicator.
        progress.setMaximum(total > 0 ? int(total / 1024) + 1 : 0);
        progress.setValue(total > 0 ? int(received / 1024) : 0);
        progress.setLabelText(progressText(received, total));
    });
    progress.show();
    // The loop is entered only while the reply is unfinished, so it does not wait for a finished
    // signal that has already been sent.
    if (!reply->isFinished()) {
        QEventLoop wait;
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        // User input is held back while network and paint events still run, so the progress moves
        // but no other window can be used.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    Download d;
    if (reply->error() == QNetworkReply::NoError) {
        d.ok = true;
        d.body = reply->readAll();
    } else {
        d.error = reply->errorString();
    }
    // The body has been read out before the reply goes, and the reply has to go before client
    // does, when the function returns.
    delete reply;
    return d;
}

QString writeInstaller(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes beside the path and replaces the target only on commit, so a failed or
    // short write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString e = file.errorString();
        file.cancelWriting();
        return e;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace update

namespace program_end {
namespace {
// Empty until setHandler; an empty std::function tests false, so request falls back to quitting.
Handler g_handler;
}
void request() {
    if (g_handler) {
        g_handler();
        return;
    }
    // Queued, so the program also ends when the request comes before the event loop runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
// Passing an empty Handler restores the default of quitting the application.
void setHandler(Handler handler) {
    g_handler = std::move(handler);
}
}  // namespace program_end
