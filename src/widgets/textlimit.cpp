#include "widgets/textlimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

namespace textlimit {
namespace {
// The first `chars` characters of `text`, never splitting a surrogate pair.
QString cut(const QString& text, int chars) {
    qsizetype i = 0;
    for (int n = 0; n < chars && i < text.size(); ++n) i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return text.left(i);
}

// Keeps at most `chars` characters: a longer text is cut at the limit. Chained before the edit's own validator.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(int chars, QObject* parent) : QValidator(parent), chars_(chars) {}
    State validate(QString& input, int& pos) const override {
        if (characters(input) > chars_) {
            input = cut(input, chars_);
            pos = int(std::min<qsizetype>(pos, input.size()));
        }
        return Acceptable;
    }

private:
    int chars_;
};
}  // namespace

int characters(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++n;
    }
    return n;
}

void limit(QLineEdit* edit, int chars) {
    // UTF-16 units: twice the characters is the most the limit can take.
    edit->setMaxLength(2 * chars);
    edit->setValidator(new CharacterLimit(chars, edit));
}

void limit(QPlainTextEdit* memo, int chars) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, chars] {
        const QString text = memo->toPlainText();
        if (characters(text) <= chars) return;
        memo->setPlainText(cut(text, chars));
        memo->moveCursor(QTextCursor::End);
    });
}
}  // namespace textlimit
