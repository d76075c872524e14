/*
 * Turns a StringGrid into CSV bytes or an XLSX workbook and saves it where the user chooses. Both
 * formats skip columns whose width is 0 or less and treat row 0 as the header. For XLSX,
 * columnType runs each column's filled cells through numberOf and dateOf to pick one kind for the
 * whole column, and writeWorkbook writes each cell by that kind. writeXlsx writes into a temporary
 * file that is then renamed onto the target. saveAs picks the format from the file's extension and
 * reports the outcome, and button ties saveAs to a screen.
 */
#include "widgets/gridexport.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

#include "widgets/controls.h"
#include "widgets/pagescreen.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace gridexport {
namespace {

QByteArray field(const QString& text) {
    // The field is quoted when it holds the separator, a quote or a line break, or begins or ends
    // with whitespace: a;b becomes "a;b", and say "hi" becomes "say ""hi""".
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
            // `first` keeps a separator from starting the line once hidden columns are skipped.
            if (grid->colWidth(c) <= 0) continue;
            if (!first) out += ';';
            first = false;
            out += field(grid->cell(c, r));
        }
        out += "\r\n";
    }
    return out;
}

std::optional<double> numberOf(const QString& shown) {
    // Indonesian: "." between thousands, "," before the decimals; or plain digits without a leading zero, up
    // to 15 of them (a NIP of 18 digits or a code with a leading zero stays text: a double would change it)
    static const QRegularExpression re(
        QStringLiteral("^-?(0|[1-9][0-9]{0,2}(\\.[0-9]{3})+|[1-9][0-9]{0,14})(,[0-9]+)?$"));
    if (!re.match(shown).hasMatch()) return std::nullopt;
    QString t = shown;
    t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QDate dateOf(const QString& shown) {
    static const QRegularExpression re(QStringLiteral("^([0-9]{2})[-/]([0-9]{2})[-/]([0-9]{4})$"));
    const QRegularExpressionMatch m = re.match(shown);
    if (!m.hasMatch()) return {};
    // Built as year, month, day from a day-first text; an impossible day such as "31-02-2026"
    // yields an invalid QDate, which columnType counts as not a date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

CellType columnType(const StringGrid* grid, int col) {
    bool numbers = true, dates = true, any = false;
    // Row 0 is the header and is not checked, and the walk stops early once neither kind is still
    // possible.
    for (int r = 1; r < grid->rowCount() && (numbers || dates); ++r) {
        const QString t = grid->cell(col, r);
        if (t.isEmpty()) continue;
        any = true;
        numbers = numbers && numberOf(t).has_value();
        dates = dates && dateOf(t).isValid();
    }
    // A column with no filled cell is text; otherwise Number is tried before Date.
    if (!any) return CellType::Text;
    return numbers ? CellType::Number : dates ? CellType::Date : CellType::Text;
}

namespace {

QString lxwReason(lxw_error e) {
    return QString::fromUtf8(lxw_strerror(e));
}

// Writes the workbook to `path` (a new file); empty on success, else the reason.
QString writeWorkbook(const StringGrid* grid, const QByteArray& path) {
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb) return QStringLiteral("Workbook tidak dapat dibuat");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* whole = workbook_add_format(wb);
    format_set_num_format(whole, "#,##0");
    lxw_format* decimal = workbook_add_format(wb);
    format_set_num_format(decimal, "#,##0.00");
    QString failure;
    lxw_col_t out = 0;
    for (int c = 0; c < grid->colCount() && failure.isEmpty(); ++c) {
        if (grid->colWidth(c) <= 0) continue;
        const CellType type = columnType(grid, c);
        bool decimals = false;
        if (type == CellType::Number)
            for (int r = 1; r < grid->rowCount() && !decimals; ++r) decimals = grid->cell(c, r).contains(u',');
        // Turns the pixel width into a column width at 7 pixels a unit, never below 8: 140 px
        // gives 20.
        worksheet_set_column(ws, out, out, std::max(8.0, grid->colWidth(c) / 7.0), nullptr);
        for (int r = 0; r < grid->rowCount() && failure.isEmpty(); ++r) {
            const QString t = grid->cell(c, r);
            lxw_error e = LXW_NO_ERROR;
            // Row 0 goes out in bold as text whatever the column's kind; empty cells below it stay
            // blank in the sheet.
            if (r == 0) {
                e = worksheet_write_string(ws, lxw_row_t(r), out, t.toUtf8().constData(), bold);
            } else if (t.isEmpty()) {
                continue;
            } else if (type == CellType::Number) {
                // columnType already matched every filled cell of a Number column, so numberOf has
                // a value here.
                e = worksheet_write_number(ws, lxw_row_t(r), out, *numberOf(t), decimals ? decimal : whole);
            } else if (type == CellType::Date) {
                const QDate d = dateOf(t);
                // Written as that day at midnight, with the dd/mm/yyyy format.
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                e = worksheet_write_datetime(ws, lxw_row_t(r), out, &dt, date);
            } else {
                e = worksheet_write_string(ws, lxw_row_t(r), out, t.toUtf8().constData(), nullptr);
            }
            // The first failure is kept with its row and header text, and it ends both loops.
            if (e != LXW_NO_ERROR)
                failure = QStringLiteral("Baris %1, kolom \"%2\": ").arg(r).arg(grid->cell(c, 0)) + lxwReason(e);
        }
        ++out;
    }
    // The workbook is closed even after a failure; a close error is reported only when nothing
    // failed before it.
    const lxw_error closed = workbook_close(wb);
    if (failure.isEmpty() && closed != LXW_NO_ERROR) failure = lxwReason(closed);
    return failure;
}

}  // namespace

QString writeXlsx(const StringGrid* grid, const QString& path) {
    // Written beside the target under a temporary name and moved over it when whole.
    QTemporaryFile tmp(QFileInfo(path).absolutePath() + QStringLiteral("/.farvesta-XXXXXX.xlsx"));
    if (!tmp.open()) return tmp.errorString();
    const QByteArray tmpPath = QFile::encodeName(tmp.fileName());
    // Closed but kept, so the library can open the name itself; `tmp` still owns the name for
    // removal.
    tmp.close();
    QString failure = writeWorkbook(grid, tmpPath);
    // The target is replaced only after the workbook closed whole; otherwise errno's text becomes
    // the reason.
    if (failure.isEmpty() && std::rename(tmpPath.constData(), QFile::encodeName(path).constData()) != 0)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    return failure;  // the temporary file goes with `tmp` when it was not moved
}

bool saveAs(QWidget* parent, const StringGrid* grid, const QString& baseName) {
    const QString path =
        save_dialog::ask(parent, QStringLiteral("Simpan Data"), baseName + QStringLiteral(".csv"), kFilter);
    if (path.isEmpty()) return false;
    QString failure;
    // The extension alone, in any case, picks the format; any other name is written as CSV.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        failure = writeXlsx(grid, path);
    } else {
        QSaveFile f(path);
        const QByteArray bytes = csv(grid);
        // QSaveFile replaces the target only on commit, so a short or failed write leaves the old
        // file, and its errorString becomes the reason.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) failure = f.errorString();
    }
    if (!failure.isEmpty()) {
        msg::warning(QStringLiteral("File tidak dapat disimpan: ") + QDir::toNativeSeparators(path) +
                     QStringLiteral("\n") + failure);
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
