#include <curl/curl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool CurlLoaded() {
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

// Nothing else in this program makes a transfer, so the first call here is the first call.
TEST(CurlOnDemandTest, LoadsTheLibraryAtTheFirstCallAndForwardsEveryArgumentKind) {
  EXPECT_FALSE(CurlLoaded()) << "libcurl is loaded before any transfer asked for it";
  CURL* easy = curl_easy_init();
  ASSERT_NE(easy, nullptr);
  EXPECT_TRUE(CurlLoaded());

  // One option of each argument kind; a wrongly read argument is refused or crashes.
  EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_URL, "http://127.0.0.1:1/"), CURLE_OK);
  EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L), CURLE_OK);
  EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(1 << 20)),
            CURLE_OK);
  auto write = +[](char*, size_t size, size_t count, void*) { return size * count; };
  EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write), CURLE_OK);
  EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, -2L), CURLE_BAD_FUNCTION_ARGUMENT);

  char* url = nullptr;
  ASSERT_EQ(curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url), CURLE_OK);
  ASSERT_NE(url, nullptr);
  EXPECT_STREQ(url, "http://127.0.0.1:1/");
  long status = -1;
  EXPECT_EQ(curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), CURLE_OK);
  EXPECT_EQ(status, 0);
  EXPECT_STRNE(curl_easy_strerror(CURLE_OK), "");
  curl_easy_cleanup(easy);

  curl_slist* list = curl_slist_append(nullptr, "Accept: */*");
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->data, "Accept: */*");
  curl_slist_free_all(list);
}

}  // namespace
