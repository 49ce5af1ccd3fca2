/*
 * Builds the program's help and support URLs from the host, mailbox and project constants. Each
 * accessor builds its URL once, on the first call, into a function-local static and returns it by
 * value after that.
 */
#include "shell/HelpLinks.h"

#include <QString>

namespace nookly::helpLinks {

namespace {
QUrl onHost(const char *host, const char *path)
{
    // This is plain concatenation, so each path must begin with a slash and each host must end
    // without one.
    return QUrl(QString::fromLatin1(host) + QString::fromLatin1(path));
}
} // namespace

QUrl documentation()
{
    static const QUrl link = onHost(webHost, "/nookly/docs/");
    return link;
}

QUrl productPage()
{
    static const QUrl link = onHost(webHost, "/nookly/");
    return link;
}

QUrl companyWebsite()
{
    static const QUrl link = onHost(webHost, "/");
    return link;
}

QUrl privacyPolicy()
{
    static const QUrl link = onHost(legalHost, "/nookly/privacy/");
    return link;
}

QUrl supportMail()
{
    static const QUrl link(QStringLiteral("mailto:") + QString::fromLatin1(supportMailbox));
    return link;
}

QUrl tracerProject()
{
    static const QUrl link(QString::fromLatin1(tracerProjectPage));
    return link;
}

} // namespace nookly::helpLinks
