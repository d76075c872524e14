#pragma once
// Users and signing officials: list screens and edit dialogs on the master pattern (masterscreen.h), each a
// thin named class over the generic list and edit dialog; their differences live in one descriptor each
// (admin.cpp). The own-password change is ubahpassword.h.
#include <QStringList>

#include "masters/masterscreen.h"
#include "widgets/seams.h"

class QLabel;

// The users: name, NIP (the login name), password and the active flag. Unit and role come from the server.
class TfsUser : public MasterList, public CurrentInstance<TfsUser> {
    Q_OBJECT
public:
    explicit TfsUser(QWidget* parent = nullptr);
};
class TfmUser_Edit : public MasterEdit, public CurrentInstance<TfmUser_Edit> {
    Q_OBJECT
public:
    explicit TfmUser_Edit(QWidget* parent = nullptr);
};

// The officials who sign documents, each belonging to a unit chosen in the unit lookup.
class TfsSpecimen : public MasterList, public CurrentInstance<TfsSpecimen> {
    Q_OBJECT
public:
    explicit TfsSpecimen(QWidget* parent = nullptr);
};
class TfsSpecimen_Edit : public MasterEdit, public CurrentInstance<TfsSpecimen_Edit> {
    Q_OBJECT
public:
    explicit TfsSpecimen_Edit(QWidget* parent = nullptr);
    // The chosen unit's key: from the list row on "Ubah", replaced by a pick in the unit lookup.
    QString unit_uuid() const { return field(QStringLiteral("unit_uuid")); }
    QLabel* lbNamaUnit = nullptr;

public slots:
    // "Pilih Data": the unit lookup, which writes the picked unit's name and key back here.
    void btPilihUnitClick();
};

namespace admin {
// The descriptors, for tests.
const MasterSpec& user();
const MasterSpec& specimen();
}  // namespace admin

// Every statement the users, password and officials screens send.
QStringList adminStatements();

// Registers the signing-official dialog as a caller of the unit lookup.
void registerAdminLookupCallers();
