#pragma once
#include <QString>

// Progress while the program waits on the server. Each call's work (connecting, a statement) runs on a worker
// thread while the GUI thread waits in a local event loop that keeps the windows painted but delivers no
// input (held until the call ends, as before), so no second operation can start meanwhile. A call still
// running after `kDelayMillis` shows a modal progress window without a cancel button (a call under way
// cannot be called back), which goes when the call ends; shorter calls show nothing.
namespace progress {
inline constexpr int kDelayMillis = 1000;
inline const QString kText = QStringLiteral("Sedang memproses data di server, mohon tunggu...");

// Installs the runner of the data path's waits (busy::setRunner); tests give a shorter delay.
void showWhenSlow(int delayMillis = kDelayMillis);
// Uninstalls it: the waits run on the calling thread again.
void off();
}  // namespace progress
