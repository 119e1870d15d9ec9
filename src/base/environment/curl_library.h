#pragma once
// libcurl opened on the first web request instead of at start-up: the library and the two dozen libraries it
// brings (TLS, HTTP/2, directory and Kerberos clients) would otherwise be loaded and relocated by every command,
// though only the web-service commands use them.
#include <curl/curl.h>

#include <string>

namespace tarvik {

// The functions of libcurl that the HTTP client calls.
struct TCurlLibrary {
  decltype(&curl_easy_init) EasyInit;
  decltype(&curl_easy_setopt) EasySetopt;
  decltype(&curl_easy_perform) EasyPerform;
  decltype(&curl_easy_getinfo) EasyGetinfo;
  decltype(&curl_easy_cleanup) EasyCleanup;
  decltype(&curl_easy_strerror) EasyStrerror;
  decltype(&curl_slist_append) SlistAppend;
  decltype(&curl_slist_free_all) SlistFreeAll;
};

// The library, opened and initialised once (thread-safe); nullptr, with why set to what failed, when it cannot be
// opened or lacks a function. It stays loaded until the process ends.
const TCurlLibrary* CurlLibrary(std::string& why);

}  // namespace tarvik
