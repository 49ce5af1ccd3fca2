#include "platform/DecoderProcess.h"

#include "platform/FdTransfer.h"
#include "platform/HelperFiles.h"
#include "platform/SvgSanitizer.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace nookly {

namespace {

// A PDF made of an SVG is a few times the SVG at most; this bounds what the application
// accepts from the decoder before it allocates.
constexpr quint64 maxAnswerBlockBytes = quint64(svgsanitizer::maxUnpackedBytes) * 4;
// The answer byte the decoder sends once it is up.
constexpr char readyByte = 'R';

qint64 now()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

bool waitFor(int fd, short events, qint64 deadline)
{
    for (;;) {
        const qint64 left = deadline - now();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

} // namespace

DecoderProcess::DecoderProcess(QString program, Limits limits) : program_(std::move(program)), limits_(limits)
{
}

DecoderProcess::~DecoderProcess()
{
    const std::lock_guard lock(mutex_);
    stop();
}

QString DecoderProcess::defaultProgram()
{
    return helperFilePath(QStringLiteral("nookly-decoder"));
}

int DecoderProcess::starts() const
{
    const std::lock_guard lock(mutex_);
    return starts_;
}

pid_t DecoderProcess::processId() const
{
    const std::lock_guard lock(mutex_);
    return pid_;
}

bool DecoderProcess::start()
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The decoder talks on its standard input; dup2 clears close-on-exec on the copy.
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    const QByteArray program = QFile::encodeName(program_);
    const QByteArray memory = QByteArray::number(limits_.memoryBytes);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(memory.constData()), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        return false;
    }
    pid_ = pid;
    fd_ = pair[0];
    ++starts_;
    char ready = 0;
    if (!receive(&ready, 1, now() + limits_.startTimeoutMs) || ready != readyByte) {
        stop();
        return false;
    }
    return true;
}

void DecoderProcess::stop()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

bool DecoderProcess::send(const QByteArray &bytes, qint64 deadline)
{
    return transferFully(size_t(bytes.size()), [&](size_t done, size_t left) -> ssize_t {
        if (!waitFor(fd_, POLLOUT, deadline))
            return 0;
        return ::send(fd_, bytes.constData() + done, left, MSG_NOSIGNAL | MSG_DONTWAIT);
    });
}

bool DecoderProcess::receive(char *into, size_t size, qint64 deadline)
{
    return transferFully(size, [&](size_t done, size_t left) -> ssize_t {
        if (!waitFor(fd_, POLLIN, deadline))
            return 0;
        return ::recv(fd_, into + done, left, MSG_DONTWAIT);
    });
}

std::optional<vectorexamination::Examination> DecoderProcess::readAnswer(qint64 deadline)
{
    using vectorexamination::Verdict;
    const auto value = [&](auto &v) { return receive(reinterpret_cast<char *>(&v), sizeof v, deadline); };
    const auto block = [&](QByteArray &into) {
        quint64 size = 0;
        if (!value(size) || size > maxAnswerBlockBytes)
            return false;
        into.resize(qsizetype(size));
        return receive(into.data(), size, deadline);
    };
    quint32 verdict = 0;
    double width = 0, height = 0;
    quint8 hasPdf = 0;
    vectorexamination::Examination answer;
    QByteArray pdf;
    if (!value(verdict) || verdict > quint32(Verdict::svg) || !value(width) || !value(height) ||
        !block(answer.drawn) || !value(hasPdf) || !block(pdf))
        return std::nullopt;
    // Sizes are checked as any input would be: the decoder has just read a hostile file.
    const auto usable = [](double side) { return std::isfinite(side) && side >= 0 && side <= 1e9; };
    const bool vector = verdict == quint32(Verdict::pdf) || verdict == quint32(Verdict::svg);
    if (vector && (!usable(width) || !usable(height)))
        return std::nullopt;
    answer.verdict = Verdict(verdict);
    answer.size = QSizeF(width, height);
    if (hasPdf)
        answer.svgAsPdf = std::move(pdf);
    return answer;
}

std::optional<vectorexamination::Examination> DecoderProcess::examine(const QByteArray &bytes,
                                                                      const QString &formatHint)
{
    const vectorexamination::Examination refused;
    const std::lock_guard lock(mutex_);
    const bool wasRunning = fd_ >= 0;
    if (!wasRunning && !start())
        return std::nullopt;
    const QByteArray request = vectorexamination::encodeRequest(bytes, formatHint);
    qint64 deadline = now() + limits_.answerTimeoutMs;
    if (!send(request, deadline)) {
        // A decoder that ended while idle (killed from outside) refuses the request before it
        // has seen the file: the file gets a fresh decoder, once. A fresh decoder that takes
        // the request no further has been stopped by the file.
        stop();
        if (!wasRunning || !start())
            return wasRunning ? std::nullopt : std::optional(refused);
        deadline = now() + limits_.answerTimeoutMs;
        if (!send(request, deadline)) {
            stop();
            return refused;
        }
    }
    std::optional<vectorexamination::Examination> answer = readAnswer(deadline);
    if (!answer) {
        stop(); // hung, crashed or out of memory: the next file gets a fresh decoder
        return refused;
    }
    return answer;
}

} // namespace nookly
