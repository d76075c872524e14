/*
 * Reads the connection settings. Each settings file is checked and parsed into a Layer holding
 * only the keys it sets, and load lays these layers over the defaults in order. FARVESTA_SERVER
 * and then --server may replace the server list, and a final check makes sure TLS has a readable
 * CA file. Server lists from every source go through parseServers: the first entry becomes host
 * and port, and the rest become the alternates. Errors come back as text naming the source and
 * key, and load stops at the first one.
 */
#include "server/settings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace settings {
namespace {

// The keys of a settings file, all in its [server] group.
const QStringList kKeys = {QStringLiteral("server"),   QStringLiteral("database"), QStringLiteral("user"),
                           QStringLiteral("password"), QStringLiteral("tls"),      QStringLiteral("tls_ca")};

// Every message starts with the same prefix and names the file, key or option it came from.
QString invalid(const QString& source, const QString& detail) {
    return QStringLiteral("Pengaturan koneksi tidak sah (%1): %2").arg(source, detail);
}

// QSettings reads an unquoted value with commas as a list; the setting is the text as written.
QString text(const QVariant& v) {
    // So server = db1,db2:3307 reaches parseServers as one comma-joined text again.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool parseFlag(const QString& v, bool& out) {
    // Case and surrounding blanks are ignored. Any other word returns false and leaves out
    // unchanged.
    const QString t = v.trimmed().toLower();
    static const QStringList yes = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"),
                                    QStringLiteral("on")};
    static const QStringList no = {QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"),
                                   QStringLiteral("off")};
    if (yes.contains(t)) out = true;
    else if (no.contains(t)) out = false;
    else return false;
    return true;
}

// An unset optional means the file did not name the key, so load keeps the value from the layer
// below.
struct Layer {
    std::optional<QList<ServerAddress>> servers;
    std::optional<QString> database, user, password, tlsCa;
    std::optional<bool> tls;
};

// Reads one settings file into `layer`; a missing file is no error, an unreadable or malformed one is.
QString readFile(const QString& path, int defaultPort, Layer& layer) {
    // An empty path or an absent file adds nothing. Only a file that exists but cannot be read or
    // parsed is an error.
    if (path.isEmpty()) return {};
    const QFileInfo fi(path);
    if (!fi.exists()) return {};
    if (!fi.isFile() || !fi.isReadable())
        return invalid(path, QStringLiteral("berkas tidak dapat dibaca oleh pengguna ini."));
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return invalid(path, QStringLiteral("berkas tidak dapat dibaca sebagai berkas pengaturan (INI)."));
    // Every key must be one of kKeys inside [server]. A key outside any group, in another group or
    // misspelled rejects the whole file before anything is taken from it.
    for (const QString& key : s.allKeys()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QString() : key.left(slash);
        // With no slash, slash + 1 is 0, so the whole key is taken as the name.
        const QString name = key.mid(slash + 1);
        if (group != QStringLiteral("server") || !kKeys.contains(name))
            return invalid(path, QStringLiteral("kunci \"%1\" tidak dikenal; yang dikenal di bagian [server]: %2.")
                                     .arg(key, kKeys.join(QStringLiteral(", "))));
    }
    s.beginGroup(QStringLiteral("server"));
    if (s.contains(QStringLiteral("server"))) {
        QList<ServerAddress> list;
        QString error;
        if (!parseServers(text(s.value(QStringLiteral("server"))), defaultPort, list, error))
            return invalid(path + QStringLiteral(", server"), error);
        layer.servers = list;
    }
    const std::pair<QString, std::optional<QString>*> names[] = {{QStringLiteral("database"), &layer.database},
                                                                  {QStringLiteral("user"), &layer.user}};
    for (const auto& [key, field] : names) {
        if (!s.contains(key)) continue;
        const QString v = text(s.value(key));
        // database and user may not be blank. password may be blank, and so may tls_ca at this
        // point, since load checks it only when TLS is on.
        if (v.trimmed().isEmpty()) return invalid(path + QStringLiteral(", ") + key, QStringLiteral("nilainya kosong."));
        *field = v;
    }
    if (s.contains(QStringLiteral("password"))) layer.password = text(s.value(QStringLiteral("password")));
    if (s.contains(QStringLiteral("tls"))) {
        bool on = false;
        if (!parseFlag(text(s.value(QStringLiteral("tls"))), on))
            return invalid(path + QStringLiteral(", tls"),
                           QStringLiteral("nilai \"%1\" bukan yes atau no.").arg(text(s.value(QStringLiteral("tls")))));
        layer.tls = on;
    }
    if (s.contains(QStringLiteral("tls_ca"))) layer.tlsCa = text(s.value(QStringLiteral("tls_ca")));
    return {};
}

template <typename T>
void take(const std::optional<T>& v, T& field) {
    if (v) field = *v;
}

}  // namespace

QString userFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/farvesta-karvelo/farvesta.conf");
}

Sources standardSources() {
    Sources s;
    s.systemFile = QString::fromLatin1(kSystemFile);
    s.userFile = userFile();
    // A variable that is set but empty still counts as set, so an empty FARVESTA_SERVER fails in
    // parseServers instead of being ignored. cliServers and cliSet are left for the caller to
    // fill.
    s.envSet = qEnvironmentVariableIsSet("FARVESTA_SERVER");
    s.envServers = qEnvironmentVariable("FARVESTA_SERVER");
    return s;
}

