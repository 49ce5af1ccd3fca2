#pragma once

#include "platform/VectorExamination.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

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
        // Vetting a good icon takes about a millisecond; two seconds is far beyond any real
        // icon and short enough that an add never seems to hang.
        int answerTimeoutMs = 2000;
        // Starting a Qt program with its fonts, on a loaded machine.
        int startTimeoutMs = 10000;
        // The decoder's address space (setrlimit RLIMIT_AS): the decoder with Qt and its fonts
        // maps about 160 MB; 1 GB leaves room for any real icon (and the 128 MB a single
        // bitmap may take) and stops a bomb well before the machine feels it.
        quint64 memoryBytes = quint64(1) << 30;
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
    std::optional<vectorexamination::Examination> examine(const QByteArray &bytes, const QString &formatHint);

    // How many times the decoder process has been started, and the running one's process id
    // (-1 when none).
    int starts() const;
    pid_t processId() const;

  private:
    bool start();
    void stop();
    bool send(const QByteArray &bytes, qint64 deadline);
    bool receive(char *into, size_t size, qint64 deadline);
    std::optional<vectorexamination::Examination> readAnswer(qint64 deadline);

    const QString program_;
    const Limits limits_;
    mutable std::mutex mutex_;
    pid_t pid_ = -1;
    int fd_ = -1;
    int starts_ = 0;
};

} // namespace nookly
