#pragma once
// What both report-file imports share: the listing of a folder's report
// files and the progress they report while storing.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace vx::reports {

// Names (without folder) of the report files "*.rp" of a folder, sorted by
// name. Regular files only: a pipe or a device under such a name would block
// the reader. Hidden files are left out; a folder that cannot be listed
// gives no names.
QStringList ListujPlikiRP(const QString& katalog);

// Progress of an import: file i of n (1-based) and the records of that file
// read so far.
struct PostepImportu {
    int plik = 0;
    int liczbaPlikow = 0;
    QString nazwa;
    qint64 rekordy = 0;
    qint64 rekordowPliku = 0;
};

// Called at the start of each file, every few thousand records and at the
// file's end; returning false stops the import: the file being stored is
// left out, those stored before it stay.
using ObserwatorPostepu = std::function<bool(const PostepImportu&)>;

// Records between two progress reports.
constexpr qint64 kRekordowNaPostep = 16384;

} // namespace vx::reports
