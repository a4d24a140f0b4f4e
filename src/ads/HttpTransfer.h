#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One HTTP(S) request through libcurl (in the page: the browser's fetch), made on the caller's
// thread (the remote configuration's fetch and the analytics upload call it from their worker
// threads, never from a frame). Only the http and https schemes are spoken, redirects too; the body
// the server sends is cut off at maxBodyBytes (the transfer then fails); the whole transfer has a
// timeout; a set stop flag ends it within a tenth of a second.
struct HttpRequest {
  std::string url;
  std::string postBody;  // empty: GET, else POST with this body
  std::vector<std::string> headers;
  long connectTimeoutMs = 5000;
  long timeoutMs = 10000;
  std::size_t maxBodyBytes = 64 * 1024;
  long maxRedirects = 3;
};

struct HttpResponse {
  bool transferred = false;  // a response came (any status)
  long status = 0;
  std::string body;
  std::string error;            // why nothing usable came
  long retryAfterSeconds = -1;  // the server's Retry-After, -1 when none
  bool Ok() const { return transferred && status >= 200 && status < 300; }
};

HttpResponse PerformHttp(const HttpRequest& request, const std::atomic<bool>* stop = nullptr);

// "http://..." or "https://..." (any letter case): the only addresses the game fetches.
bool IsHttpAddress(std::string_view address);
