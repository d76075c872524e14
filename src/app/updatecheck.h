#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

#include "builtin.h"

// Keeping the client at the version the server recommends: the pieces of the check that TfMain runs once
// when it is first shown.
namespace update {

inline const QString kStatement = QStringLiteral("call app_version_cek_rolling_v2() ");
inline const QString kMessage =
    QStringLiteral("Terdapat update aplikasi yang perlu dipasang, aplikasi akan melakukan update!,\r\rKeterangan : ");
// The built-in version (2.1).
inline constexpr int kMajor = builtin::kVersionMajor;
inline constexpr int kMinor = builtin::kVersionMinor;

// The text without leading and trailing blanks and control characters.
QString trimmed(const QString& text);
// A version number given as a decimal integer; anything else throws ServerError with the text named.
int versionNumber(const QString& text);
// Whether the recommended version is newer than the built-in one: (major, minor) compared as a pair.
bool isNewer(int major, int minor);

// The installer runs only when it is what the server recommended: with a SHA-256 from the server (64 hex
// digits, any case) the downloaded bytes must have it; without one only an HTTPS link is taken. Each returns
// the refusal's text, or empty when the update may go on.
QString refuseLink(const QUrl& link, const QString& sha256);
QString refuseInstaller(const QByteArray& bytes, const QString& sha256);

// Where the installer goes: a fixed name in the user's temporary folder, with the link's file-name extension.
QString installerPath(const QUrl& link);

struct Download {
    bool ok = false;
    QByteArray body;
    QString error;  // the failure's text when not ok
};
// The progress dialog's text: "Mengunduh update aplikasi: 1,5 MB dari 12,0 MB" (the expected size left out
// while the server has not given it).
QString progressText(qint64 received, qint64 total);
// One HTTP GET of the link with the whole body held in memory. An HTTP error status or a network error is a
// failure. User input waits while it runs; a progress dialog without a cancel button ("updateProgress")
// shows the size received and expected.
Download fetch(const QUrl& link);

// Writes the bytes to the path, replacing an existing file only once they are all written. Returns the
// failure's text, or empty.
QString writeInstaller(const QString& path, const QByteArray& bytes);

}  // namespace update

// Ending the program after the installer has been started. Tests see the request instead.
namespace program_end {
void request();
using Handler = std::function<void()>;
void setHandler(Handler handler);
}  // namespace program_end
