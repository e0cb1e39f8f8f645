#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

namespace zelvik::test {

// A tiny HTTP/1.1 server on the loopback address for download tests: each request is
// answered by the handler and the connection closed. It runs on the test's own thread,
// so a client's local event loop serves it too.
class HttpTestServer : public QObject {
 public:
  struct Request {
    QByteArray path;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
  };
  struct Response {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool cutHalfWay = false;  // announce the whole body, send half of it, hang up
    bool silent = false;      // read the request and never answer
  };
  using Handler = std::function<Response(const Request&)>;

  explicit HttpTestServer(Handler handler) : m_handler(std::move(handler)) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) serve(socket);
    });
  }

  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
  }
  const QList<Request>& requests() const { return m_requests; }

 private:
  void serve(QTcpSocket* socket) {
    auto* buffer = new QByteArray;
    connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
      delete buffer;
      socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
      *buffer += socket->readAll();
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0) return;
      const QList<QByteArray> lines = buffer->left(end).split('\n');
      buffer->clear();
      Request request;
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      request.path = first.value(1);
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
          request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
      }
      m_requests << request;
      const Response response = m_handler(request);
      if (response.silent) return;
      QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
      head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n";
      for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
      socket->write(head + "\r\n");
      socket->write(response.cutHalfWay ? response.body.left(response.body.size() / 2) : response.body);
      socket->flush();
      socket->disconnectFromHost();
    });
  }

  Handler m_handler;
  QTcpServer m_server;
  QList<Request> m_requests;
};

}  // namespace zelvik::test
