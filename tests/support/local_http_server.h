/*
 * Listens on a loopback port and gathers each connection's bytes until the blank line that ends
 * the headers, then counts one request and answers from the status and body last set. All of it
 * runs from socket signals, so the thread that made the server needs a running event loop.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A tiny HTTP server on 127.0.0.1 for the tests of network clients: answers every request with a
// fixed status and body, or, when silent, accepts the connection and never answers.
class LocalHttpServer {
public:
    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port, so tests cannot clash over a fixed one; url()
        // reads the port chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onRead(socket); });
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString &path = QStringLiteral("/version.json")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void respond(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
        m_silent = false;
    }
    void setSilent(bool silent) { m_silent = silent; }
    int requests() const { return m_requests; }

private:
    void onRead(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Headers may arrive in several reads, so nothing is counted or answered until their end
        // is in the buffer.
        if (!buffer.contains("\r\n\r\n"))
            return;
        buffer.clear();
        ++m_requests;
        // The count has already gone up, so a test can see that a request came even when it gets
        // no answer.
        if (m_silent)
            return;
        const QByteArray reason = m_status == 200 ? "OK" : "Error";
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_status) + " " + reason + "\r\n";
        answer += "Content-Type: application/json\r\n";
        answer += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n";
        answer += m_body;
        socket->write(answer);
        // Qt sends what is still waiting to be written before it closes the connection.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_status = 200;
    QByteArray m_body;
    bool m_silent = false;
    int m_requests = 0;
};
