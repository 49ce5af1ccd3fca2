#pragma once

#include "platform/VectorExamination.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

#include <ctime>

#include <sys/types.h>

namespace nookly {

// The separate process in which untrusted vector files are opened and drawn before the
// application trusts them. A PDF whose page tree loops keeps its parser busy for ever, a file
// of a few kilobytes can ask for gigabytes, and a renderer may crash: here any of these ends
// the decoder, never the application, and the file gives no image.
//
// The decoder is the small program "nookly-decoder", installed beside the application (or in
// ../libexec/nookly). It is started on first use, kept between files (starting it costs far
// more than vetting one icon) and started again after a failure. One request at a time; callers
// on other threads wait their turn (DecoderPool keeps several for loads that run in parallel).
class DecoderProcess {
  public:
    struct Limits {
        // Processor time the decoder may spend on one file, counted on its own clock (all its
        // threads), not the wall's: a busy machine slows a file down but does not change what
        // it is allowed, so a file gets the same verdict under any load. Vetting a good icon
        // takes about a millisecond; two seconds is far beyond any real icon.
        int cpuTimeoutMs = 2000;
        // A decoder that waits rather than computes (it cannot, short of a fault) is given up
        // after this long on the wall's clock, loaded machine or not.
        int answerTimeoutMs = 30000;
        // Starting a Qt program with its fonts, on a loaded machine.
        int startTimeoutMs = 10000;
        // The decoder's address space (setrlimit RLIMIT_AS): the decoder with Qt and its fonts
        // maps about 160 MB; 1 GB leaves room for any real icon (and the 128 MB a single
        // bitmap may take) and stops a bomb well before the machine feels it.
        quint64 memoryBytes = quint64(1) << 30;
    };

    // How an examination ended when it gave no answer of the decoder's.
    enum class Failure {
        none,
        timedOut, // past its processor time (or the wall's backstop)
        crashed,  // the decoder ended, ran out of memory or answered garbage
    };

    DecoderProcess(QString program, Limits limits);
    ~DecoderProcess();
    DecoderProcess(const DecoderProcess &) = delete;
    DecoderProcess &operator=(const DecoderProcess &) = delete;

    // "nookly-decoder" where helperFilePath finds it.
    static QString defaultProgram();

    // The examination of the bytes. A file that keeps the decoder past its time, crashes it or
    // runs it out of memory is `rejected` like one that does not draw; the decoder is started
    // anew for the next file. None when the file could not be put to a decoder at all (it could
    // not be started): the file itself is then not to blame.
    // `failure`, when given, tells why a file was refused without an answer. `workingBytes`,
    // when given, is the memory the file may take beyond what the idle decoder holds: more runs
    // the decoder out of memory, which refuses the file.
    std::optional<vectorExamination::Examination> examine(const QByteArray &bytes, const QString &formatHint,
                                                          Failure *failure = nullptr,
                                                          quint64 workingBytes = 0);

    // From any thread: ends the decoder at once and starts none again, so that an application
    // that quits waits for no file. An examination under way ends refused.
    void close();

    // How many times the decoder process has been started, and the running one's process id
    // (-1 when none).
    int starts() const;
    pid_t processId() const;

  private:
    bool start();
    void stop();
    bool waitFor(short events, qint64 deadline);
    bool send(const QByteArray &bytes, qint64 deadline);
    bool receive(char *into, size_t size, qint64 deadline);
    std::optional<vectorExamination::Examination> readAnswer(qint64 deadline);
    qint64 cpuNanoseconds() const;

    const QString program_;
    const Limits limits_;
    // Held for a whole examination; `processMutex_` only while the process is started, signalled
    // or reaped, so that close() never waits for a file and never signals a reaped process id.
    mutable std::mutex mutex_;
    mutable std::mutex processMutex_;
    bool closed_ = false; // processMutex_
    pid_t pid_ = -1;      // written under both mutexes
    int fd_ = -1;
    int starts_ = 0;
    // The decoder's processor clock, and its reading when the file was sent (-1: not counting).
    clockid_t cpuClock_ = 0;
    qint64 cpuAtRequest_ = -1;
    bool timedOut_ = false;
};

} // namespace nookly
