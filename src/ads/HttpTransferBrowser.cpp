#include "ads/HttpTransfer.h"

// The page's transfer: the browser's fetch, synchronous on the calling worker thread (the only
// threads that call it), so the callers work as they do with libcurl. The browser follows
// redirects and keeps to http(s) itself; a stop flag cannot end a request under way, the
// timeout bounds it instead.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>

namespace {

// "Retry-After: 30" among the response's header lines; -1 when absent or not seconds.
long RetryAfterSeconds(emscripten_fetch_t* fetch) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return -1;
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
  long seconds = -1;
  for (char** pair = pairs; pair != nullptr && pair[0] != nullptr; pair += 2) {
    if (strcasecmp(pair[0], "retry-after") == 0) {
      char* end = nullptr;
      const long value = std::strtol(pair[1], &end, 10);
      if (end != pair[1] && value > 0) seconds = value;
    }
  }
  emscripten_fetch_free_unpacked_response_headers(pairs);
  return seconds;
}

}  // namespace

HttpResponse PerformHttp(const HttpRequest& request, const std::atomic<bool>* stop) {
  HttpResponse response;
  if (!IsHttpAddress(request.url)) {
    response.error = "not an http or https address";
    return response;
  }
  if (stop && stop->load(std::memory_order_acquire)) {
    response.error = "stopped";
    return response;
  }
  // "Name: value" lines as the fetch's name, value pairs, ended by a null.
  std::vector<std::string> parts;
  for (const std::string& header : request.headers) {
    const auto colon = header.find(':');
    if (colon == std::string::npos) continue;
    const auto valueStart = header.find_first_not_of(' ', colon + 1);
    parts.push_back(header.substr(0, colon));
    parts.push_back(valueStart == std::string::npos ? std::string() : header.substr(valueStart));
  }
  std::vector<const char*> headerArray;
  for (const std::string& part : parts)
    headerArray.push_back(part.c_str());
  headerArray.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, request.postBody.empty() ? "GET" : "POST");
  attr.attributes =
      EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutMs);
  attr.requestHeaders = headerArray.data();
  if (!request.postBody.empty()) {
    attr.requestData = request.postBody.data();
    attr.requestDataSize = request.postBody.size();
  }
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
  if (fetch == nullptr) {
    response.error = "the browser could not start the request";
    return response;
  }
  if (stop && stop->load(std::memory_order_acquire)) {
    response.error = "stopped";
  } else if (fetch->status == 0) {
    // The browser names no reason: the network, the address or its cross-origin rules.
    response.error = "the browser could not fetch the address";
  } else if (fetch->numBytes > request.maxBodyBytes) {
    response.error = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  } else {
    response.transferred = true;
    response.status = fetch->status;
    response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    response.retryAfterSeconds = RetryAfterSeconds(fetch);
  }
  emscripten_fetch_close(fetch);
  return response;
}

#endif
