// libcurl's functions, with libcurl itself loaded by the first call. Linked in its place: the
// library and the two dozen it pulls in (TLS, SSH, LDAP, Kerberos, ...) cost about 6 MB of
// resident memory from the start, and a game without a remote configuration or an analytics
// upload address never makes a transfer. A library that cannot be loaded fails every call the
// way libcurl reports failure (no handle, CURLE_FAILED_INIT).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

// The library this build was compiled against, by its stable name.
constexpr const char* kLibrary = "libcurl.so.4";

struct Curl {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  CURLM* (*multiInit)() = nullptr;
  CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
  CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned int, int, int*) = nullptr;
  CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
  CURLMcode (*multiCleanup)(CURLM*) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
  bool loaded = false;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

const Curl& Library() {
  static Curl curl;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    Curl found;
    found.loaded = Bind(library, "curl_global_init", found.globalInit) &&
                   Bind(library, "curl_easy_init", found.easyInit) &&
                   Bind(library, "curl_easy_setopt", found.easySetopt) &&
                   Bind(library, "curl_easy_getinfo", found.easyGetinfo) &&
                   Bind(library, "curl_easy_cleanup", found.easyCleanup) &&
                   Bind(library, "curl_easy_strerror", found.easyStrerror) &&
                   Bind(library, "curl_multi_init", found.multiInit) &&
                   Bind(library, "curl_multi_add_handle", found.multiAddHandle) &&
                   Bind(library, "curl_multi_remove_handle", found.multiRemoveHandle) &&
                   Bind(library, "curl_multi_perform", found.multiPerform) &&
                   Bind(library, "curl_multi_poll", found.multiPoll) &&
                   Bind(library, "curl_multi_info_read", found.multiInfoRead) &&
                   Bind(library, "curl_multi_cleanup", found.multiCleanup) &&
                   Bind(library, "curl_slist_append", found.slistAppend) &&
                   Bind(library, "curl_slist_free_all", found.slistFreeAll);
    if (found.loaded) {
      curl = found;
    } else {
      dlclose(library);
    }
  });
  return curl;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  const Curl& curl = Library();
  return curl.loaded ? curl.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
  const Curl& curl = Library();
  return curl.loaded ? curl.easyInit() : nullptr;
}

// The option's number says the type of its one argument, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  const Curl& curl = Library();
  if (!curl.loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = curl.easySetopt(handle, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = curl.easySetopt(handle, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    // Function pointers travel as they came; any function pointer type holds them.
    result = curl.easySetopt(handle, option, va_arg(args, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = curl.easySetopt(handle, option, va_arg(args, curl_off_t));
  } else {
    result = curl.easySetopt(handle, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

// Every kind of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  const Curl& curl = Library();
  if (!curl.loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);
  va_end(args);
  return curl.easyGetinfo(handle, info, out);
}

void curl_easy_cleanup(CURL* handle) {
  const Curl& curl = Library();
  if (curl.loaded) curl.easyCleanup(handle);
}

const char* curl_easy_strerror(CURLcode code) {
  const Curl& curl = Library();
  return curl.loaded ? curl.easyStrerror(code) : "libcurl could not be loaded";
}

CURLM* curl_multi_init() {
  const Curl& curl = Library();
  return curl.loaded ? curl.multiInit() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  const Curl& curl = Library();
  return curl.loaded ? curl.multiAddHandle(multi, easy) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  const Curl& curl = Library();
  return curl.loaded ? curl.multiRemoveHandle(multi, easy) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  const Curl& curl = Library();
  return curl.loaded ? curl.multiPerform(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                          int* ready) {
  const Curl& curl = Library();
  return curl.loaded ? curl.multiPoll(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  const Curl& curl = Library();
  return curl.loaded ? curl.multiInfoRead(multi, left) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  const Curl& curl = Library();
  return curl.loaded ? curl.multiCleanup(multi) : CURLM_INTERNAL_ERROR;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  const Curl& curl = Library();
  return curl.loaded ? curl.slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  const Curl& curl = Library();
  if (curl.loaded) curl.slistFreeAll(list);
}

}  // extern "C"
