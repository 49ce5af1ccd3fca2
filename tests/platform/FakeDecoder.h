#pragma once

// A stand-in for the decoder program, for the tests of how the application treats what a
// decoder does: one taken over by a hostile file, or one that works for a long time.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace nookly::test {

// Says it is ready, runs `work` (shell commands) and then sends `answer`, whatever it was asked.
// It talks on its standard input, a socket, and stays up until it is ended.
class FakeDecoder {
  public:
    explicit FakeDecoder(const QByteArray &answer, const QByteArray &work = {})
        // Beside the tests rather than in the temporary folder, which may forbid running programs.
        : dir_(QDir::currentPath() + QStringLiteral("/fake-decoder-XXXXXX"))
    {
        QFile answerFile(dir_.filePath(QStringLiteral("answer")));
        answerFile.open(QIODevice::WriteOnly);
        answerFile.write(answer);
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf R >&0\n" + work +
                     "\ncat \"$(dirname \"$0\")/answer\" >&0\nexec sleep 60\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString program() const { return dir_.filePath(QStringLiteral("nookly-decoder")); }

  private:
    QTemporaryDir dir_;
};

} // namespace nookly::test
