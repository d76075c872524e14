#include "app/tfmain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "app/aboutbox.h"
#include "app/commands.h"
#include "app/imagelists.h"
#include "app/operation.h"
#include "app/updatecheck.h"
#include "server/errors.h"
#include "server/query.h"
#include "server/tdm.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(this);
        l->setFixedWidth(230);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        addWidget(l);
        panels_.append(l);
    }
}

TfMain::TfMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fMain"));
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
    buildActions();
    buildRibbon();
    buildLoginPanel();

    app_name_short = QStringLiteral("Farvesta Karvelo");
    app_name_long = QStringLiteral("Sistem Informasi Farvesta");
    // Numbers are written and read with "." whatever the desktop's regional settings.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
    app_version = QStringLiteral("2.1");
    sb1->setPanelText(1, QStringLiteral("App version : ") + app_version);
    Logout();
    tabLogOut->setCaption(app_name_short);
    TabLogIn->setCaption(app_name_short);
    tabLogOut->panes().first()->setCaption(QString());
    setWindowTitle(app_name_long);
    // The whole desktop also where no window manager maximises windows.
    setGeometry(desktop::geometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

namespace {
struct ActionEntry {
    const char* name;
    QAction* TfMain::*member;
    int image;  // in il_action
};
// Every action of the action list. The screen commands take their captions from the launch table.
const ActionEntry kActions[] = {
    {"actStokAwal", &TfMain::actStokAwal, 0},
    {"actPengadaan", &TfMain::actPengadaan, 0},
    {"actAlokasiMasuk", &TfMain::actAlokasiMasuk, 0},
    {"actReturMasuk", &TfMain::actReturMasuk, 0},
    {"actAlokasiKeluar", &TfMain::actAlokasiKeluar, 1},
    {"actReturKeluar", &TfMain::actReturKeluar, 1},
    {"actMasterUnit", &TfMain::actMasterUnit, 2},
    {"actMasterSediaan", &TfMain::actMasterSediaan, 2},
    {"actMasterBahan", &TfMain::actMasterBahan, 2},
    {"actMasterJenis", &TfMain::actMasterJenis, 2},
    {"actMasterSatuan", &TfMain::actMasterSatuan, 2},
    {"actMasterProgram", &TfMain::actMasterProgram, 2},
    {"actMasterSumberDana", &TfMain::actMasterSumberDana, 2},
    {"actMasterPBF", &TfMain::actMasterPBF, 2},
    {"actMasterPrincipal", &TfMain::actMasterPrincipal, 2},
    {"actSpecimen", &TfMain::actSpecimen, 3},
    {"actUser", &TfMain::actUser, 3},
    {"actUbahPassword", &TfMain::actUbahPassword, 3},
    {"actAbout", &TfMain::actAbout, 4},
};

struct PaneButton {
    QAction* TfMain::*action;
    int image;  // in il_menu32
    bool separatorBefore = false;
};
struct PaneSpec {
    const char* caption;
    RibbonPane* TfMain::*pane;
    std::vector<PaneButton> buttons;
};
}  // namespace

void TfMain::buildActions() {
    ActionList = new QObject(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    const QList<QIcon>& images16 = dm().il_action;
    for (const ActionEntry& e : kActions) {
        const QString name = QString::fromLatin1(e.name);
        auto* a = new QAction(ActionList);
        a->setObjectName(name);
        a->setIcon(images16.value(e.image));
        this->*e.member = a;
        if (e.member == &TfMain::actAbout) {
            a->setText(QStringLiteral("About"));
            connect(a, &QAction::triggered, this, &TfMain::actAboutExecute);
            continue;
        }
        const commands::Command* c = commands::find(name);
        Q_ASSERT_X(c, "TfMain::buildActions", e.name);
        a->setText(c ? c->caption : name);
        connect(a, &QAction::triggered, this, [this, name] { commands::launch(name, this); });
    }
}

void TfMain::buildRibbon() {
    const QList<QIcon>& images32 = dm().il_menu32;

    tabLogOut = ribbon->addTab(QStringLiteral("tabLogOut"));
    RibbonPane* p = tabLogOut->addPane(QString());
    RibbonButton* close = p->addButton(QStringLiteral("Close"), images32.value(0));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    p->addAction(actAbout, images32.value(16));

    TabLogIn = ribbon->addTab(QStringLiteral("TabLogIn"));
    const std::vector<PaneSpec> panes{
        {"Transaksi",
         &TfMain::paneTransaksi,
         {{&TfMain::actStokAwal, 7},
          {&TfMain::actPengadaan, 7},
          {&TfMain::actAlokasiMasuk, 7},
          {&TfMain::actReturMasuk, 7},
          {&TfMain::actAlokasiKeluar, 8, true},
          {&TfMain::actReturKeluar, 8}}},
        {"Master",
         &TfMain::paneMaster,
         {{&TfMain::actMasterUnit, 9},
          {&TfMain::actMasterSediaan, 9},
          {&TfMain::actMasterBahan, 9},
          {&TfMain::actMasterJenis, 9},
          {&TfMain::actMasterSatuan, 9},
          {&TfMain::actMasterProgram, 9},
          {&TfMain::actMasterSumberDana, 9},
          {&TfMain::actMasterPBF, 9},
          {&TfMain::actMasterPrincipal, 9}}},
        {"Setting",
         &TfMain::paneSetting,
         {{&TfMain::actSpecimen, 5}, {&TfMain::actUser, 4}, {&TfMain::actUbahPassword, 4}}},
        {"Laporan", &TfMain::paneLaporan, {}},
        {"Action", &TfMain::paneAction, {}},
    };
    for (const PaneSpec& spec : panes) {
        RibbonPane* pane = TabLogIn->addPane(QString::fromLatin1(spec.caption));
        this->*spec.pane = pane;
        for (const PaneButton& b : spec.buttons) {
            if (b.separatorBefore) pane->addSeparator();
            pane->addAction(this->*b.action, images32.value(b.image));
        }
    }
    // The reports are not part of this program: their buttons are shown disabled and never react.
    paneLaporan->addButton(QStringLiteral("Laporan"), images32.value(11))->setEnabled(false);
    paneLaporan->addButton(QStringLiteral("Monitoring"), images32.value(6))->setEnabled(false);

    RibbonButton* logout = paneAction->addButton(QStringLiteral("Logout"), images32.value(1));
    connect(logout, &QToolButton::clicked, this, &TfMain::Logout);
    RibbonButton* close2 = paneAction->addButton(QStringLiteral("Close"), images32.value(0));
    connect(close2, &QToolButton::clicked, this, &QWidget::close);
    paneAction->addAction(actAbout, images32.value(16));
}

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
    edUsername->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edUsername));
    v->addWidget(edUsername);
    v->addSpacing(8);
    v->addWidget(new QLabel(QStringLiteral("Password"), pnlLogin));
    edPassword = new QLineEdit(pnlLogin);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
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
    centreLoginPanel();
}

