#include "platform/DecoderProcess.h"

#include "platform/FdTransfer.h"
#include "platform/HelperFiles.h"
#include "platform/SvgSanitizer.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace nookly {

namespace {

// A PDF made of an SVG is a few times the SVG at most; this bounds what the application
// accepts from the decoder before it allocates.
constexpr quint64 maxAnswerBlockBytes = quint64(svgSanitizer::maxUnpackedBytes) * 4;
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

// The decoder's private writable memory in bytes (its heap and anonymous mappings, not the
// libraries and fonts it maps from files), as now; 0 when it cannot be read.
quint64 dataBytes(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').first().toULongLong() * 1024;
    }
    return 0;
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
    {
        const std::lock_guard lock(processMutex_);
        if (closed_)
            return false;
    }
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
    {
        const std::lock_guard lock(processMutex_);
        pid_ = pid;
        if (closed_) // close() came while it started
            ::kill(pid, SIGKILL);
    }
    fd_ = pair[0];
    ++starts_;
    if (::clock_getcpuclockid(pid, &cpuClock_) != 0)
        cpuClock_ = 0;
    cpuAtRequest_ = -1;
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
    const std::lock_guard lock(processMutex_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

void DecoderProcess::close()
{
    // The process is reaped only under this mutex, so the id signalled is still the decoder's.
    const std::lock_guard lock(processMutex_);
    closed_ = true;
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
}

qint64 DecoderProcess::cpuNanoseconds() const
{
    timespec spent{};
    if (cpuClock_ == 0 || ::clock_gettime(cpuClock_, &spent) != 0)
        return -1;
    return qint64(spent.tv_sec) * 1000000000 + spent.tv_nsec;
}

bool DecoderProcess::waitFor(short events, qint64 deadline)
{
    // In short slices while a file is being examined, to read the decoder's processor time.
    constexpr qint64 sliceMs = 20;
    for (;;) {
        const qint64 left = deadline - now();
        if (left <= 0) {
            timedOut_ = cpuAtRequest_ >= 0;
            return false;
        }
        pollfd p{fd_, events, 0};
        const int n = ::poll(&p, 1, int(cpuAtRequest_ >= 0 ? std::min(left, sliceMs) : left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        const qint64 spent = cpuAtRequest_ >= 0 ? cpuNanoseconds() : -1;
        if (spent >= 0 && spent - cpuAtRequest_ > qint64(limits_.cpuTimeoutMs) * 1000000) {
            timedOut_ = true;
            return false;
        }
    }
}

bool DecoderProcess::send(const QByteArray &bytes, qint64 deadline)
{
    return transferFully(size_t(bytes.size()), [&](size_t done, size_t left) -> ssize_t {
        if (!waitFor(POLLOUT, deadline))
            return 0;
        return ::send(fd_, bytes.constData() + done, left, MSG_NOSIGNAL | MSG_DONTWAIT);
    });
}

bool DecoderProcess::receive(char *into, size_t size, qint64 deadline)
{
    return transferFully(size, [&](size_t done, size_t left) -> ssize_t {
        if (!waitFor(POLLIN, deadline))
            return 0;
        return ::recv(fd_, into + done, left, MSG_DONTWAIT);
    });
}

std::optional<vectorExamination::Examination> DecoderProcess::readAnswer(qint64 deadline)
{
    using vectorExamination::Verdict;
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
    vectorExamination::Examination answer;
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

std::optional<vectorExamination::Examination> DecoderProcess::examine(const QByteArray &bytes,
                                                                      const QString &formatHint,
                                                                      Failure *failure, quint64 workingBytes)
{
    const vectorExamination::Examination refused;
    const std::lock_guard lock(mutex_);
    Failure unused = Failure::none;
    Failure &why = failure ? *failure : unused;
    why = Failure::none;
    timedOut_ = false;
    cpuAtRequest_ = -1;
    // A decoder ended by close() says nothing about the file.
    const auto ended = [&]() -> std::optional<vectorExamination::Examination> {
        cpuAtRequest_ = -1;
        bool closed = false;
        {
            const std::lock_guard processLock(processMutex_);
            closed = closed_;
        }
        stop(); // hung, crashed or out of memory: the next file gets a fresh decoder
        if (closed)
            return std::nullopt;
        why = timedOut_ ? Failure::timedOut : Failure::crashed;
        return refused;
    };
    const bool wasRunning = fd_ >= 0;
    if (!wasRunning && !start())
        return std::nullopt;
    const QByteArray request = vectorExamination::encodeRequest(bytes, formatHint);
    qint64 deadline = 0;
    const auto begin = [&] {
        // The file may take `workingBytes` of memory beyond what the idle decoder holds (a soft
        // limit on its data; the address-space limit stays the backstop); without a figure, any.
        rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
        if (::prlimit(pid_, RLIMIT_DATA, nullptr, &limit) == 0) {
            const quint64 held = workingBytes > 0 ? dataBytes(pid_) : 0;
            limit.rlim_cur =
                held > 0 ? std::min<rlim_t>(held + workingBytes, limit.rlim_max) : limit.rlim_max;
            ::prlimit(pid_, RLIMIT_DATA, &limit, nullptr);
        }
        deadline = now() + limits_.answerTimeoutMs;
        cpuAtRequest_ = cpuNanoseconds();
    };
    begin();
    if (!send(request, deadline)) {
        // A decoder that ended while idle (killed from outside) refuses the request before it
        // has seen the file: the file gets a fresh decoder, once. A fresh decoder that takes
        // the request no further has been stopped by the file.
        if (!wasRunning)
            return ended();
        cpuAtRequest_ = -1;
        stop();
        if (!start())
            return std::nullopt;
        begin();
        if (!send(request, deadline))
            return ended();
    }
    std::optional<vectorExamination::Examination> answer = readAnswer(deadline);
    if (!answer)
        return ended();
    cpuAtRequest_ = -1;
    return answer;
}

} // namespace nookly
