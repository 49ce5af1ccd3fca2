#pragma once

#include <QString>

#include <exception>

namespace nookly {

// A failure that reaches the user: file errors of the writer and the vectoriser's errors are
// thrown as this and shown by their description.
class Error : public std::exception {
  public:
    explicit Error(QString description) : description_(std::move(description)), utf8_(description_.toUtf8())
    {
    }
    const QString &localizedDescription() const noexcept { return description_; }
    const char *what() const noexcept override { return utf8_.constData(); }

  private:
    QString description_;
    QByteArray utf8_;
};

} // namespace nookly
