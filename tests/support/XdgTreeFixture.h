#pragma once

#include "TestSupport.h"

#include "Platform/Desktop/XdgDesktop.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

// A private XDG tree: desktop entries in the user's and in one system data folder, mimeapps.list files in
// the user's and one system config folder, and a folder of sample files. Programs that the desktop would
// start are recorded instead.
class XdgTreeFixture : public ::testing::Test {
protected:
    struct Launch {
        QString program;
        QStringList arguments;
        bool operator==(const Launch&) const = default;
    };

    void SetUp() override
    {
        TestSupport::resetUserFolders();
        const QString root = TestSupport::temporaryHome() + QStringLiteral("/xdg");
        QDir(root).removeRecursively();
        m_systemData = root + QStringLiteral("/system-data");
        m_systemConfig = root + QStringLiteral("/system-config");
        m_files = root + QStringLiteral("/files");
        for (const QString& folder : { m_systemData, m_systemConfig, m_files }) {
            QDir().mkpath(folder);
        }
        // The MIME database is found through the data folders too: keep the system's.
        QFile::link(QStringLiteral("/usr/share/mime"), m_systemData + QStringLiteral("/mime"));
        qputenv("XDG_DATA_DIRS", m_systemData.toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_systemConfig.toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    XdgDesktop::Launcher recordingLauncher()
    {
        return XdgDesktop::Launcher{
            [this](const QString& program, const QStringList& arguments) {
                launches.append(Launch{ program, arguments });
                return launcherSucceeds;
            },
            [this](const QUrl& url) {
                openedURLs.append(url);
                return true;
            },
        };
    }

    static QString userApplications()
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    }
    QString systemApplications() const { return m_systemData + QStringLiteral("/applications"); }
    static QString userConfig() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }
    QString systemConfig() const { return m_systemConfig; }

    // An application entry that opens files of the given types ("" for none), with extra lines appended.
    static QByteArray application(const QString& name, const QString& mimeTypes, const QString& extra = QString())
    {
        QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %F\n")
                           .arg(name, name.toLower().remove(u' '));
        if (!mimeTypes.isEmpty()) {
            text += QStringLiteral("MimeType=%1\n").arg(mimeTypes);
        }
        return (text + extra).toUtf8();
    }

    static QString write(const QString& path, const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(contents);
        return path;
    }

    static void writeUserEntry(const QString& relativePath, const QByteArray& contents)
    {
        write(userApplications() + u'/' + relativePath, contents);
    }

    // A user application entry for the types ("" for none), with extra lines appended.
    static void writeApplication(
        const QString& relativePath, const QString& name, const QString& types, const QString& extra = QString())
    {
        writeUserEntry(relativePath, application(name, types, extra));
    }

    static void writeUserMimeApps(const QByteArray& contents)
    {
        write(userConfig() + QStringLiteral("/mimeapps.list"), contents);
    }

    // Sample files whose types the MIME database tells by their contents.
    QString textFile(const QString& name = QStringLiteral("notes.txt"))
    {
        return write(m_files + u'/' + name, "Plain words on a line.\n");
    }

    QString htmlFile()
    {
        return write(m_files + QStringLiteral("/page.html"), "<!DOCTYPE html>\n<html><body>Hi</body></html>\n");
    }

    QString pngFile(const QString& name = QStringLiteral("picture.png"))
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = m_files + u'/' + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // An image file of one colour to name as an entry's Icon.
    QString iconFile(const QString& name, QSize size, Qt::GlobalColor color = Qt::blue)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = m_files + u'/' + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString filesFolder() const { return m_files; }

    static QStringList ids(const QList<DesktopApplication>& applications)
    {
        QStringList result;
        for (const DesktopApplication& application : applications) {
            result.append(application.desktopId);
        }
        return result;
    }

    QList<Launch> launches;
    QList<QUrl> openedURLs;
    bool launcherSucceeds = true;

private:
    QString m_systemData;
    QString m_systemConfig;
    QString m_files;
};
