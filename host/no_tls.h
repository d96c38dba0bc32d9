// Stand-ins for the TLS calls in a build without OpenSSL (the Windows build
// for now): no TLS context is ever made there, so none of these is reached.
#pragma once

struct ssl_st;
typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace orbela::host::no_tls {
constexpr int SSL_ERROR_ZERO_RETURN = 6;
inline int SSL_pending(SSL*) { return 0; }
inline int SSL_read(SSL*, void*, int) { return -1; }
inline int SSL_write(SSL*, const void*, int) { return -1; }
inline int SSL_get_error(SSL*, int) { return 0; }
inline void SSL_CTX_free(SSL_CTX*) {}
inline SSL* SSL_new(SSL_CTX*) { return nullptr; }
inline int SSL_set_fd(SSL*, long long) { return 0; }
inline int SSL_accept(SSL*) { return 0; }
inline int SSL_shutdown(SSL*) { return 0; }
inline void SSL_free(SSL*) {}
inline void ERR_clear_error() {}
}  // namespace orbela::host::no_tls
