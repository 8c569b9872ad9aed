/*
 * Lists a folder's report files by letting Qt match the name pattern and then asking the file
 * system for each match's type.
 */
#include "reports/importfiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vx::reports {

QStringList ListujPlikiRP(const QString& katalog)
{
    // QDir takes an empty path as the current directory, whose files would be listed instead.
    if (katalog.isEmpty())
        return {};
    const QDir dir(katalog);
    QStringList nazwy;
    for (const QString& nazwa : dir.entryList({QStringLiteral("*.rp")}, QDir::Files)) {
        std::error_code ec;
        const auto status = std::filesystem::status(QFile::encodeName(dir.filePath(nazwa)).toStdString(), ec);
        if (!ec && status.type() == std::filesystem::file_type::regular)
            nazwy << nazwa;
    }
    // Plain character order, so the import order is the same everywhere.
    std::sort(nazwy.begin(), nazwy.end());
    return nazwy;
}

} // namespace vx::reports
