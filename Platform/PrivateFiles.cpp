#include "Platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform {

bool makePrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // Made one level at a time with the mode given at creation, so none is ever open to others.
    QStringList missing;
    // Collects missing levels parent first: if only /a exists, /a/b/c gives /a/b, then /a/b/c. The
    // root is its own parent, which ends the climb.
    for (QString at = folder; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    // A failed mkdir is accepted when the folder exists by now, as when another process made it
    // meanwhile.
    for (const QString& dir : std::as_const(missing))
        if (!QDir().mkdir(dir, kPrivateFolderMode) && !QFileInfo(dir).isDir())
            return false;
    return QFileInfo(folder).isDir() && QFile::setPermissions(folder, kPrivateFolderMode);
}

bool makePrivateFile(const QString& path)
{
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // Opening for writing truncates, so only a missing file is opened and existing contents
    // survive.
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly, kPrivateFileMode))
            return false;
        file.close();
    }
    return file.setPermissions(kPrivateFileMode);
}

} // namespace platform
