#pragma once
#include <QString>

// The logged-in user's record: written by the login, read by every screen that sends the user's unit or key.
struct Session {
    QString user_unit;
    QString user_unit_nama;
    QString user_uuid;
    QString user_username;
    QString user_level;
    QString user_namalengkap;
    QString user_unit_jenis;
    // "1" while the user's password is one someone else chose (the installer's, for the first administrator):
    // the server refuses every change until the user has changed it.
    QString user_ganti_sandi;

    void clear() { *this = Session{}; }
};

// The program's one session.
Session& session();
