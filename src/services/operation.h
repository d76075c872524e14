#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class Query;

// The road of every data operation: connect, one statement, read, close.
namespace op {
inline const QString kConnectSistem = QStringLiteral("Gagal terhubung ke Sistem !");
inline const QString kConnectServer = QStringLiteral("Gagal terhubung ke Server!");
inline const QString kGagalMengambil = QStringLiteral("Gagal mengambil data!");
inline const QString kGagalMenghapus = QStringLiteral("Gagal menghapus data!");
inline const QString kErrorOwnText = QString();  // show the error's own text

// What a server error shows when the operation names a fixed text.
enum class Reason {
    Hidden,  // the fixed text alone
    Below,   // the fixed text, an empty line, and the server's own reason
};

// Connects (on failure: the warning `connectFail`, or the error's own text when it is empty; then close and
// false), runs `body` (a server error shows its own text, or `fixedError` when that is not empty, with the
// server's reason beneath it when `reason` says so; then close and false), and closes. True when the body ran
// to its end.
bool run(const QString& connectFail, const std::function<void(Query&)>& body, const QString& fixedError = {},
         Reason reason = Reason::Hidden);

// A single-record read for display or editing, as one operation: opens `text` with `params`; an empty result
// shows the warning "Data tidak tersedia!". `read` gets the query on the first row. True when a row was read.
bool readRecord(const QString& text, std::initializer_list<std::pair<QString, QString>> params,
                const std::function<void(Query&)>& read);

// The connect step of every operation; the main window installs its own, which also writes the status bar.
// Without one, the connection is opened anew.
void setConnector(std::function<void()> connect);

// Closes the shared query, sets its text and sets each named parameter.
void prepare(Query& q, const QString& text, std::initializer_list<std::pair<QString, QString>> params = {});
}  // namespace op
