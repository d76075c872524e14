#pragma once

class QLineEdit;
class QPlainTextEdit;
class QString;

// Free-text fields take no more than their column holds, counted in characters as the server counts them
// (an emoji is one character, though two UTF-16 units), so the server's length errors cannot be reached: typing
// stops at the limit and a paste is cut there.
namespace textlimit {
inline constexpr int kName = 300;      // names of units, masters, sediaan, users, officials; an official's post
inline constexpr int kAddress = 500;   // a supplier's address
inline constexpr int kPhone = 100;     // a supplier's telephone; a sediaan's NUSP
inline constexpr int kEmail = 200;     // a supplier's email
inline constexpr int kNumber = 100;    // a document's SBBK number; a line's batch code
inline constexpr int kNote = 1000;     // a document's note
inline constexpr int kNip = 18;        // a NIP
inline constexpr int kDescription = 10000;  // a substance's description (its TEXT column would hold more; the
                                            // server takes no more than this)

// The number of characters of `text` as the server counts them (code points).
int characters(const QString& text);

void limit(QLineEdit* edit, int chars);
void limit(QPlainTextEdit* memo, int chars);
}  // namespace textlimit
