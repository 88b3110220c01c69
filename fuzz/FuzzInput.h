#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace vorta::fuzz {

// Reads a fuzzer's bytes as a sequence of choices. Every choice is defined for every input (an
// exhausted input answers zero), so any byte string is a valid test case and a small change to
// the bytes is a small change to the case.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    explicit FuzzInput(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uint8_t*>(bytes.constData())),
          m_size(size_t(bytes.size())) {}

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    // A number in [0, n).
    int below(int n) { return n <= 1 ? 0 : (n <= 256 ? byte() % n : ((byte() << 8) | byte()) % n); }
    bool flag() { return byte() & 1; }
    template <typename List> auto pick(const List& list) {
        return list.at(below(int(list.size())));
    }
    // What is left, as bytes.
    QByteArray rest() {
        const QByteArray out(reinterpret_cast<const char*>(m_data + m_pos),
                             qsizetype(m_size - m_pos));
        m_pos = m_size;
        return out;
    }

    // How a generated text is made.
    enum class Alphabet {
        Any,    // every code point but NUL and lone surrogates
        Typed,  // what a user types into a value: letters, digits, signs, wildcards, quotes
        Number, // digits, '.', ',', '-', blanks, some letters
        Date,   // digits, '/', blanks, some letters
    };
    // Up to maxLength pieces (a piece is one character or a short run such as "--" or "*/").
    QString text(int maxLength, Alphabet alphabet = Alphabet::Typed);
    // The same without the characters of EXCLUDED.
    QString textWithout(int maxLength, const QString& excluded,
                        Alphabet alphabet = Alphabet::Typed);

private:
    QString piece(Alphabet alphabet);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace vorta::fuzz
