#pragma once

#include <QString>

#include <exception>

// The run-time error layer: a failure carries a standard run-time error number
// and a Japanese description. Core code throws RtError; window code catches it
// and shows the message the reporting procedure prescribes.
class RtError : public std::exception
{
public:
    // Standard run-time error numbers used by the program.
    enum Number : int {
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        Overflow = 6,
        OutOfStack = 28,
        InternalError = 51,
        BadFileNameOrNumber = 52,
        FileNotFound = 53,
        FileAlreadyOpen = 55,
        DeviceIoError = 57,
        DiskFull = 61,
        InputPastEndOfFile = 62,
        TooManyFiles = 67,
        DeviceUnavailable = 68,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
        InvalidPropertyValue = 380,
        InvalidPicture = 481,
    };

    explicit RtError(int number);
    RtError(int number, QString description);

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The description of our own for a standard number ("" for numbers we never raise).
    static QString standardDescription(int number);

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};
