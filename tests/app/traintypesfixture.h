#pragma once

#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A TOVMain on a temporary copy of the bundled configuration, with every box
// recorded.
class TTrainTypesFixture : public ::testing::Test {
protected:
    TTrainTypesFixture()
    {
        Path = WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        Main = std::make_unique<TOVMain>(Path);
    }

    // Replaces the value of the first line "key=..." of the file.
    void SetLine(const QByteArray &key, const QByteArray &value)
    {
        QByteArray bytes = ReadFileBytes(Path);
        const qsizetype at = bytes.indexOf("\n" + key + "=");
        ASSERT_GE(at, 0) << key.constData();
        const qsizetype end = bytes.indexOf("\r\n", at + 1);
        bytes.replace(at + 1, end - at - 1, key + "=" + value);
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), bytes);
    }

    QTemporaryDir Dir;
    QString Path;
    TScriptedDialogs Boxes;
    std::unique_ptr<TOVMain> Main;
};
