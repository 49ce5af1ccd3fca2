#pragma once

#include <QUrl>

namespace nookly::helpLinks {

// The maker's addresses, in one place. The hosts and the mailbox are our own placeholders until
// the real ones are known; the paths are fixed.
inline constexpr const char *webHost = "https://www.example.org";
inline constexpr const char *legalHost = "https://legal.example.org";
inline constexpr const char *supportMailbox = "support@example.org";
inline constexpr const char *tracerProjectPage = "https://code.example.org/ombrel/ombrel";

QUrl documentation();  // webHost + "/nookly/docs/"
QUrl productPage();    // webHost + "/nookly/"
QUrl companyWebsite(); // webHost + "/"
QUrl privacyPolicy();  // legalHost + "/nookly/privacy/"
QUrl supportMail();    // "mailto:" + supportMailbox
QUrl tracerProject();  // tracerProjectPage

} // namespace nookly::helpLinks
