/*
 * Builds run-time errors from a number and a description, and holds the Japanese texts for the
 * standard numbers. The constructor with a number alone looks its text up and hands both to the
 * other one, which also prepares the bytes for what().
 */
#include "core/platform/RtError.h"

RtError::RtError(int number) : RtError(number, standardDescription(number)) {}

// what() returns a bare pointer and must not throw, so its text is made here and kept as UTF-8 for
// the life of the error. m_what is declared after m_description and reads the member, since the
// parameter has been moved from by then. Number 53 with its standard text gives "53:
// ファイルが見つかりません。".
RtError::RtError(int number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what((QString::number(number) + QStringLiteral(": ") + m_description).toUtf8())
{
}

QString RtError::standardDescription(int number)
{
    switch (number) {
    case Overflow:
        return QStringLiteral("オーバーフローしました。");
    case OutOfMemory:
        return QStringLiteral("メモリが不足しています。");
    case SubscriptOutOfRange:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case TypeMismatch:
        return QStringLiteral("型が一致しません。");
    case DiskFull:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case TooManyFiles:
        return QStringLiteral("開いているファイルが多すぎます。");
    case OutOfStack:
        return QStringLiteral("スタック領域が不足しています。");
    case InternalError:
        return QStringLiteral("内部エラーです。");
    case BadFileNameOrNumber:
        return QStringLiteral("ファイル名または番号が不正です。");
    case FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case FileAlreadyOpen:
        return QStringLiteral("ファイルは既に開かれています。");
    case DeviceIoError:
        return QStringLiteral("デバイス I/O エラーです。");
    case InputPastEndOfFile:
        return QStringLiteral("ファイルの終わりを越えて読み込もうとしました。");
    case DeviceUnavailable:
        return QStringLiteral("デバイスが準備されていません。");
    case PermissionDenied:
        return QStringLiteral("書き込みできません。");
    case PathFileAccessError:
        return QStringLiteral("パス名が無効です。");
    case PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    case InvalidPropertyValue:
        return QStringLiteral("プロパティの値が不正です。");
    case InvalidPicture:
        return QStringLiteral("ピクチャが不正です。");
    default:
        return QString();
    }
}
