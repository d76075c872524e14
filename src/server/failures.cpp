/*
 * Turns an error reported by the server or the client library into the exception the data path
 * throws. `classify` sorts the error number, SQLSTATE and text into a `Failure`, using the
 * context's step and timeout flag where one number means different things. `message` gives the
 * user's text for each failure except `Other`. `raise` combines both: it throws `Refusal` for a
 * procedure's refusal, `ConnectError` while connecting, and `ServerError` otherwise. Each thrown
 * error keeps the raw text as its detail.
 */
#include "server/failures.h"

namespace failures {
namespace {
// Error numbers of the server and of the client library (MariaDB Connector/C).
enum : unsigned {
    kAccessDeniedDb = 1044,
    kAccessDenied = 1045,
    kUnknownDatabase = 1049,
    kTooManyConnections = 1040,
    kUnknownCommand = 1047,  // also a cluster node that is not (yet) synced: "WSREP has not yet prepared node ..."
    kShutdownInProgress = 1053,
    kHostBlocked = 1129,
    kNetPacketTooLarge = 1153,
    kTooManyUserConnections = 1203,
    kLockWaitTimeout = 1205,
    kDeadlock = 1213,
    kReadOnlyOption = 1290,
    kInvalidCharacterString = 1300,
    kPacketOverflowed = 1301,
    kWrongValueForField = 1366,
    kDataTooLong = 1406,
    kReadOnlyMode = 1836,
    kConnectionKilled = 1927,
    kInteractionTimeout = 4031,
    kSocketCreate = 2001,
    kConnection = 2002,
    kConnHost = 2003,
    kUnknownHost = 2005,
    kTls = 2026,
    kServerGone = 2006,
    kServerLost = 2013,
    kServerLostExtended = 2055,
};

// Ends the Timeout and Lost messages of a changing step, where the change may already have been
// applied; reading steps get kNothingRead instead.
const QString kCheckFirst = QStringLiteral(
    "Perubahan mungkin sudah sampai di server: muat ulang data dan periksa dahulu sebelum mengulanginya.");
const QString kNothingRead = QStringLiteral("Data belum terbaca; coba lagi.");
}  // namespace

Failure classify(unsigned code, const QByteArray& sqlstate, const QString& text, const Context& context) {
    const bool connecting = context.step == Step::Connecting;
    // Checked before the switch, so a procedure's refusal is classed as Other whatever number it
    // arrives with.
    if (sqlstate == "45000") return Failure::Other;
    switch (code) {
    case kSocketCreate:
    case kConnection:
    case kConnHost:
    case kUnknownHost:
        return Failure::Unreachable;
    case kServerGone:
    case kServerLost:
    case kServerLostExtended:
    case kConnectionKilled:
    case kInteractionTimeout:
        // A dropped connection while connecting means no server answered. During a call, the
        // context's timeout flag separates the two cases: for example, 2013 with timedOut set
        // gives Timeout, and without it gives Lost.
        if (connecting) return Failure::Unreachable;
        return context.timedOut ? Failure::Timeout : Failure::Lost;
    case kShutdownInProgress:
        // A server shutting down is NotReady while connecting, but is a broken connection once a
        // call is under way.
        return connecting ? Failure::NotReady : Failure::Lost;
    case kTls:
        // The client library reports both under one number; only the text tells them apart.
        return text.contains(QLatin1String("does not support"), Qt::CaseInsensitive) ? Failure::TlsMissing
                                                                                       : Failure::TlsRefused;
    case kAccessDenied:
    case kAccessDeniedDb:
    case kUnknownDatabase:
        return Failure::AccountRefused;
    case kTooManyConnections:
    case kTooManyUserConnections:
    case kHostBlocked:
    case kUnknownCommand:
    case kReadOnlyOption:
    case kReadOnlyMode:
        return Failure::NotReady;
    case kDeadlock:
        return Failure::Deadlock;
    case kLockWaitTimeout:
        return Failure::LockWait;
    case kDataTooLong:
    case kNetPacketTooLarge:
    case kPacketOverflowed:
        return Failure::TooLong;
    case kInvalidCharacterString:
        return Failure::BadText;
    case kWrongValueForField:
        // The same number also reports a number or date that does not convert; only text is about characters.
        return text.contains(QLatin1String("string value"), Qt::CaseInsensitive) ? Failure::BadText : Failure::Other;
    default:
        return Failure::Other;
    }
}

// Returns empty for Other, which `raise` never asks for because it shows the raw text instead. The
// seconds come from the context: a timeoutSeconds of 30 puts 30 into the Timeout and timed-out
// Unreachable texts.
QString message(Failure failure, const Context& context) {
    const bool changing = context.step == Step::Changing;
    const QString seconds = QString::number(context.timeoutSeconds);
    switch (failure) {
    case Failure::Other:
        return {};
    case Failure::Unreachable:
        // The context's timeout flag picks the variant that names how long the program waited.
        if (context.timedOut) {
            return QStringLiteral("Server basis data tidak menjawab dalam %1 detik. Pastikan server menyala dan "
                                  "jaringan tersambung, lalu coba lagi.")
                .arg(seconds);
        }
        return QStringLiteral(
            "Server basis data tidak dapat dihubungi. Pastikan server menyala dan jaringan tersambung, lalu coba lagi.");
    case Failure::AccountRefused:
        return QStringLiteral("Server basis data menolak akun program. Hubungi pengelola server.");
    case Failure::TlsRefused:
        return QStringLiteral(
            "Sertifikat server basis data tidak dapat dipercaya: tidak ditandatangani oleh CA pada pengaturan "
            "(tls_ca) atau tidak dibuat untuk alamat server ini, sehingga koneksi tidak dibuka. Hubungi pengelola "
            "server.");
    case Failure::TlsMissing:
        return QStringLiteral(
            "Pengaturan meminta koneksi terenkripsi (tls = yes), tetapi server basis data tidak menyediakan TLS, "
            "sehingga koneksi tidak dibuka. Hubungi pengelola server.");
    case Failure::NotReady:
        return QStringLiteral(
            "Server basis data belum siap melayani (sedang dinyalakan, dimatikan, atau penuh). Tunggu sebentar lalu "
            "coba lagi.");
    case Failure::Timeout:
        // The base text is the same for every step; only the suffix depends on whether the step
        // was changing data.
        return QStringLiteral("Server tidak menjawab dalam %1 detik. ").arg(seconds) +
               (changing ? kCheckFirst : kNothingRead);
    case Failure::Lost:
        return QStringLiteral("Koneksi ke server terputus di tengah proses. ") + (changing ? kCheckFirst : kNothingRead);
    case Failure::Deadlock:
        return QStringLiteral(
            "Data yang sama sedang diubah pengguna lain, sehingga permintaan ini dibatalkan seluruhnya dan tidak ada "
            "yang tersimpan. Coba lagi.");
    case Failure::LockWait:
        return QStringLiteral(
            "Data sedang dikunci oleh proses pengguna lain, sehingga permintaan ini dibatalkan dan tidak ada yang "
            "tersimpan. Tunggu sebentar lalu coba lagi.");
    case Failure::TooLong:
        return QStringLiteral(
            "Teks yang diisikan lebih panjang daripada yang dapat disimpan. Persingkat isian lalu simpan lagi.");
    case Failure::BadText:
        return QStringLiteral(
            "Teks yang diisikan berisi karakter yang tidak dapat disimpan. Hapus karakter itu lalu simpan lagi.");
    }
    // Reached only for a value outside the enumerators, since every case above returns.
    return {};
}

void raise(unsigned code, const QByteArray& sqlstate, const QString& text, const Context& context) {
    // Only outside connecting. During connection a 45000 falls through to classify, which returns
    // Other, so the result is a ConnectError carrying the raw text.
    if (sqlstate == "45000" && context.step != Step::Connecting) throw Refusal(text);
    const Failure kind = classify(code, sqlstate, text, context);
    // For Other the user sees the server's text alone. Otherwise the translated message comes
    // first, then two carriage returns and the technical label, then the raw text, which is also
    // kept as the detail.
    const QString shown = kind == Failure::Other
                              ? text
                              : message(kind, context) + QStringLiteral("\r\rKeterangan teknis: ") + text;
    // The step alone decides the exception type, so callers of connect receive ConnectError for
    // every translated failure.
    if (context.step == Step::Connecting) throw ConnectError(shown, kind, text);
    throw ServerError(shown, kind, text);
}

}  // namespace failures
