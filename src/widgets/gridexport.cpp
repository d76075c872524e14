#include "widgets/gridexport.h"

#include <QDir>
#include <QPushButton>
#include <QSaveFile>

#include "widgets/controls.h"
#include "widgets/pagescreen.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace gridexport {
namespace {

QByteArray field(const QString& text) {
    const bool quote = text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r') ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text.toUtf8();
    QString t = text;
    t.replace(u'"', QStringLiteral("\"\""));
    return '"' + t.toUtf8() + '"';
}

}  // namespace

QByteArray csv(const StringGrid* grid) {
    QByteArray out("\xEF\xBB\xBF");
    for (int r = 0; r < grid->rowCount(); ++r) {
        bool first = true;
        for (int c = 0; c < grid->colCount(); ++c) {
            if (grid->colWidth(c) <= 0) continue;
            if (!first) out += ';';
            first = false;
            out += field(grid->cell(c, r));
        }
        out += "\r\n";
    }
    return out;
}

bool saveAs(QWidget* parent, const StringGrid* grid, const QString& baseName) {
    const QString path = save_dialog::ask(parent, QStringLiteral("Simpan Data"), baseName + QStringLiteral(".csv"),
                                          QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return false;
    QSaveFile f(path);
    const QByteArray bytes = csv(grid);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        msg::warning(QStringLiteral("File tidak dapat disimpan: ") + QDir::toNativeSeparators(path) +
                     QStringLiteral("\n") + f.errorString());
        return false;
    }
    msg::information(QStringLiteral("Data disimpan ke ") + QDir::toNativeSeparators(path));
    return true;
}

QString fileName(const QString& caption) {
    QString name = caption.simplified();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'-';
    return name.isEmpty() ? QStringLiteral("data") : name;
}

QPushButton* button(PageScreen* screen, QWidget* parent, const StringGrid* grid) {
    QPushButton* b = flatButton(QStringLiteral("btExport"), kCaption, parent, 68);
    QObject::connect(b, &QPushButton::clicked, screen,
                     [screen, grid] { saveAs(screen, grid, fileName(screen->pageCaption())); });
    return b;
}

}  // namespace gridexport
