#pragma once

#include <QString>
#include <stdexcept>

namespace vorta {

// Every failure the module raises carries a text for the user or the driver's raw message.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A statement the server refused: the message is the driver's own text.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// The connection could not be made (bad URL, unreachable server, unusable folder).
class ConnectionError : public Error {
public:
    using Error::Error;
};

} // namespace vorta
