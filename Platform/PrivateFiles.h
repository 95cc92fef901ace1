#pragma once

#include <QFileDevice>
#include <QString>

namespace platform {

// The app's own folders and files are the user's alone, whatever the umask: on the phone the app's
// sandbox keeps the session, the user's papers and the pictures private; on a shared desktop these
// modes do (the defaults hold the access token and the ID number).
inline constexpr QFileDevice::Permissions kPrivateFolderMode
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
inline constexpr QFileDevice::Permissions kPrivateFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder, and every missing one above it, with mode 0700; a folder that was there already
// is set to 0700. False when it cannot be made.
bool makePrivateFolder(const QString& path);
// Makes the file's folder private and the file, created empty when missing, 0600: a writer that
// replaces the file through a temporary one (QSettings, QSaveFile) keeps that mode.
bool makePrivateFile(const QString& path);

} // namespace platform
