/*
 * Holds the launch table that maps each ribbon action to a screen class, its factory and how the
 * screen is shown, and runs those screens. Rows are found by action name or by screen class.
 * setFactory swaps a row's factory and returns the one it replaced, so a caller can put the old
 * one back. run creates the screen and then takes one of two paths. A dialog row gets a fixed
 * caption, is centred and is run modally. A page row is sized as a fraction of the desktop, given
 * its start date and page caption, optionally filtered and then run modally. Either way the screen
 * is deleted afterwards. launch reports whether anything was shown; exec returns the modal result.
 */
#include "app/commands.h"

#include <QPointer>
#include <QtGlobal>
#include <cmath>

#include "admin/admin.h"
#include "admin/ubahpassword.h"
#include "masters/masters.h"
#include "masters/sediaan.h"
#include "monitoring/monitoring.h"
#include "reports/laporan.h"
#include "transactions/translist.h"
#include "widgets/pagescreen.h"
#include "widgets/seams.h"

namespace commands {
namespace {

const QString kTransaksiMasuk = QStringLiteral("Transaksi Masuk - ");
const QString kTransaksiKeluar = QStringLiteral("Transaksi Keluar - ");
const QString k2024 = QStringLiteral("01/01/2024");  // reads the same day-first and month-first

// The launch table, in ribbon order. A screen joins with one row: `opens<TfmUnit>({...})` names its class and
// factory; its group places its button and action on the ribbon. A row without a factory does nothing visible.
std::vector<Command>& rows() {
    using group::Laporan, group::Master, group::Setting, group::TransaksiKeluar, group::TransaksiMasuk;
    // A function-local static built on first use. Nothing in this file adds or removes rows, so
    // the pointers that find and findRow return stay valid. Dialog rows such as Ubah Password
    // leave width, height, pageCaption and startDate unset because run's dialog path never reads
    // them.
    static std::vector<Command> t{
        opens<TftStokAwal>({.action = "actStokAwal",
                            .caption = "Stok Awal",
                            .group = TransaksiMasuk,
                            .width = 0.6,
                            .height = 0.7,
                            .pageCaption = kTransaksiMasuk + "Stok Awal",
                            .startDate = "01/01/2023"}),
        opens<TftPengadaan>({.action = "actPengadaan",
                             .caption = "Pengadaan",
                             .group = TransaksiMasuk,
                             .width = 0.7,
                             .height = 0.7,
                             .pageCaption = kTransaksiMasuk + "Pengadaan",
                             .startDate = k2024}),
        opens<TftAlokasiMasuk>({.action = "actAlokasiMasuk",
                                .caption = "Alokasi Masuk",
                                .group = TransaksiMasuk,
                                .width = 0.7,
                                .height = 0.7,
                                .pageCaption = kTransaksiMasuk + "Alokasi",
                                .startDate = k2024}),
        opens<TftReturMasuk>({.action = "actReturMasuk",
                              .caption = "Retur Masuk",
                              .group = TransaksiMasuk,
                              .width = 0.7,
                              .height = 0.7,
                              .pageCaption = kTransaksiMasuk + "Retur ( dari Puskesmas / Unit Lainnya )",
                              .startDate = k2024}),
        opens<TftAlokasiKeluar>({.action = "actAlokasiKeluar",
                                 .caption = "Alokasi Keluar",
                                 .group = TransaksiKeluar,
                                 .width = 0.7,
                                 .height = 0.7,
                                 .pageCaption = kTransaksiKeluar + "Alokasi",
                                 .startDate = k2024}),
        opens<TftReturKeluar>({.action = "actReturKeluar",
                               .caption = "Retur Keluar",
                               .group = TransaksiKeluar,
                               .width = 0.7,
                               .height = 0.7,
                               .pageCaption = kTransaksiKeluar + "Retur ( Ke PBF )",
                               .startDate = k2024}),

        opens<TfmUnit>({.action = "actMasterUnit",
                        .caption = "Unit",
                        .group = Master,
                        .width = 0.3,
                        .height = 0.6,
                        .pageCaption = "Master Data Unit"}),
        opens<TfmSediaan>({.action = "actMasterSediaan",
                           .caption = "Sediaan",
                           .group = Master,
                           .width = 0.9,
                           .height = 0.7,
                           .pageCaption = "Master Data Sediaan"}),
        opens<TfmBahan>({.action = "actMasterBahan",
                         .caption = "Bahan",
                         .group = Master,
                         .width = 0.3,
                         .height = 0.5,
                         .pageCaption = "Master Data Bahan / Zat"}),
        opens<TfmJenis>({.action = "actMasterJenis",
                         .caption = "Jenis",
                         .group = Master,
                         .width = 0.3,
                         .height = 0.5,
                         .pageCaption = "Master Data Jenis"}),
        opens<TfmSatuan>({.action = "actMasterSatuan",
                          .caption = "Satuan",
                          .group = Master,
                          .width = 0.3,
                          .height = 0.5,
                          .pageCaption = "Master Data Satuan Sediaan"}),
        opens<TfmProgram>({.action = "actMasterProgram",
                           .caption = "Program",
                           .group = Master,
                           .width = 0.3,
                           .height = 0.5,
                           .pageCaption = "Master Data Program"}),
        opens<TfmSumberDana>({.action = "actMasterSumberDana",
                              .caption = "Sumber Dana",
                              .group = Master,
                              .width = 0.3,
                              .height = 0.5,
                              .pageCaption = "Master Data Sumber Dana"}),
        opens<TfmPBF>({.action = "actMasterPBF",
                       .caption = "PBF",
                       .group = Master,
                       .width = 0.8,
                       .height = 0.6,
                       .pageCaption = "Master Data PBF / Supplyer"}),
        opens<TfmPrincipal>({.action = "actMasterPrincipal",
                             .caption = "Principal",
                             .group = Master,
                             .width = 0.65,
                             .height = 0.6,
                             .pageCaption = "Master Data Principal / Produsen"}),

        opens<TfsSpecimen>({.action = "actSpecimen",
                            .caption = "Specimen",
                            .group = Setting,
                            .ribbonImage = 5,
                            .width = 0.5,
                            .height = 0.6,
                            .pageCaption = "Pengaturan Specimen / Penandatangan Dokumen"}),
        opens<TfsUser>({.action = "actUser",
                        .caption = "User",
                        .group = Setting,
                        .width = 0.5,
                        .height = 0.6,
                        .pageCaption = "Setting User"}),
        opens<TfUbahPassword>({.action = "actUbahPassword",
                               .caption = "Ubah Password",
                               .group = Setting,
                               .opens = Opens::Dialog,
                               .filter = false,
                               .windowCaption = "Ubah Password"}),

        opens<TfrLaporan>({.action = "actLaporan",
                           .caption = "Laporan",
                           .group = Laporan,
                           .width = 0.9,
                           .height = 0.8,
                           .pageCaption = "Laporan"}),
        opens<TfrMonitoring>({.action = "actMonitoring",
                              .caption = "Monitoring",
                              .group = Laporan,
                              .ribbonImage = 6,
                              .width = 0.9,
                              .height = 0.85,
                              .pageCaption = "Monitoring"}),
    };
    return t;
}

// A linear search in which the first matching action wins, so a second row with the same action
// could never be found.
Command* findRow(const QString& action) {
    for (Command& c : rows())
        if (c.action == action) return &c;
    return nullptr;
}

}  // namespace

const std::vector<Command>& table() {
    return rows();
}

const Command* find(const QString& action) {
    return findRow(action);
}

// An unknown action trips the assertion in debug builds; otherwise it returns an empty Factory and
// changes nothing. On a match, the row takes create and the old factory is handed back.
Factory setFactory(const QString& action, Factory create) {
    Command* c = findRow(action);
    Q_ASSERT_X(c, "commands::setFactory", "no such action");
    if (!c) return {};
    std::swap(c->create, create);
    return create;
}

int scaled(int extent, double fraction) {
    return desktop::scaled(extent, fraction);
}

// A linear search in table order that returns the first row whose screenClass matches, or null.
const Command* findScreen(const QString& screenClass) {
    for (const Command& c : rows())
        if (c.screenClass == screenClass) return &c;
    return nullptr;
}

// Returns kNotShown when the row has no factory, when the factory returns null, or when a page
// row's screen is not a PageScreen; otherwise it returns the modal result.
static int run(const Command& command, QWidget* parent, const Prepare& prepare = {}) {
    if (!command.create) return kNotShown;
    // The screen may delete itself when it closes; the guard then holds nothing to delete.
    QPointer<QDialog> dialog(command.create(parent));
    if (!dialog) return kNotShown;

    // Dialog rows skip sizing, start date, prepare and filter entirely, so only windowCaption
    // affects them.
    if (command.opens == Opens::Dialog) {
        dialog->setWindowTitle(command.windowCaption);
        desktop::centre(dialog);
        const int result = modal::exec(dialog);
        delete dialog.data();
        return result;
    }

    // qobject_cast yields null for any other dialog type. The assertion catches that in debug
    // builds, while release builds delete the dialog and report it as not shown.
    auto* screen = qobject_cast<PageScreen*>(dialog.data());
    Q_ASSERT_X(screen, "commands::launch", "a page command must create a PageScreen");
    if (!screen) {
        delete dialog.data();
        return kNotShown;
    }
    const QRect desk = desktop::geometry();
    // Each extent is a fraction of the desktop, so a width of 0.7 on a desktop 1920 pixels wide
    // gives about 1344.
    screen->resize(scaled(desk.width(), command.width), scaled(desk.height(), command.height));
    screen->setStartingValues(command.startDate);
    // prepare runs after the starting values are set, so it sees them and may override them before
    // any filter.
    if (prepare) prepare(screen);
    screen->setWindowTitle(QString());  // the title is the page's caption
    screen->setPageCaption(command.pageCaption);
    desktop::centre(screen);
    // The filter shows its own failure; the screen opens either way, with what the filter left in it.
    if (command.filter && (prepare || screen->filtersOnOpen())) screen->runFilter();
    const int result = modal::exec(screen);
    delete dialog.data();
    return result;
}

// Any result other than kNotShown counts as shown, including a rejected dialog.
bool launch(const Command& command, QWidget* parent, const Prepare& prepare) {
    return run(command, parent, prepare) != kNotShown;
}

// An unknown action yields false without creating anything.
bool launch(const QString& action, QWidget* parent) {
    const Command* c = find(action);
    return c && launch(*c, parent);
}

// Runs without a prepare. An unknown action yields kNotShown, so callers cannot tell it apart from
// a factory that produced nothing.
int exec(const QString& action, QWidget* parent) {
    const Command* c = find(action);
    return c ? run(*c, parent) : kNotShown;
}

}  // namespace commands
