/*
 * Lists the About panel's credit runs in display order. Translated runs go through text(); the
 * separators, line breaks and the package name are literal strings.
 */
#include "shell/AboutCredits.h"

#include "platform/Text.h"
#include "shell/HelpLinks.h"

namespace nookly {

QList<CreditRun> aboutCredits()
{
    // AboutPanel turns each newline into a break, so two of them leave a blank line.
    const QString lines2 = QStringLiteral("\n\n");
    const QString separator = QStringLiteral(" · ");
    return {
        {text("在真实菜单栏中预览、比较与导出图标。"), {}, false},
        {lines2, {}, false},
        {text("产品主页"), helpLinks::productPage(), false},
        {separator, {}, false},
        {text("联系支持"), helpLinks::supportMail(), false},
        {lines2, {}, false},
        {text("开源"), {}, true},
        {QStringLiteral("\n"), {}, false},
        {QStringLiteral("ombrel"), helpLinks::tracerProject(), false},
        {separator + QString::fromLatin1(tracerLicences), {}, false},
    };
}

} // namespace nookly
