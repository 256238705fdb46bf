#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <unistd.h>

// What the process writes to stdout or stderr while this lives goes to a file instead, so a
// test can read what dtuctl's console printed.
class CapturedStream
{
public:
    explicit CapturedStream(FILE *stream) : stream_(stream), file_(std::tmpfile())
    {
        std::fflush(stream_);
        saved_ = ::dup(::fileno(stream_));
        if (file_)
            ::dup2(::fileno(file_), ::fileno(stream_));
    }
    ~CapturedStream()
    {
        std::fflush(stream_);
        if (saved_ >= 0) {
            ::dup2(saved_, ::fileno(stream_));
            ::close(saved_);
        }
        if (file_)
            std::fclose(file_);
    }
    CapturedStream(const CapturedStream &) = delete;
    CapturedStream &operator=(const CapturedStream &) = delete;

    // Everything written so far, as UTF-8.
    QString text() const
    {
        std::fflush(stream_);
        if (!file_)
            return QString();
        QByteArray bytes;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(::fileno(file_), buffer, sizeof buffer, at);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
            at += n;
        }
        return QString::fromUtf8(bytes);
    }

private:
    FILE *stream_;
    FILE *file_;
    int saved_ = -1;
};