void TfMain::chk1Click() {
    edPassword->setEchoMode(chk1->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TfMain::ServerConnect() {
    Connection& c = dm().fdx;
    c.setActive(false);
    c.setActive(true);
    sb1->setPanelText(0, QStringLiteral("Connected on server : ") + c.params().host);
    sb1->setPanelText(1, QStringLiteral("App Version : ") + app_version);
    sb1->setPanelText(2, QStringLiteral("Database : ") + c.params().database);
}

void TfMain::ServerClose() {
    dm().fdx.setActive(false);
}

void TfMain::Logout() {
    ribbon->setTabVisible(TabLogIn, false);
    ribbon->setTabVisible(tabLogOut, true);
    pnlLogin->show();
    sb1->setPanelText(3, QString());
    sb1->setPanelText(4, QString());
}

void TfMain::btnLoginClick() {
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
                user_uuid = uuid;
                user_unit = unit;
                user_username = nip;
                user_namalengkap = nama;
                user_level = level;
                user_unit_nama = unitNama;
                user_unit_jenis = unitJenis;
                sb1->setPanelText(3, QStringLiteral("Unit : ") + user_unit_nama);
            }
        },
        op::kGagalMengambil);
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
}

void TfMain::actAboutExecute() {
    TfAboutBox::execute(app_name_long, app_version, this);
}

void TfMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shownBefore_) return;
    shownBefore_ = true;
    // Once the window is up and the event loop runs, so that the check's messages sit over the window and the
    // end of the program can be asked for.
    if (checksForUpdateOnShow_) QTimer::singleShot(0, this, &TfMain::checkForUpdate);
}

void TfMain::checkForUpdate() {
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

void TfMain::closeEvent(QCloseEvent* e) {
    if (msg::confirm(QStringLiteral("Tutup Aplikasi?"))) {
        e->accept();
    } else {
        e->ignore();
    }
}

QStringList TfMain::statements() {
    return {kLoginCek, update::kStatement};
}

void TfMain::AutoSizeCol(StringGrid* grid, int col) {
    grid->autoSizeCol(col);
}
