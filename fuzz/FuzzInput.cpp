/*
 * Builds texts out of the fuzzer's bytes. A text is a number of pieces, each taken from a fixed
 * list or, for the widest alphabet, made from a raw code point; the length and every piece are
 * drawn from the same read position, so the order of the draws decides what an input means.
 */
#include "FuzzInput.h"

namespace vorta::fuzz {

namespace {

// Pieces that have broken parsers and statement builders elsewhere: quotes, wildcards, escape
// characters, comment and cast openers, line breaks, blanks that are not ASCII, characters
// outside the basic plane and letters whose case mapping changes their length.
const QStringList& typedPieces() {
    // pick takes a byte modulo the list's size, so with these 45 entries byte 50 gives entry 5,
    // "%". Adding, removing or moving an entry changes what saved inputs stand for.
    static const QStringList pieces = {
        QStringLiteral("a"),      QStringLiteral("Z"),      QStringLiteral("0"),
        QStringLiteral("7"),      QStringLiteral(" "),      QStringLiteral("%"),
        QStringLiteral("_"),      QStringLiteral("\\"),     QStringLiteral("'"),
        QStringLiteral("\""),     QStringLiteral(":"),      QStringLiteral("::"),
        QStringLiteral("?"),      QStringLiteral("$1"),     QStringLiteral("="),
        QStringLiteral(";"),      QStringLiteral("#"),      QStringLiteral("["),
        QStringLiteral("]"),      QStringLiteral(","),      QStringLiteral("."),
        QStringLiteral("/"),      QStringLiteral("-"),      QStringLiteral("--"),
        QStringLiteral("/*"),     QStringLiteral("*/"),     QStringLiteral("*"),
        QStringLiteral("\t"),     QStringLiteral("\r"),     QStringLiteral("\n"),
        QStringLiteral("\r\n"),   QStringLiteral("ç"),      QStringLiteral("Ação"),
        QStringLiteral("é"),      QStringLiteral("€"),      QStringLiteral("ß"),
        QStringLiteral("İ"),      QStringLiteral("\u00a0"), QStringLiteral("\u2028"),
        QStringLiteral("\ufeff"), QStringLiteral("😀"),      QStringLiteral("50%"),
        QStringLiteral("a_b"),    QStringLiteral("*BDE*"),  QStringLiteral("(")};
    return pieces;
}

const QStringList& numberPieces() {
    static const QStringList pieces = {
        QStringLiteral("0"),   QStringLiteral("1"),   QStringLiteral("5"),    QStringLiteral("9"),
        QStringLiteral("999"), QStringLiteral("."),   QStringLiteral(","),    QStringLiteral("-"),
        QStringLiteral("+"),   QStringLiteral(" "),   QStringLiteral("e"),    QStringLiteral("E"),
        QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("e400"), QStringLiteral("٣")};
    return pieces;
}
const QStringList& datePieces() {
    // The slash is listed twice so that it comes up twice as often as the other entries.
    static const QStringList pieces = {
        QStringLiteral("0"), QStringLiteral("1"),   QStringLiteral("2"),    QStringLiteral("3"),
        QStringLiteral("9"), QStringLiteral("31"),  QStringLiteral("/"),    QStringLiteral("/"),
        QStringLiteral(" "), QStringLiteral("-"),   QStringLiteral("9999"), QStringLiteral("0001"),
        QStringLiteral("٣"), QStringLiteral("1970")};
    return pieces;
}

} // namespace

QString FuzzInput::piece(Alphabet alphabet) {
    switch (alphabet) {
    case Alphabet::Number:
        return pick(numberPieces());
    case Alphabet::Date:
        return pick(datePieces());
    case Alphabet::Any: {
        // An even byte gives a listed piece; an odd one is followed by three more bytes for the
        // code point.
        if (!flag())
            return pick(typedPieces());
        // Any code point but NUL and the surrogates, which cannot stand alone.
        uint code = (uint(byte()) << 16 | uint(byte()) << 8 | byte()) % 0x110000;
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        // Above U+FFFF this becomes a surrogate pair, so one piece can be two QChars.
        const char32_t c = char32_t(code);
        return QString::fromUcs4(&c, 1);
    }
    case Alphabet::Typed:
        break;
    }
    return pick(typedPieces());
}

QString FuzzInput::text(int maxLength, Alphabet alphabet) {
    const int length = below(maxLength + 1);
    QString out;
    // Without the atEnd test an exhausted input, which answers zeros, would pad the text with the
    // first entry of the list.
    for (int i = 0; i < length && !atEnd(); ++i)
        out += piece(alphabet);
    return out;
}

QString FuzzInput::textWithout(int maxLength, const QString& excluded, Alphabet alphabet) {
    // Filtering comes after the draw, so the bytes used do not depend on the excluded characters,
    // and the result may be shorter than drawn or empty.
    QString out = text(maxLength, alphabet);
    out.removeIf([&](QChar c) { return excluded.contains(c); });
    return out;
}

} // namespace vorta::fuzz
