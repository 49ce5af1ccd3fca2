#pragma once

#include "library/NooklyModel.h"
#include "library/SessionStore.h"
#include "support/TestEnvironment.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nookly::test::model {

// A model test with a folder of its own for the icon files it writes, and no preferences or
// session history left from another test.
class LibraryFolderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        clearPreferences();
        saveSessions({});
    }

    QString path(const QString &relative) const { return dir.path() + u'/' + relative; }
    // The candidates' files, relative to the folder, in list order.
    QStringList names(const NooklyModel &model) const
    {
        QStringList result;
        for (const IconCandidate &c : model.candidates())
            result.append(c.url.toLocalFile().mid(dir.path().size() + 1));
        return result;
    }

    QTemporaryDir dir;
};

} // namespace nookly::test::model
