/*
 * Serves tests from a port the system picks on the loopback address. Each accepted socket's bytes
 * are gathered until the blank line that ends the headers. Then the request line is logged, and
 * the current status, reason and body are written with Connection: close before this side closes
 * the socket. The status, reason and body may be changed between requests.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for download tests: answers every GET with one fixed response.
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class LocalHttp : public QObject {
public:
    LocalHttp() {
        // Port 0 lets the system pick a free port, which url and serverPort read back.
        server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // The socket is deleted once the peer or this side disconnects.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    // A port on which nothing listens.
    static quint16 closedPort() {
        QTcpServer s;
        s.listen(QHostAddress(QHostAddress::LocalHost), 0);
        // The port comes from a real listen and is released when s closes.
        const quint16 p = s.serverPort();
        s.close();
        return p;
    }

    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QStringList requests;  // "GET /path"

private:
    void read(QTcpSocket* s) {
        QByteArray& buf = buffers_[s];
        buf += s->readAll();
        // Bytes wait in the per-socket buffer until the whole header block has arrived; any
        // request body is never read.
        if (!buf.contains("\r\n\r\n")) return;
        // For example, "GET /a.bin HTTP/1.1" is logged as "GET /a.bin".
        const QList<QByteArray> first = buf.left(buf.indexOf("\r\n")).split(' ');
        requests << QString::fromLatin1(first.value(0) + ' ' + first.value(1));
        buffers_.remove(s);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
        head += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n";
        s->write(head + body);
        s->disconnectFromHost();
    }
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
