/*
 * Builds and runs the main window. It holds a ribbon with a logged-out tab and a logged-in tab of
 * command panes, a status bar of six word-wrapping panels, and a login panel centred on the
 * window. The constructor connects the operation connector and the dashboard opener, then builds
 * the actions from the command table, the ribbon from those actions, and the login panel. Logging
 * in runs a query through op::run, fills the user fields and swaps the tabs. The update check runs
 * once, after the first show.
 */
#include "app/tfmain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/aboutbox.h"
#include "app/commands.h"
#include "app/imagelists.h"
#include "app/startup.h"
#include "app/updatecheck.h"
#include "builtin.h"
#include "monitoring/monitoring.h"
#include "server/errors.h"
#include "server/query.h"
#include "server/tdm.h"
#include "services/operation.h"
#include "widgets/controls.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"

// Six panels with equal stretch; this window puts the server in 0, the version in 1, the database
// in 2, the unit in 3 and the user in 4.
StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(this);
        // 230 wide where there is room; narrower alike where there is not, never forcing the window wider.
        l->setMaximumWidth(230);
        l->setMinimumWidth(0);
        // Ignored lets the layout give a panel any width whatever its text, so long texts wrap
        // instead of widening the bar.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setFrameShape(QFrame::StyledPanel);
        addWidget(l, 1);
        panels_.append(l);
    }
}

// i must be 0 to 5. The height is refitted because a longer text may wrap onto more lines.
void StatusPanels::setPanelText(int i, const QString& text) {
    panels_[i]->setText(text);
    fitHeight();
}

void StatusPanels::resizeEvent(QResizeEvent* e) {
    QStatusBar::resizeEvent(e);
    fitHeight();
}

// Measures each panel's wrapped text and gives every panel the tallest result as its minimum
// height, so the panels line up and the bar grows to fit. A panel not yet laid out (width 0) is
// measured at 230, its maximum width.
void StatusPanels::fitHeight() {
    int h = 0;
    for (QLabel* l : panels_) {
        const QRect inside = l->contentsRect();
        const int w = l->width() > 0 ? inside.width() : 230;
        // The 100000-high box only limits the layout; the wrapped height comes back in need.
        // max(w, 1) avoids wrapping at zero width.
        const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, std::max(w, 1), 100000),
                                                         Qt::AlignCenter | Qt::TextWordWrap, l->text());
        // Adds the label's frame and margins: a label 30 high with a 26-high contents rect and 40
        // of text needs 44.
        h = std::max(h, need.height() + l->height() - inside.height());
    }
    // Only a changed height is set, so the resize that a new minimum causes, which calls this
    // again, comes to rest.
    for (QLabel* l : panels_)
        if (l->minimumHeight() != h) l->setMinimumHeight(h);
}

// The image lists are loaded here, before buildActions and buildRibbon read them by index; without
// a GUI they stay empty and value() gives null icons.
TfMain::TfMain(QWidget* parent) : QMainWindow(parent), il_action(images::action16()), il_menu32(images::menu32()) {
    setObjectName(QStringLiteral("fMain"));
    // A new main window starts logged out, and every operation connects through it.
    session().clear();
    status::TransMaster_Status().clear();
    op::setConnector([this] { ServerConnect(); });
    startup::registerLookupCallers();
    // The dashboard opens the screens behind its figures as their ribbon commands do.
    monitoring::setOpener([](const QString& screenClass, QWidget* parent, const monitoring::Prepare& prepare) {
        const commands::Command* c = commands::findScreen(screenClass);
        // False when no command opens that class or its row has no screen yet.
        return c && commands::launch(*c, parent, prepare);
    });
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ribbon = new Ribbon(central);
    v->addWidget(ribbon);
    toolStrip = new QWidget(central);
    toolStrip->setFixedHeight(29);
    v->addWidget(toolStrip);
    v->addStretch(1);
    sb1 = new StatusPanels(this);
    sb1->setObjectName(QStringLiteral("sb1"));
    setStatusBar(sb1);
    setWindowIcon(images::programIcon());
    // This order is needed: buildRibbon looks the actions up by name in ActionList, and Logout
    // below shows pnlLogin and sets the tabs.
    buildActions();
    buildRibbon();
    buildLoginPanel();
    pressFocusedButtonsOnEnter();

    app_name_short = QStringLiteral("Farvesta Karvelo");
    app_name_long = QStringLiteral("Sistem Informasi Farvesta");
    // Numbers are written and read with "." whatever the desktop's regional settings.
    QLocale c = QLocale::c();
    // With the C locale and no group separator, 1234.5 is written "1234.5", never "1,234.5".
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
    app_version = QString::fromLatin1(builtin::kVersion);
    sb1->setPanelText(1, QStringLiteral("App version : ") + app_version);
    // Starts logged out: the command tab is hidden and the login panel is shown.
    Logout();
    tabLogOut->setCaption(app_name_short);
    TabLogIn->setCaption(app_name_short);
    tabLogOut->panes().first()->setCaption(QString());
    setWindowTitle(app_name_long);
    // Windows whose caption is empty (the screens opened from the ribbon) are titled by the platform with the
    // program's name, which would otherwise be the executable's file name.
    QCoreApplication::setApplicationName(app_name_long);
    // The whole desktop also where no window manager maximises windows.
    setGeometry(desktop::geometry());
    // The maximised flag is added on top of the desktop geometry, so window managers that do
    // maximise treat the window as maximised.
    setWindowState(windowState() | Qt::WindowMaximized);
}

