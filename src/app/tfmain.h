#pragma once
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QStatusBar>

#include "server/statement.h"
#include "services/session.h"
#include "services/status.h"
#include "widgets/seams.h"

class QAction;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class Ribbon;
class RibbonTab;
class RibbonPane;
class StringGrid;

// Status bar with six panels of 230 pixels, text centred. On a window too narrow for 6 x 230 pixels the
// panels shrink alike, and a text wider than its panel wraps onto more lines (the bar grows) instead of being
// cut, so the bar never makes the window wider than the screen.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);
    QString panelText(int i) const { return panels_[i]->text(); }
    void setPanelText(int i, const QString& text);
    QLabel* panel(int i) const { return panels_[i]; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Every panel as high as the tallest wrapped text needs.
    void fitHeight();
    QList<QLabel*> panels_;
};

// The program's frame: ribbon, login panel, status bar and the login record.
class TfMain : public QMainWindow, public CurrentInstance<TfMain> {
    Q_OBJECT
public:
    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    // The login record, kept in the session that every screen reads, under the main window's names.
    QString& user_unit = session().user_unit;
    QString& user_unit_nama = session().user_unit_nama;
    QString& user_uuid = session().user_uuid;
    QString& user_username = session().user_username;
    QString& user_level = session().user_level;
    QString& user_namalengkap = session().user_namalengkap;
    QString& user_unit_jenis = session().user_unit_jenis;
    // Application fields.
    QString need_update;
    QString app_version;
    QString app_name_short;
    QString app_name_long;
    QString& TransMaster_Status = status::TransMaster_Status();

    // Opens the connection anew and writes status panels 0 to 2; connect errors reach the caller.
    void ServerConnect();
    void ServerClose();

    // Sets the grid's column to its widest text over every row, header included, plus 15 pixels.
    void AutoSizeCol(StringGrid* grid, int col);

    // The document status service, under the main window's names.
    bool trans_master_cekstatus(const QString& trans_uuid) { return status::trans_master_cekstatus(trans_uuid); }
    bool trans_master_updatestatus(const QString& var_uuid, const QString& var_index, const QString& var_admin) {
        return status::trans_master_updatestatus(var_uuid, var_index, var_admin);
    }
    static inline const QString& kCekStatus = status::kCekStatus;
    static inline const QString& kUpdateStatus = status::kUpdateStatus;

    static inline const QString kMustChange = QStringLiteral(
        "Password ini dibuat saat pemasangan dan harus diganti sebelum mulai bekerja. Isikan password lama, lalu "
        "password baru dua kali.");
    static inline const QString kNotChanged = QStringLiteral(
        "Password belum diganti, sehingga Anda keluar lagi. Login kembali lalu ganti password untuk mulai bekerja.");
    static inline const QString kLoginCek =
        callText(QStringLiteral("login_cek"), {QStringLiteral("var_user"), QStringLiteral("var_pass")});
    // The statements of the main window's own operations.
    static QStringList statements();

    Ribbon* ribbon = nullptr;
    RibbonTab* tabLogOut = nullptr;
    RibbonTab* TabLogIn = nullptr;
    RibbonPane* paneTransaksi = nullptr;
    RibbonPane* paneMaster = nullptr;
    RibbonPane* paneSetting = nullptr;
    RibbonPane* paneLaporan = nullptr;
    RibbonPane* paneAction = nullptr;

    // The action list: every command of the ribbon but Logout, Close and the two reports, which stay disabled.
    QObject* ActionList = nullptr;
    QAction* actStokAwal = nullptr;
    QAction* actPengadaan = nullptr;
    QAction* actAlokasiMasuk = nullptr;
    QAction* actReturMasuk = nullptr;
    QAction* actAlokasiKeluar = nullptr;
    QAction* actReturKeluar = nullptr;
    QAction* actMasterUnit = nullptr;
    QAction* actMasterSediaan = nullptr;
    QAction* actMasterBahan = nullptr;
    QAction* actMasterJenis = nullptr;
    QAction* actMasterSatuan = nullptr;
    QAction* actMasterProgram = nullptr;
    QAction* actMasterSumberDana = nullptr;
    QAction* actMasterPBF = nullptr;
    QAction* actMasterPrincipal = nullptr;
    QAction* actSpecimen = nullptr;
    QAction* actUser = nullptr;
    QAction* actUbahPassword = nullptr;
    QAction* actLaporan = nullptr;
    QAction* actMonitoring = nullptr;
    QAction* actAbout = nullptr;
    // The action of a command by its name ("actMasterUnit"), or null.
    QAction* action(const QString& name) const;

    // The program turns on the update check at the first showing; tests that show the window leave it off
    // unless they test the check itself.
    static void setChecksForUpdateOnShow(bool on) { checksForUpdateOnShow_ = on; }
    QWidget* toolStrip = nullptr;
    StatusPanels* sb1 = nullptr;
    QFrame* pnlLogin = nullptr;
    QLineEdit* edUsername = nullptr;
    QLineEdit* edPassword = nullptr;
    QCheckBox* chk1 = nullptr;
    QPushButton* btnLogin = nullptr;

    // The pictures of the action list (16 x 16) and of the ribbon (32 x 32).
    const QList<QIcon> il_action;
    const QList<QIcon> il_menu32;

public slots:
    void btnLoginClick();
    void Logout();
    // After the login of a user who must change the password: "Ubah Password" opens by itself; closing it
    // without a change logs out, since the server refuses every change until then.
    void requirePasswordChange();
    void chk1Click();
    void actAboutExecute();
    // Asks the server for its recommended version and, when it is newer than this one, downloads and opens the
    // installer and ends the program.
    void checkForUpdate();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildActions();
    void buildRibbon();
    void buildLoginPanel();
    void centreLoginPanel();

    static inline bool checksForUpdateOnShow_ = false;
    bool shownBefore_ = false;
};
