#pragma once

#include "SharedValues/SharedValueStore.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

#include "TestSupport.h"

// Every case starts with empty user folders and a process-wide store that has forgotten them.
class FileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    static void writeFile(const QString& path, const QByteArray& contents)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static int fileMode(const QString& path)
    {
        struct stat status { };
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }
};