namespace {
// The action list's members under their own names; a command without one is reached through the action list.
const std::pair<const char*, QAction * TfMain::*> kNamedActions[] = {
    {"actStokAwal", &TfMain::actStokAwal},
    {"actPengadaan", &TfMain::actPengadaan},
    {"actAlokasiMasuk", &TfMain::actAlokasiMasuk},
    {"actReturMasuk", &TfMain::actReturMasuk},
    {"actAlokasiKeluar", &TfMain::actAlokasiKeluar},
    {"actReturKeluar", &TfMain::actReturKeluar},
    {"actMasterUnit", &TfMain::actMasterUnit},
    {"actMasterSediaan", &TfMain::actMasterSediaan},
    {"actMasterBahan", &TfMain::actMasterBahan},
    {"actMasterJenis", &TfMain::actMasterJenis},
    {"actMasterSatuan", &TfMain::actMasterSatuan},
    {"actMasterProgram", &TfMain::actMasterProgram},
    {"actMasterSumberDana", &TfMain::actMasterSumberDana},
    {"actMasterPBF", &TfMain::actMasterPBF},
    {"actMasterPrincipal", &TfMain::actMasterPrincipal},
    {"actSpecimen", &TfMain::actSpecimen},
    {"actUser", &TfMain::actUser},
    {"actUbahPassword", &TfMain::actUbahPassword},
    {"actLaporan", &TfMain::actLaporan},
    {"actMonitoring", &TfMain::actMonitoring},
};

// Maps pane captions to the members that buildRibbon sets when it creates the pane of that
// caption.
const std::pair<const char*, RibbonPane * TfMain::*> kNamedPanes[] = {
    {"Transaksi", &TfMain::paneTransaksi},
    {"Master", &TfMain::paneMaster},
    {"Setting", &TfMain::paneSetting},
    {"Laporan", &TfMain::paneLaporan},
};
}  // namespace

