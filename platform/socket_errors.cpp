/*
 * Turns errno values into Windows socket numbers through a single switch without any state.
 * Several system errors can share one Windows number, so the result cannot be turned back into the
 * original errno.
 */
#include "platform/socket_errors.h"

#include <cerrno>

namespace platform {

// For example ECONNREFUSED gives 10061, while 0 or an errno not listed falls to the default and
// comes back unchanged.
int winsockError(int systemError) {
    switch (systemError) {
    case EINTR:
        return wsa::kInterrupted;
    case EACCES:
    case EPERM:
        return wsa::kAccessDenied;
    case EFAULT:
        return wsa::kFault;
    case EINVAL:
        return wsa::kInvalidArgument;
    // The limit of the process and the limit of the whole system are reported alike.
    case EMFILE:
    case ENFILE:
        return wsa::kTooManySockets;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ, as on Linux they are equal and a repeated case
    // label is an error.
    case EWOULDBLOCK:
#endif
        return wsa::kWouldBlock;
    case EINPROGRESS:
        return wsa::kInProgress;
    case EALREADY:
        return wsa::kAlreadyInProgress;
    case ENOTSOCK:
    // A descriptor that is not open is reported like one that is no socket.
    case EBADF:
        return wsa::kNotSocket;
    case EDESTADDRREQ:
        return wsa::kDestinationRequired;
    case EMSGSIZE:
        return wsa::kMessageSize;
    case EPROTONOSUPPORT:
        return wsa::kProtocolNotSupported;
    case EAFNOSUPPORT:
        return wsa::kAddressFamilyNotSupported;
    case EADDRINUSE:
        return wsa::kAddressInUse;
    case EADDRNOTAVAIL:
        return wsa::kAddressNotAvailable;
    case ENETDOWN:
        return wsa::kNetworkDown;
    case ENETUNREACH:
        return wsa::kNetworkUnreachable;
    case ENETRESET:
        return wsa::kNetworkReset;
    case ECONNABORTED:
    case EPIPE: // a write after the connection was torn down
        return wsa::kConnectionAborted;
    case ECONNRESET:
        return wsa::kConnectionReset;
    case ENOBUFS:
    case ENOMEM:
        return wsa::kNoBuffers;
    case EISCONN:
        return wsa::kAlreadyConnected;
    case ENOTCONN:
        return wsa::kNotConnected;
    case ESHUTDOWN:
        return wsa::kShutdown;
    case ETIMEDOUT:
        return wsa::kTimedOut;
    case ECONNREFUSED:
        return wsa::kConnectionRefused;
    case EHOSTDOWN:
        return wsa::kHostDown;
    case EHOSTUNREACH:
        return wsa::kHostUnreachable;
    default:
        return systemError;
    }
}

} // namespace platform
