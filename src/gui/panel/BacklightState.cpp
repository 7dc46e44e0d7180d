// The backlight's state and the texts of its error message.
#include "gui/panel/ControlPanel.h"

#include "core/platform/RtError.h"

#include <QButtonGroup>
#include <QFileInfo>

bool ControlPanel::FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A folder exists too, so isFile() is what keeps a directory from being taken for a picture
    // file.
    return info.exists() && info.isFile();
}

int ControlPanel::BacklightMode() const
{
    // checkedId() is -1 while no button is checked; that counts as 0, the OFF state, so callers
    // never get a negative index.
    const int id = m_backlightGroup->checkedId();
    return id < 0 ? 0 : id;
}

QString ControlPanel::backlightErrorText(int number)
{
    QString text = QStringLiteral("エラーです。\n\nエラーコード：") + QString::number(number);
    switch (number) {
    case RtError::OutOfMemory:
    case RtError::OutOfStack:
    case RtError::InternalError:
        text += QStringLiteral("　内部的なエラーです。Talvenkoへ報告してください。エラー場所：frmCtl.Option4_Click()");
        break;
    case RtError::FileNotFound:
    case RtError::PathFileAccessError:
    case RtError::PathNotFound:
        text += QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
        break;
    case RtError::DeviceIoError:
    case RtError::DeviceUnavailable:
        text += QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
        break;
    case RtError::InvalidPicture:
        text += QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
        break;
    // An error of none of these kinds still shows its number, just without an explanation after
    // it.
    default:
        break;
    }
    return text;
}