bool parseServers(const QString& text, int defaultPort, QList<ServerAddress>& out, QString& error) {
    static const QRegularExpression name(QStringLiteral(R"(^[A-Za-z0-9_.-]+$)"));
    static const QRegularExpression v6(QStringLiteral(R"(^[0-9A-Fa-f:.]+(%[A-Za-z0-9_.-]+)?$)"));
    static const QRegularExpression digits(QStringLiteral(R"(^[0-9]{1,5}$)"));
    out.clear();
    // db1, db2:3307 gives db1 with defaultPort and db2 with 3307. An empty text or a trailing
    // comma yields an empty entry and fails.
    const QStringList entries = text.split(QLatin1Char(','));
    for (const QString& raw : entries) {
        const QString e = raw.trimmed();
        if (e.isEmpty()) {
            error = QStringLiteral("daftar server \"%1\" memuat alamat kosong.").arg(text);
            return false;
        }
        QString host, port;
        if (e.startsWith(QLatin1Char('['))) {
            const qsizetype close = e.indexOf(QLatin1Char(']'));
            // Without a closing bracket, close is -1, and the entry is rejected below before host
            // is used.
            host = e.mid(1, close - 1);
            const QString rest = close < 0 ? QString() : e.mid(close + 1);
            // Inside the brackets, only hex digits, colons, dots and an optional %zone are
            // accepted, and only a :port may follow. For example, [::1]:30306 gives host ::1 and
            // port 30306.
            if (close < 0 || !v6.match(host).hasMatch() || !(rest.isEmpty() || rest.startsWith(QLatin1Char(':')))) {
                error = QStringLiteral("alamat server \"%1\" tidak sah.").arg(e);
                return false;
            }
            if (!rest.isEmpty()) port = rest.mid(1);
        } else {
            const qsizetype colon = e.indexOf(QLatin1Char(':'));
            host = colon < 0 ? e : e.left(colon);
            if (colon >= 0) port = e.mid(colon + 1);
            // An unbracketed IPv6 address fails here: fe80::1 splits into host fe80 and port :1,
            // and that port holds a colon.
            if (!name.match(host).hasMatch() || port.contains(QLatin1Char(':'))) {
                error = QStringLiteral("alamat server \"%1\" tidak sah (alamat IPv6 ditulis dalam kurung siku, "
                                       "[::1]:30306).")
                            .arg(e);
                return false;
            }
        }
        ServerAddress a{host, defaultPort};
        // A trailing colon gives an empty port, which is still checked and rejected, so db1: and
        // [::1]: are errors rather than the default port.
        if (!port.isNull() || e.endsWith(QLatin1Char(':'))) {
            // The port must be at most five digits and then lie in 1 to 65535. 0 and 70000 both
            // fail, and so do signs and blanks.
            const int n = digits.match(port).hasMatch() ? port.toInt() : 0;
            if (n < 1 || n > 65535) {
                error = QStringLiteral("port \"%1\" pada alamat \"%2\" bukan bilangan 1 sampai 65535.").arg(port, e);
                return false;
            }
            a.port = n;
        }
        out.append(a);
    }
    return true;
}

QString display(const ServerAddress& a) {
    const QString host = a.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(a.host) : a.host;
    // The port is left out only when it equals builtin::kPort, not the defaults passed to load.
    return a.port == builtin::kPort ? host : QStringLiteral("%1:%2").arg(host).arg(a.port);
}

Result load(const Sources& sources, const ConnParams& defaults) {
    Result r{defaults, {}};
    ConnParams& p = r.params;
    // The system file is read first, so the user's file overrides it key by key. An error in the
    // system file stops loading before the user's file is read.
    for (const QString& file : {sources.systemFile, sources.userFile}) {
        Layer layer;
        r.error = readFile(file, defaults.port, layer);
        if (!r.ok()) return r;
        // A file's server list replaces host, port and alternates together and is never merged
        // with a list below it.
        if (layer.servers) {
            p.host = layer.servers->first().host;
            p.port = layer.servers->first().port;
            p.alternates = layer.servers->mid(1);
        }
        take(layer.database, p.database);
        take(layer.user, p.user);
        take(layer.password, p.password);
        take(layer.tls, p.tls);
        take(layer.tlsCa, p.tlsCa);
    }
    struct ServerList {
        bool set;
        QString text, source;
    };
    const ServerList lists[] = {
        {sources.envSet, sources.envServers, QStringLiteral("variabel lingkungan FARVESTA_SERVER")},
        {sources.cliSet, sources.cliServers, QStringLiteral("opsi --server")}};
    // The environment comes before the command line, so --server wins. Each list is parsed with
    // defaults.port, not with a port from a file.
    for (const ServerList& l : lists) {
        if (!l.set) continue;
        QList<ServerAddress> list;
        QString error;
        if (!parseServers(l.text, defaults.port, list, error)) {
            r.error = invalid(l.source, error);
            return r;
        }
        p.host = list.first().host;
        p.port = list.first().port;
        p.alternates = list.mid(1);
    }
    // Checked after every source, so a CA file named in any layer counts. r keeps the merged
    // params even when this error is set.
    if (p.tls) {
        const QFileInfo ca(p.tlsCa);
        if (p.tlsCa.isEmpty() || !ca.isFile() || !ca.isReadable()) {
            r.error = invalid(QStringLiteral("tls_ca"),
                              p.tlsCa.isEmpty()
                                  ? QStringLiteral("tls = yes memerlukan tls_ca, berkas CA server.")
                                  : QStringLiteral("berkas CA \"%1\" tidak dapat dibaca.").arg(p.tlsCa));
        }
    }
    return r;
}
}  // namespace settings
