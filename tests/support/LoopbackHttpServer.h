#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for the tests and benchmarks of what the game fetches and
// uploads: one thread, one connection at a time, every answer closes its connection. The handler
// says what each request gets, with an optional delay before the answer (a slow server); the
// delay ends early when the server goes or the client hangs up, so a test never waits for it.
class LoopbackHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Response {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    std::chrono::milliseconds delay{0};

    static Response With(int status, std::string body, std::vector<std::string> headers = {},
                         std::chrono::milliseconds delay = {}) {
      Response response;
      response.status = status;
      response.body = std::move(body);
      response.headers = std::move(headers);
      response.delay = delay;
      return response;
    }
  };
  using Handler = std::function<Response(const Request&)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return m_port; }
  std::string Url(const std::string& path = "/") const;
  void SetHandler(Handler handler);
  // The requests answered so far.
  std::vector<Request> Requests() const;

  // A loopback port where nothing listens: a connection there is refused.
  static int RefusedPort();

 private:
  void Serve();
  void Answer(int client);

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  Handler m_handler;
  std::vector<Request> m_requests;
  std::thread m_thread;
};
