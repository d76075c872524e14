#pragma once
// The seven simple lookups, one implementation driven by a descriptor each. A caller opens one with
// lookup::show<TfPilihJenis>(this, "Pilih Jenis Sediaan", "TfmSediaan_Edit") (picker.h) and registers what
// the pick writes into it in the caller table (callers.h).
#include <QSize>
#include <QString>
#include <QStringList>

#include "lookups/picker.h"
#include "widgets/gridfill.h"
#include "widgets/seams.h"

class QLineEdit;
class QPushButton;
class StringGrid;

// One lookup's own values.
struct LookupSpec {
    QString searchButton{};  // "btnCari" or "btCari"
    QString pickButton{};    // "btnPilih" or "btPilih"
    QString grid = QStringLiteral("sgData");
    QSize client{};       // client size in pixels
    int border = 0;       // border inside the client area
    QString procedure{};  // searched with its one parameter `var_a`
    GridLayout layout{};
    QString searchError{};     // fixed text for a failed search; empty: the error's own text
    bool pickOnClose = false;  // closing in any way picks the current row (the programme lookup)
};

// A keyword search over one procedure, a result grid and "Pilih", which writes the current row's name and
// key into the caller and closes.
class LookupDialog : public PickerDialog {
    Q_OBJECT
public:
    LookupDialog(const LookupSpec& spec, QWidget* parent);
    const LookupSpec& spec() const { return spec_; }
    QString statement() const;

    QLineEdit* edKeyword = nullptr;
    StringGrid* grid = nullptr;  // sgData (sgDataProgram in the programme lookup)
    QPushButton* searchButton = nullptr;
    QPushButton* pickButton = nullptr;

    void search() override;
    // Writes the current row into the caller named by `pemanggil` and closes.
    void pick();

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    // The close handler: the programme lookup picks its current row however it is closed.
    void formClose();

private:
    void writeCurrentRow();
    const LookupSpec& spec_;
    bool written_ = false;
};

class TfPilihJenis : public LookupDialog, public CurrentInstance<TfPilihJenis> {
    Q_OBJECT
public:
    explicit TfPilihJenis(QWidget* parent = nullptr);
public slots:
    void btnCariClick() { search(); }
    void btnPilihClick() { pick(); }
    void sgDataDblClick() { pick(); }
};

class TfPilihSatuan : public LookupDialog, public CurrentInstance<TfPilihSatuan> {
    Q_OBJECT
public:
    explicit TfPilihSatuan(QWidget* parent = nullptr);
public slots:
    void btnCariClick() { search(); }
    void btnPilihClick() { pick(); }
    void sgDataDblClick() { pick(); }
};

class TfPilihProgram : public LookupDialog, public CurrentInstance<TfPilihProgram> {
    Q_OBJECT
public:
    explicit TfPilihProgram(QWidget* parent = nullptr);
public slots:
    void btnCariClick() { search(); }
    void btnPilihClick() { pick(); }
    void sgDataProgramDblClick() { pick(); }
    void FormClose() { formClose(); }
};

class TfPilihSumberDana : public LookupDialog, public CurrentInstance<TfPilihSumberDana> {
    Q_OBJECT
public:
    explicit TfPilihSumberDana(QWidget* parent = nullptr);
public slots:
    void btCariClick() { search(); }
    void btPilihClick() { pick(); }
    void sgDataDblClick() { pick(); }
};

class TfPilihPBF : public LookupDialog, public CurrentInstance<TfPilihPBF> {
    Q_OBJECT
public:
    explicit TfPilihPBF(QWidget* parent = nullptr);
public slots:
    void btCariClick() { search(); }
    void btPilihClick() { pick(); }
    void sgDataDblClick() { pick(); }
};

class TfPilihPrincipal : public LookupDialog, public CurrentInstance<TfPilihPrincipal> {
    Q_OBJECT
public:
    explicit TfPilihPrincipal(QWidget* parent = nullptr);
public slots:
    void btCariClick() { search(); }
    void btPilihClick() { pick(); }
    void sgDataDblClick() { pick(); }
};

class TfPilihUnit : public LookupDialog, public CurrentInstance<TfPilihUnit> {
    Q_OBJECT
public:
    explicit TfPilihUnit(QWidget* parent = nullptr);
public slots:
    void btnCariClick() { search(); }
    void btnPilihClick() { pick(); }
    void sgDataDblClick() { pick(); }
};

// The descriptors, for tests and the statement catalogue.
namespace lookup {
extern const LookupSpec kJenis, kSatuan, kProgram, kSumberDana, kPBF, kPrincipal, kUnit;
// The statement texts of the seven lookups and the sediaan picker.
QStringList statements();
}  // namespace lookup
