/*
 * Ties libcurl's global set-up to one object's lifetime; clean-up runs only when the set-up
 * succeeded, so calls stay paired.
 */
#include "engine/net/curl_global.h"

#include <curl/curl.h>

#include "engine/core/log.h"

namespace engine::net {

CurlGlobal::CurlGlobal() {
  const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  ok_ = code == CURLE_OK;
  if (!ok_) Log::Error("[Net] curl_global_init failed: {}", curl_easy_strerror(code));
}

CurlGlobal::~CurlGlobal() {
  if (ok_) curl_global_cleanup();
}

}  // namespace engine::net
