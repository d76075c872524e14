#include "app/commands.h"

#include <QPointer>
#include <QtGlobal>
#include <cmath>

#include "admin/admin.h"
#include "admin/ubahpassword.h"
#include "masters/masters.h"
#include "masters/sediaan.h"
#include "transactions/translist.h"
#include "widgets/pagescreen.h"
#include "widgets/seams.h"

namespace commands {
namespace {

const QString kTransaksiMasuk = QStringLiteral("Transaksi Masuk - ");
const QString kTransaksiKeluar = QStringLiteral("Transaksi Keluar - ");
const QString k2024 = QStringLiteral("01/01/2024");  // reads the same day-first and month-first

// The launch table. A row whose `create` is nullptr belongs to a screen that does not exist yet: its command
// does nothing visible. A screen joins by naming its factory here: `.create = screen<TfmUnit>`.
std::vector<Command>& rows() {
    static std::vector<Command> t{
        {.action = "actStokAwal", .caption = "Stok Awal", .screenClass = "TftStokAwal", .width = 0.6, .height = 0.7,
         .pageCaption = kTransaksiMasuk + "Stok Awal", .startDate = "01/01/2023", .create = screen<TftStokAwal>},
        {.action = "actPengadaan", .caption = "Pengadaan", .screenClass = "TftPengadaan", .width = 0.7, .height = 0.7,
         .pageCaption = kTransaksiMasuk + "Pengadaan", .startDate = k2024, .create = screen<TftPengadaan>},
        {.action = "actAlokasiMasuk", .caption = "Alokasi Masuk", .screenClass = "TftAlokasiMasuk", .width = 0.7,
         .height = 0.7, .pageCaption = kTransaksiMasuk + "Alokasi", .startDate = k2024,
         .create = screen<TftAlokasiMasuk>},
        {.action = "actReturMasuk", .caption = "Retur Masuk", .screenClass = "TftReturMasuk", .width = 0.7,
         .height = 0.7, .pageCaption = kTransaksiMasuk + "Retur ( dari Puskesmas / Unit Lainnya )",
         .startDate = k2024, .create = screen<TftReturMasuk>},
        {.action = "actAlokasiKeluar", .caption = "Alokasi Keluar", .screenClass = "TftAlokasiKeluar", .width = 0.7,
         .height = 0.7, .pageCaption = kTransaksiKeluar + "Alokasi", .startDate = k2024,
         .create = screen<TftAlokasiKeluar>},
        {.action = "actReturKeluar", .caption = "Retur Keluar", .screenClass = "TftReturKeluar", .width = 0.7,
         .height = 0.7, .pageCaption = kTransaksiKeluar + "Retur ( Ke PBF )", .startDate = k2024,
         .create = screen<TftReturKeluar>},

        {.action = "actMasterUnit", .caption = "Unit", .screenClass = "TfmUnit", .width = 0.3, .height = 0.6,
         .pageCaption = "Master Data Unit", .create = screen<TfmUnit>},
        {.action = "actMasterSediaan", .caption = "Sediaan", .screenClass = "TfmSediaan", .width = 0.9, .height = 0.7,
         .pageCaption = "Master Data Sediaan", .create = screen<TfmSediaan>},
        {.action = "actMasterBahan", .caption = "Bahan", .screenClass = "TfmBahan", .width = 0.3, .height = 0.5,
         .pageCaption = "Master Data Bahan / Zat", .create = screen<TfmBahan>},
        {.action = "actMasterJenis", .caption = "Jenis", .screenClass = "TfmJenis", .width = 0.3, .height = 0.5,
         .pageCaption = "Master Data Jenis", .create = screen<TfmJenis>},
        {.action = "actMasterSatuan", .caption = "Satuan", .screenClass = "TfmSatuan", .width = 0.3, .height = 0.5,
         .pageCaption = "Master Data Satuan Sediaan", .create = screen<TfmSatuan>},
        {.action = "actMasterProgram", .caption = "Program", .screenClass = "TfmProgram", .width = 0.3, .height = 0.5,
         .pageCaption = "Master Data Program", .create = screen<TfmProgram>},
        {.action = "actMasterSumberDana", .caption = "Sumber Dana", .screenClass = "TfmSumberDana", .width = 0.3,
         .height = 0.5, .pageCaption = "Master Data Sumber Dana", .create = screen<TfmSumberDana>},
        {.action = "actMasterPBF", .caption = "PBF", .screenClass = "TfmPBF", .width = 0.8, .height = 0.6,
         .pageCaption = "Master Data PBF / Supplyer", .create = screen<TfmPBF>},
        {.action = "actMasterPrincipal", .caption = "Principal", .screenClass = "TfmPrincipal", .width = 0.65,
         .height = 0.6, .pageCaption = "Master Data Principal / Produsen", .create = screen<TfmPrincipal>},

        {.action = "actSpecimen", .caption = "Specimen", .screenClass = "TfsSpecimen", .width = 0.5, .height = 0.6,
         .pageCaption = "Pengaturan Specimen / Penandatangan Dokumen", .create = screen<TfsSpecimen>},
        {.action = "actUser", .caption = "User", .screenClass = "TfsUser", .width = 0.5, .height = 0.6,
         .pageCaption = "Setting User", .create = screen<TfsUser>},
        {.action = "actUbahPassword", .caption = "Ubah Password", .screenClass = "TfUbahPassword",
         .opens = Opens::Dialog, .filter = false, .windowCaption = "Ubah Password",
         .create = screen<TfUbahPassword>},
    };
    return t;
}

Command* findRow(const QString& action) {
    for (Command& c : rows())
        if (c.action == action) return &c;
    return nullptr;
}

}  // namespace

const std::vector<Command>& table() { return rows(); }

const Command* find(const QString& action) { return findRow(action); }

Factory setFactory(const QString& action, Factory create) {
    Command* c = findRow(action);
    Q_ASSERT_X(c, "commands::setFactory", "no such action");
    if (!c) return {};
    std::swap(c->create, create);
    return create;
}

int scaled(int extent, double fraction) { return desktop::scaled(extent, fraction); }

bool launch(const Command& command, QWidget* parent) {
    if (!command.create) return false;
    // The screen may delete itself when it closes; the guard then holds nothing to delete.
    QPointer<QDialog> dialog(command.create(parent));
    if (!dialog) return false;

    if (command.opens == Opens::Dialog) {
        dialog->setWindowTitle(command.windowCaption);
        desktop::centre(dialog);
        modal::exec(dialog);
        delete dialog.data();
        return true;
    }

    auto* screen = qobject_cast<PageScreen*>(dialog.data());
    Q_ASSERT_X(screen, "commands::launch", "a page command must create a PageScreen");
    if (!screen) {
        delete dialog.data();
        return false;
    }
    const QRect desk = desktop::geometry();
    screen->resize(scaled(desk.width(), command.width), scaled(desk.height(), command.height));
    screen->setStartingValues(command.startDate);
    screen->setWindowTitle(QString());  // the title is the page's caption
    screen->setPageCaption(command.pageCaption);
    desktop::centre(screen);
    // The filter shows its own failure; the screen opens either way, with what the filter left in it.
    if (command.filter && screen->filtersOnOpen()) screen->runFilter();
    modal::exec(screen);
    delete dialog.data();
    return true;
}

bool launch(const QString& action, QWidget* parent) {
    const Command* c = find(action);
    return c && launch(*c, parent);
}

}  // namespace commands