// Searches only ActionList's direct children by object name; returns nullptr when the name is
// missing, e.g. a kNamedActions name that has no row in the table.
QAction* TfMain::action(const QString& name) const {
    return ActionList->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// ActionList is a plain QObject that holds the actions as its children, so action() can find them
// by name.
void TfMain::buildActions() {
    ActionList = new QObject(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    // One action for every screen command, with the command's caption and its group's picture.
    for (const commands::Command& c : commands::table()) {
        auto* a = new QAction(c.caption, ActionList);
        a->setObjectName(c.action);
        a->setIcon(il_action.value(c.group.actionImage));
        const QString name = c.action;
        // The lambda keeps a copy of the action name and launches by that name.
        connect(a, &QAction::triggered, this, [this, name] { commands::launch(name, this); });
    }
    // A name that has no action leaves its member nullptr.
    for (const auto& [name, member] : kNamedActions) this->*member = action(QString::fromLatin1(name));
    actAbout = new QAction(QStringLiteral("About"), ActionList);
    actAbout->setObjectName(QStringLiteral("actAbout"));
    actAbout->setIcon(il_action.value(4));
    connect(actAbout, &QAction::triggered, this, &TfMain::actAboutExecute);
}

// The logged-out tab holds only Close and About. The logged-in tab holds one pane per run of
// commands with the same pane name, then the Action pane.
void TfMain::buildRibbon() {
    const QList<QIcon>& images32 = il_menu32;

    tabLogOut = ribbon->addTab(QStringLiteral("tabLogOut"));
    RibbonPane* p = tabLogOut->addPane(QString());
    RibbonButton* close = p->addButton(QStringLiteral("Close"), images32.value(0));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    p->addAction(actAbout, images32.value(16));

    // The command panes, in the order of the command table; a separator between two groups of one pane.
    TabLogIn = ribbon->addTab(QStringLiteral("TabLogIn"));
    RibbonPane* pane = nullptr;
    const commands::Group* last = nullptr;
    for (const commands::Command& c : commands::table()) {
        // A pane starts at the first command and wherever the pane name changes. Inside a pane, a
        // change of group pictures adds a separator: TransaksiMasuk (7, 0) then TransaksiKeluar
        // (8, 1) share Transaksi with a separator between them, and Master then opens a new pane.
        if (!pane || c.group.pane != last->pane) {
            pane = TabLogIn->addPane(c.group.pane);
            for (const auto& [caption, member] : kNamedPanes)
                if (c.group.pane == QLatin1String(caption)) this->*member = pane;
        } else if (c.group.ribbonImage != last->ribbonImage || c.group.actionImage != last->actionImage) {
            pane->addSeparator();
        }
        last = &c.group;
        // A row's own picture wins over its group's, and -1 means the group's picture. An index
        // outside the list gives a null icon.
        pane->addAction(action(c.action), images32.value(c.ribbonImage >= 0 ? c.ribbonImage : c.group.ribbonImage));
    }
    paneAction = TabLogIn->addPane(QStringLiteral("Action"));

    RibbonButton* logout = paneAction->addButton(QStringLiteral("Logout"), images32.value(1));
    connect(logout, &QToolButton::clicked, this, &TfMain::Logout);
    RibbonButton* close2 = paneAction->addButton(QStringLiteral("Close"), images32.value(0));
    connect(close2, &QToolButton::clicked, this, &QWidget::close);
    paneAction->addAction(actAbout, images32.value(16));
}

// A fixed 257 x 274 frame whose fields are centred vertically by the two stretches. The button and
// Enter in either field all call btnLoginClick.
void TfMain::buildLoginPanel() {
    pnlLogin = new QFrame(centralWidget());
    pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
    pnlLogin->setFixedSize(257, 274);
    pnlLogin->setFrameShape(QFrame::Panel);
    pnlLogin->setFrameShadow(QFrame::Sunken);
    auto* v = new QVBoxLayout(pnlLogin);
    v->setContentsMargins(24, 24, 24, 24);
    v->addStretch(1);
    v->addWidget(new QLabel(QStringLiteral("Username"), pnlLogin));
    edUsername = new QLineEdit(pnlLogin);
    edUsername->setObjectName(QStringLiteral("edUsername"));
    // Only digits can be typed; btnLoginClick also asks for at least 18.
    edUsername->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edUsername));
    v->addWidget(edUsername);
    v->addSpacing(8);
    v->addWidget(new QLabel(QStringLiteral("Password"), pnlLogin));
    edPassword = new QLineEdit(pnlLogin);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    starMask(edPassword);
    v->addWidget(edPassword);
    chk1 = new QCheckBox(QStringLiteral("Tampilkan Password"), pnlLogin);
    chk1->setObjectName(QStringLiteral("chk1"));
    v->addWidget(chk1);
    v->addSpacing(8);
    btnLogin = new QPushButton(QStringLiteral("Login"), pnlLogin);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    v->addWidget(btnLogin);
    v->addStretch(1);
    setTabOrder(edUsername, edPassword);
    setTabOrder(edPassword, chk1);
    setTabOrder(chk1, btnLogin);

    connect(chk1, &QCheckBox::clicked, this, &TfMain::chk1Click);
    connect(btnLogin, &QPushButton::clicked, this, &TfMain::btnLoginClick);
    connect(edUsername, &QLineEdit::returnPressed, this, &TfMain::btnLoginClick);
    connect(edPassword, &QLineEdit::returnPressed, this, &TfMain::btnLoginClick);
}

// origin is the window's top-left in the central widget's coordinates, so the panel lands left and
// top pixels from the window's top-left, whatever lies above the central widget. A 1000 x 700
// frame gives left lround(743 / 2.0) = 372 and top 213.
void TfMain::centreLoginPanel() {
    // The window's outer size, halved and rounded.
    const QSize outer = frameGeometry().size();
    const QPoint origin = centralWidget()->mapFrom(this, QPoint(0, 0));
    const int top = int(std::lround((outer.height() - pnlLogin->height()) / 2.0));
    const int left = int(std::lround((outer.width() - pnlLogin->width()) / 2.0));
    pnlLogin->move(origin.x() + left, origin.y() + top);
}

void TfMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Recentred on every resize, including the maximising one.
    centreLoginPanel();
}

void TfMain::chk1Click() {
    edPassword->setEchoMode(chk1->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

// Switches fdx off and on to force a fresh connection, then shows the server that was actually
// used, the version and the database. Every operation connects through this method.
void TfMain::ServerConnect() {
    Connection& c = dm().fdx;
    c.setActive(false);
    c.setActive(true);
    sb1->setPanelText(0, QStringLiteral("Connected on server : ") + settings::display(c.usedServer()));
    sb1->setPanelText(1, QStringLiteral("App Version : ") + app_version);
    sb1->setPanelText(2, QStringLiteral("Database : ") + c.params().database);
}

TfMain::~TfMain() {
    // Cleared so that no operation calls ServerConnect on a destroyed window.
    op::setConnector(nullptr);
}

void TfMain::ServerClose() {
    dm().fdx.setActive(false);
}

// Leaves the connection and the user fields as they are; the next login overwrites the fields.
void TfMain::Logout() {
    ribbon->setTabVisible(TabLogIn, false);
    ribbon->setTabVisible(tabLogOut, true);
    pnlLogin->show();
    sb1->setPanelText(3, QString());
    sb1->setPanelText(4, QString());
}

void TfMain::btnLoginClick() {
    // Only lengths are checked: at least 18 digits for the username and at least 8 characters for
    // the password.
    if (edUsername->text().size() < 18) {
        msg::information(QStringLiteral("Isikan username 18 digit!"));
        edUsername->setFocus();
        return;
    }
    if (edPassword->text().size() < 8) {
        msg::information(QStringLiteral("Isikan password!"));
        edPassword->setFocus();
        return;
    }
    // n stays 0 when the server refuses the attempt or no row matches; refused keeps the two cases
    // apart.
    int n = 0;
    QString refused;  // the server's reason when it refuses the attempt (a NIP locked after failed logins)
    const bool ok = op::run(
        op::kConnectSistem,
        [&](Query& q) {
            op::prepare(
                q, kLoginCek,
                {{QStringLiteral("var_user"), edUsername->text()}, {QStringLiteral("var_pass"), edPassword->text()}});
            try {
                q.open();
            } catch (const Refusal& r) {
                refused = r.message();
                return;
            }
            n = q.recordCount();
            if (n > 0) {
                q.first();
                // Read every column before writing any field, so a failed read changes nothing.
                const QString uuid = q.fieldByName(QStringLiteral("user_uuid")).asString();
                const QString unit = q.fieldByName(QStringLiteral("user_unit")).asString();
                const QString nip = q.fieldByName(QStringLiteral("user_nip")).asString();
                const QString nama = q.fieldByName(QStringLiteral("user_nama")).asString();
                const QString level = q.fieldByName(QStringLiteral("user_role_uuid")).asString();
                const QString unitNama = q.fieldByName(QStringLiteral("unit_nama")).asString();
                const QString unitJenis = q.fieldByName(QStringLiteral("unit_jenis")).asString();
                // From a server that tells it (a database older than the first-password migration does not).
                const QString gantiSandi = q.result().columnIndex(u"user_ganti_sandi") >= 0
                                               ? q.fieldByName(QStringLiteral("user_ganti_sandi")).asString()
                                               : QString();
                user_uuid = uuid;
                user_unit = unit;
                user_username = nip;
                user_namalengkap = nama;
                user_level = level;
                user_unit_nama = unitNama;
                user_unit_jenis = unitJenis;
                session().user_ganti_sandi = gantiSandi;
                sb1->setPanelText(3, QStringLiteral("Unit : ") + user_unit_nama);
            }
        },
        op::kGagalMengambil);
    // A failed run leaves the login panel up and the fields as they were.
    if (!ok) return;
    if (!refused.isEmpty()) {
        msg::error(QStringLiteral("Login gagal!\r\r") + refused);
        edUsername->setFocus();
        return;
    }
    if (n == 0) {
        msg::error(QStringLiteral("Login gagal!\r\rperiksa apakah user dan password sudah sesuai"));
        edUsername->setFocus();
        return;
    }
    ribbon->setTabVisible(TabLogIn, true);
    ribbon->setTabVisible(tabLogOut, false);
    pnlLogin->hide();
    edUsername->clear();
    edPassword->clear();
    sb1->setPanelText(4, QStringLiteral("User : ") + user_namalengkap);
    // Only "1" forces a change; the empty value that an older server gives does not.
    if (session().user_ganti_sandi == QLatin1String("1")) requirePasswordChange();
}

// Opens the change-password command modally. Accepted clears the flag; any other result, including
// kNotShown when that command has no screen, logs out again.
void TfMain::requirePasswordChange() {
    msg::information(kMustChange);
    if (commands::exec(QStringLiteral("actUbahPassword"), this) == QDialog::Accepted) {
        session().user_ganti_sandi = QStringLiteral("0");
        return;
    }
    Logout();
    msg::information(kNotChanged);
}

void TfMain::actAboutExecute() {
    TfAboutBox::execute(app_name_long, app_version, this);
}

void TfMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Only the first show counts, so restoring a minimised window does not run the check again.
    if (shownBefore_) return;
    shownBefore_ = true;
    // Once the window is up and the event loop runs, so that the check's messages sit over the window and the
    // end of the program can be asked for.
    if (checksForUpdateOnShow_) QTimer::singleShot(0, this, &TfMain::checkForUpdate);
}

// Reads the recommended version from the server and tells the user when it is newer. It then
// checks the link, downloads the installer, checks it against the digest, writes it and opens it,
// and asks the program to end only after the installer has opened.
void TfMain::checkForUpdate() {
    // Reset first, so a failed read leaves "0" and the method stops.
    need_update = QStringLiteral("0");
    QString note;
    QString link;
    QString digest;
    // Both failures show the error's own text; the program then goes on to the login panel.
    const bool ok = op::run(op::kErrorOwnText, [&](Query& q) {
        op::prepare(q, update::kStatement);
        q.open();
        const QString major =
            update::trimmed(q.fieldByName(QStringLiteral("app_version_major_recommended")).asString());
        const QString minor =
            update::trimmed(q.fieldByName(QStringLiteral("app_version_minor_recommended")).asString());
        note = update::trimmed(q.fieldByName(QStringLiteral("keterangan_recommended")).asString());
        link = update::trimmed(q.fieldByName(QStringLiteral("update_link")).asString());
        // The installer's SHA-256, from a server that gives it.
        if (q.result().columnIndex(u"update_sha256") >= 0)
            digest = update::trimmed(q.fieldByName(QStringLiteral("update_sha256")).asString());
        // The recommendation is newer only as a whole version: 1.5 is older than 2.1, though its minor is larger.
        const bool newer = update::isNewer(update::versionNumber(major), update::versionNumber(minor));
        need_update = newer ? QStringLiteral("1") : QStringLiteral("0");
    });
    if (!ok || need_update != QLatin1String("1")) return;

    msg::information(update::kMessage + note);
    const QUrl url(link);
    // Whoever could change the recommendation or sit on the network could otherwise run code here.
    if (const QString refused = update::refuseLink(url, digest); !refused.isEmpty()) {
        msg::warning(refused);
        return;
    }
    const update::Download d = update::fetch(url);
    if (!d.ok) {
        msg::warning(d.error);
        return;
    }
    // The bytes are checked before anything is written to disk.
    if (const QString refused = update::refuseInstaller(d.body, digest); !refused.isEmpty()) {
        msg::warning(refused);
        return;
    }
    const QString path = update::installerPath(url);
    const QString writeError = update::writeInstaller(path, d.body);
    if (!writeError.isEmpty()) {
        msg::warning(writeError);
        return;
    }
    if (!shell::open(path)) {
        // Ending now would leave the user with neither the installer nor the program.
        msg::warning(QStringLiteral("Installer update tidak dapat dibuka: ") + QDir::toNativeSeparators(path));
        return;
    }
    program_end::request();
}

// The ribbon's Close buttons come through here too, so every close asks first; answering no keeps
// the window open.
void TfMain::closeEvent(QCloseEvent* e) {
    if (msg::confirm(QStringLiteral("Tutup Aplikasi?"))) {
        e->accept();
    } else {
        e->ignore();
    }
}

// The login check and the update query that this window prepares.
QStringList TfMain::statements() {
    return {kLoginCek, update::kStatement};
}

void TfMain::AutoSizeCol(StringGrid* grid, int col) {
    grid->autoSizeCol(col);
}
