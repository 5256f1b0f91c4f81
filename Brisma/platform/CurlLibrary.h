#pragma once

#include <QString>
#include <curl/curl.h>

// libcurl, loaded the first time a mail is sent or a link is shortened: it brings some thirty
// libraries with it, and most runs use neither. Only its headers are compiled in; the functions
// come from the shared library at run time.
struct CurlApi
{
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

class CurlLibrary
{
public:
    // The functions, loaded and initialised once (from any thread); null when the library is
    // missing, with the reason in errorString().
    static const CurlApi *api();
    static QString errorString();
    // Whether this process has loaded it (the start-up tests keep it out of a plain start).
    static bool isLoaded();
};
