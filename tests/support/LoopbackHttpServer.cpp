/*
 * Serves canned HTTP answers on a loopback port that the system picks. The constructor binds,
 * listens and starts one thread, in which Serve accepts a connection and Answer reads the request,
 * asks the handler, waits out the delay, records the request and sends the response. The test's
 * thread and the server's share m_handler and m_requests under m_mutex, while m_stop ends the
 * waiting loops when the server is destroyed.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace {

int BoundSocket(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, which getsockname then reports; port stays as the
  // caller set it when anything fails.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // hung up into an error here instead of a SIGPIPE that would end the test program.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
  m_listen = BoundSocket(m_port);
  // Listening starts before the constructor returns, so a client may connect at once and wait in
  // the queue until the thread accepts it.
  if (m_listen >= 0 && listen(m_listen, 16) == 0) m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  m_stop.store(true);
  // The thread is joined before the socket is closed, because Serve still polls m_listen until it
  // sees m_stop.
  if (m_thread.joinable()) m_thread.join();
  if (m_listen >= 0) close(m_listen);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(m_mutex);
  m_handler = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

int LoopbackHttpServer::RefusedPort() {
  int port = 0;
  const int fd = BoundSocket(port);
  if (fd >= 0) close(fd);  // bound but never listening: the port is free again
  return port;
}

void LoopbackHttpServer::Serve() {
  while (!m_stop.load()) {
    pollfd waiting{m_listen, POLLIN, 0};
    // The 20 ms limit lets the loop look at m_stop again when no client comes.
    if (poll(&waiting, 1, 20) <= 0) continue;
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    close(client);
  }
}

void LoopbackHttpServer::Answer(int client) {
  std::string data;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!m_stop.load() && std::chrono::steady_clock::now() < deadline) {
    // The 4 is the length of the blank line's "\r\n\r\n": with headerEnd 60 and a body of 5 bytes,
    // reading stops at 69 bytes.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    pollfd readable{client, POLLIN, 0};
    if (poll(&readable, 1, 20) <= 0) continue;
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<size_t>(n));
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      std::string lower = data.substr(0, headerEnd);
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // The leading line break keeps the match at the start of a header line, and 17 is the length
      // of the text searched for. Without this header the body counts as empty.
      const size_t at = lower.find("\r\ncontent-length:");
      if (at != std::string::npos) contentLength = std::stoul(lower.substr(at + 17));
    }
  }
  if (headerEnd == std::string::npos) return;

  Request request;
  const std::string head = data.substr(0, headerEnd);
  const size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  const size_t space = first.find(' ');
  request.method = first.substr(0, space);
  // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 6 - 3 - 1 = 2 characters
  // from 4.
  request.path = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
  size_t at = lineEnd;
  // at stands on the line break before the next header, hence the + 2. The last header has no
  // break after it, as head ends before the blank line, and so runs to the end.
  while (at != std::string::npos && at < head.size()) {
    const size_t next = head.find("\r\n", at + 2);
    const std::string line = head.substr(at + 2, next == std::string::npos ? next : next - at - 2);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      size_t valueStart = colon + 1;
      while (valueStart < line.size() && line[valueStart] == ' ')
        ++valueStart;
      // A repeated header keeps its last value.
      request.headers[name] = line.substr(valueStart);
    }
    at = next;
  }
  request.body = data.substr(headerEnd + 4, contentLength);

  Handler handler;
  {
    std::lock_guard lock(m_mutex);
    // Copied under the lock but called outside it, so a handler may itself call SetHandler or
    // Requests without a deadlock.
    handler = m_handler;
  }
  const Response response = handler ? handler(request) : Response::With(404, "");
  const auto answerAt = std::chrono::steady_clock::now() + response.delay;
  while (!m_stop.load() && std::chrono::steady_clock::now() < answerAt) {
    // A client that gave up is not answered (and its request not counted).
    pollfd gone{client, POLLIN, 0};
    if (poll(&gone, 1, 5) > 0) {
      char peek = 0;
      // MSG_PEEK leaves the data in place; a result of 0 means that the client has closed its
      // side.
      if (recv(client, &peek, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;
    }
  }
  if (m_stop.load()) return;
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) +
                    "\r\nContent-Length: " + std::to_string(response.body.size()) +
                    "\r\nConnection: close\r\n";
  // The handler's headers are added as they are, after the length and the connection header
  // written above.
  for (const std::string& header : response.headers)
    out += header + "\r\n";
  out += "\r\n" + response.body;
  {
    // Counted before the client has its answer: a test that saw the answer sees the request.
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
  }
  SendAll(client, out);
}
