/*
 * Carries out one HTTP request from start to end on the calling thread. PerformHttp sets up a
 * libcurl easy handle and drives it through a multi handle in short steps, so that it can look at
 * the stop flag between them. The answer arrives through Write, which fills the response body and
 * notes in Sink when the limit is passed. In the page build only the address check is compiled
 * here.
 */
#include "ads/HttpTransfer.h"

// The page speaks through the browser's fetch instead (HttpTransferBrowser.cpp).
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

#ifndef __EMSCRIPTEN__
void GlobalInit() {
  // Several worker threads may make their first request together; call_once lets one of them
  // initialise libcurl while the others wait.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::string* body;
  std::size_t limit;
  bool overflow = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  // A block that does not fit is refused whole. With a limit of 65536 and 60000 bytes held, 8000
  // more would make 68000, so nothing of it is appended; filling the limit exactly is allowed.
  if (sink->body->size() + bytes > sink->limit) {
    sink->overflow = true;
    return 0;  // ends the transfer with a write error
  }
  sink->body->append(data, bytes);
  return bytes;
}
#endif

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The length test comes first because std::equal reads as many characters of text as prefix has.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool IsHttpAddress(std::string_view address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

#ifndef __EMSCRIPTEN__
HttpResponse PerformHttp(const HttpRequest& request, const std::atomic<bool>* stop) {
  HttpResponse response;
  if (!IsHttpAddress(request.url)) {
    response.error = "not an http or https address";
    return response;
  }
  GlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                              curl_multi_cleanup);
  if (!easy || !multi) {
    response.error = "libcurl could not start";
    return response;
  }
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  curl_slist* list = nullptr;
  for (const std::string& header : request.headers) {
    curl_slist* longer = curl_slist_append(list, header.c_str());
    // A failed append leaves the old list intact, so it must not be overwritten with the null.
    if (longer == nullptr) break;  // out of memory: the headers so far
    list = longer;
  }
  headers.reset(list);
  Sink sink{&response.body, request.maxBodyBytes};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, request.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  // This ends the transfer early when the server announces too large a size; Write catches an
  // answer whose length was not announced.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  // Keeps libcurl from using signals, which do not go well with worker threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // This machine itself is never reached through a proxy; the player's own exceptions still hold.
  std::string noProxy = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* more = std::getenv(name); more != nullptr && *more != '\0') {
      noProxy += std::string(",") + more;
      break;
    }
  }
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "upmerge/" UPMERGE_VERSION);
  if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  if (!request.postBody.empty()) {
    // libcurl does not copy this body; the request outlives the transfer because the call blocks.
    // The explicit size lets the body contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.postBody.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.postBody.size()));
  }

  curl_multi_add_handle(multi.get(), e);
  int running = 1;
  CURLcode result = CURLE_OK;
  bool stopped = false;
  while (running > 0) {
    // Looked at before the first step too, so a flag that is already set sends nothing. The poll
    // below waits at most 100 ms, which bounds how late a stop is noticed.
    if (stop && stop->load(std::memory_order_acquire)) {
      stopped = true;
      break;
    }
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
  int left = 0;
  // The result must be read before the handle is removed, since removing it invalidates the
  // message.
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  curl_multi_remove_handle(multi.get(), e);

  if (stopped) {
    response.error = "stopped";
    response.body.clear();
    return response;
  }
  // Tested before the general error, as a refusal by Write would otherwise be reported as a mere
  // write error.
  if (sink.overflow || result == CURLE_FILESIZE_EXCEEDED) {
    response.error = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    response.body.clear();
    return response;
  }
  if (result != CURLE_OK) {
    response.error = curl_easy_strerror(result);
    response.body.clear();
    return response;
  }
  // An error status such as 404 gets here as well, with its body kept; Ok() tells it from a
  // success.
  response.transferred = true;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
  curl_off_t retryAfter = -1;
  // libcurl gives 0 when the header is absent, so the default of -1 then stays.
  if (curl_easy_getinfo(e, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0) {
    response.retryAfterSeconds = static_cast<long>(retryAfter);
  }
  return response;
}
#endif
