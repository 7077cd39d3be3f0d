// SPDX-License-Identifier: MIT
#include "info/CurlTransfer.h"

#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace orb::curl {
namespace {

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// Frees the whole header list through its first node, so an Slist must always hold the list's
// head.
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// Seconds curl may spend setting up the connection; after that only the stall rule below limits a
// transfer's length.
constexpr long connectTimeoutSeconds = 15;
constexpr long stallSeconds = 30;  // abort when under 1 byte/s for this long

// The user's proxy exceptions, with loopback always among them.
QByteArray noProxyList()
{
    QByteArray list = qgetenv("no_proxy");
    if (list.isEmpty())
        list = qgetenv("NO_PROXY");
    if (!list.isEmpty())
        list += ',';
    return list + "127.0.0.1,localhost,::1";
}

void setCommon(CURL* h, const QByteArray& url, const QByteArray& noProxy, Proxy proxy)
{
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Keeps libcurl from using signals for its timeouts, so the process's own signal handling is
    // left alone.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    // With LOW_SPEED_TIME: a transfer averaging under 1 byte per second for stallSeconds seconds
    // is aborted.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    // An empty CURLOPT_PROXY turns off every proxy, including one named in the environment; with
    // Proxy::System curl uses the environment's proxy except for hosts in noProxy.
    if (proxy == Proxy::None)
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    else
        curl_easy_setopt(h, CURLOPT_NOPROXY, noProxy.constData());
}

// Collects an HTTP body; maxBytes caps the total kept.
struct MemorySink {
    QByteArray data;
    qint64 maxBytes;
};

size_t writeToMemory(char* ptr, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    const size_t n = size * count;
    // The chunk that would cross the cap is refused whole, not cut. Example: maxBytes 100, 90
    // held, 20 arriving gives 110 > 100, so 0 is returned, curl stops with a write error and
    // httpGet leaves outcome NotOpened.
    if (sink->data.size() + static_cast<qint64>(n) > sink->maxBytes)
        return 0;  // makes curl fail the transfer
    sink->data.append(ptr, static_cast<qsizetype>(n));
    return n;
}

// Writes to a device, turning CR LF into LF in ASCII mode; a CR at the end
// of one chunk waits for the next.
struct DeviceSink {
    QIODevice& out;
    bool ascii;
    qint64 maxBytes;
    // Bytes handed to put so far, counted after CR LF conversion.
    qint64 written = 0;
    // The previous chunk ended in a CR that has been neither written nor dropped yet.
    bool pendingCr = false;
    // Set once the cap is passed or the device writes short; ftpGet then reports failure.
    bool failed = false;

    bool put(const char* p, qint64 n)
    {
        // Counting before writing means the chunk that crosses maxBytes is never written.
        written += n;
        if (written > maxBytes || out.write(p, n) != n) {
            failed = true;
            return false;
        }
        return true;
    }
    bool feed(const char* p, size_t n)
    {
        if (!ascii)
            return put(p, static_cast<qint64>(n));
        QByteArray converted;
        // At most n + 1 bytes: a CR held from the last chunk may be put back in front.
        converted.reserve(static_cast<qsizetype>(n) + 1);
        for (size_t i = 0; i < n; ++i) {
            const char c = p[i];
            // Trace: chunk "a\r" writes "a" and holds the CR; next chunk "\nb" drops the CR before
            // '\n' and writes "\nb", giving "a\nb". A CR followed by anything else is written
            // back.
            if (pendingCr) {
                pendingCr = false;
                if (c != '\n')
                    converted.append('\r');
            }
            if (c == '\r')
                pendingCr = true;
            else
                converted.append(c);
        }
        return put(converted.constData(), converted.size());
    }
    // A stream ending in CR had that CR held back; it is written as it is.
    bool finish() { return !pendingCr || put("\r", 1); }
};

size_t writeToDevice(char* ptr, size_t size, size_t count, void* user)
{
    const size_t n = size * count;
    // Returning anything but n makes curl abort the transfer.
    return static_cast<DeviceSink*>(user)->feed(ptr, n) ? n : 0;
}

}  // namespace

HttpResult httpGet(const HttpRequest& request)
{
    HttpResult result;
    Easy h(curl_easy_init());
    if (!h) {
        // libcurl could not make a handle: distinct from a failed transfer, which keeps NotOpened.
        result.outcome = HttpResult::Outcome::NoHandle;
        return result;
    }
    const QByteArray url = request.url.toUtf8();
    const QByteArray agent = request.agent.toUtf8();
    const QByteArray noProxy = noProxyList();
    setCommon(h.get(), url, noProxy, request.proxy);
    // Only http and https are allowed, at the start and after each redirect, and at most five
    // redirects are followed.
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h.get(), CURLOPT_USERAGENT, agent.constData());
    Slist headers;
    if (request.noCache) {
        // curl_slist_append returns the list's head; release hands the current list over so the
        // unique_ptr does not free it, and reset takes back the new head. headers lives until
        // return because curl reads the list during perform.
        headers.reset(curl_slist_append(nullptr, "Cache-Control: no-cache"));
        headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
        curl_easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers.get());
    }
    MemorySink sink{{}, request.maxBytes};
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &writeToMemory);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &sink);
    // Any curl failure (connection, redirect limit, size cap, stall) leaves outcome NotOpened and
    // body empty; an HTTP error status is not a failure here.
    if (curl_easy_perform(h.get()) != CURLE_OK)
        return result;
    result.outcome = HttpResult::Outcome::Ok;
    result.body = std::move(sink.data);
    return result;
}

bool ftpGet(const FtpRequest& request, QIODevice& out)
{
    Easy h(curl_easy_init());
    if (!h)
        return false;
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(request.host);
    url.setPort(request.port);
    url.setPath(QLatin1Char('/') + request.remoteName);
    if (!url.isValid() || request.remoteName.isEmpty())
        return false;
    const QByteArray encoded = url.toEncoded();
    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();
    // FTP always bypasses proxies, so no exception list is needed.
    setCommon(h.get(), encoded, {}, Proxy::None);
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h.get(), CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h.get(), CURLOPT_TRANSFERTEXT, request.ascii ? 1L : 0L);
    // Lets curl refuse early a file whose announced size exceeds the cap; the sink's count still
    // stops a server that announces no size or sends more.
    curl_easy_setopt(h.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    DeviceSink sink{out, request.ascii, request.maxBytes};
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &writeToDevice);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &sink);
    // finish runs only after a complete transfer with no sink failure, so a held final CR is
    // written only then.
    return curl_easy_perform(h.get()) == CURLE_OK && !sink.failed && sink.finish();
}

}  // namespace orb::curl
