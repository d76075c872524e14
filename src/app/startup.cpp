/*
 * Sets the program up at start: the lookup caller registration, the command-line reader and the
 * Program object. readCommandLine uses QCommandLineParser to turn help, version, parse errors and
 * stray arguments into a Launch that main prints. Otherwise it adds the --server values to the
 * settings sources and loads the connection parameters. Program owns the data module, the main
 * window and the hidden return-line dialog, and destroys the last two before the data module.
 */
#include "app/startup.h"

#include <QCommandLineParser>

#include "server/tdm.h"

#include "admin/admin.h"
#include "app/imagelists.h"
#include "app/tfmain.h"
#include "masters/sediaan.h"
#include "reports/laporan.h"
#include "server/tdm.h"
#include "transactions/detailedit.h"
#include "transactions/kinds.h"
#include "widgets/progress.h"

namespace startup {
// Called from TfMain's constructor, so it runs once for each main window.
void registerLookupCallers() {
    registerSediaanLookupCallers();
    registerDocumentLookupCallers();
    registerAdminLookupCallers();
    registerReportLookupCallers();
}

Program::Program(const ConnParams& params, bool checkForUpdate) {
    // Runs before any window asks for a picture; initResources registers the resources only on its
    // first call.
    images::initResources();
    data_ = std::make_unique<Tdm>(nullptr, params);
    main_ = std::make_unique<TfMain>();
    showWaitCursorWhenBusy();
    progress::showWhenSlow();
    // The outgoing-return line dialog exists, hidden, from the start.
    returKeluarDetailEdit_ = std::make_unique<TftReturKeluar_Detail_Edit>();
    // Set before the window is shown, because its first show event reads this flag to schedule the
    // update check.
    TfMain::setChecksForUpdateOnShow(checkForUpdate);
    main_->showMaximized();
}

// The dialog and the window go before the data module they use.
Program::~Program() {
    // Progress reporting is stopped before the dialog and the window are destroyed.
    progress::off();
    returKeluarDetailEdit_.reset();
    main_.reset();
}

Launch readCommandLine(const QStringList& args, settings::Sources sources) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sistem Informasi Farvesta: gudang farmasi dinas kesehatan dan puskesmas.\n\n"
                       "Server basis data dibaca berurutan dari: parameter bawaan, %1, %2,\n"
                       "variabel lingkungan FARVESTA_SERVER, lalu opsi --server; yang belakangan menang.")
            .arg(QString::fromLatin1(settings::kSystemFile), settings::userFile()));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("Server basis data; dengan daftar, server pertama yang menjawab dipakai."),
        QStringLiteral("HOST[:PORT][,HOST[:PORT]...]"));
    parser.addOption(server);
    Launch out;
    // parse() returns false instead of ending the process as process() would, so its error text
    // becomes a usage error for main to print.
    if (!parser.parse(args)) {
        out.action = Launch::Action::UsageError;
        out.text = QStringLiteral("farvesta: %1\nLihat farvesta --help.\n").arg(parser.errorText());
        return out;
    }
    // When both options are given, help wins over version.
    if (parser.isSet(help) || parser.isSet(version)) {
        out.action = Launch::Action::Print;
        out.text = parser.isSet(help) ? parser.helpText()
                                      : QStringLiteral("farvesta %1\n").arg(QString::fromLatin1(builtin::kVersion));
        return out;
    }
    if (!parser.positionalArguments().isEmpty()) {
        out.action = Launch::Action::UsageError;
        out.text = QStringLiteral("farvesta: argumen \"%1\" tidak dikenal.\nLihat farvesta --help.\n")
                       .arg(parser.positionalArguments().first());
        return out;
    }
    // Repeated options are joined into one list: --server a --server b:5433 gives "a,b:5433", the
    // same as one option with a comma.
    if (parser.isSet(server)) {
        sources.cliSet = true;
        sources.cliServers = parser.values(server).join(QLatin1Char(','));
    }
    const settings::Result r = settings::load(sources, Tdm::builtInParams());
    out.params = r.params;
    // The parameters are kept even when a setting is malformed; only the action and text change.
    if (!r.ok()) {
        out.action = Launch::Action::SettingsError;
        out.text = r.error;
    }
    return out;
}
}  // namespace startup
